#pragma once
// Windows in another language: the captions, hints and item texts of a window and of its components,
// looked up in the translation dictionary by their object names, and the program's dictionary that
// windows made after start-up are translated with.

#include <QString>

class QWidget;
class TranslationDict;

// Translates one window (see translate_forms.cpp for the keys and which texts take part). A window without
// an object name is left alone. While the dictionary collects, the texts are recorded instead and nothing
// changes.
void TranslateWindow(QWidget* window, const TranslationDict& dictionary);
// Every open window of the program (menus go with the window that holds them).
void TranslateForms(const TranslationDict& dictionary);

// The dictionary the program shows its windows in; none until the program sets one (tests, tools).
const TranslationDict* ProgramDictionary();
void SetProgramDictionary(const TranslationDict* dictionary);

// What a window made after start-up (a dialog) calls at the end of its constructor, once its components
// and their object names stand: translated with the program's dictionary, or left as it is without one.
void TranslateWindow(QWidget* window);

// An English text of the program as the program's dictionary shows it ("Z." entries).
QString UiText(const char* english);
QString UiText(const QString& english);
