#pragma once
// Where the language files of the translation are found, and the language of the Language setting read.

#include "core/translation_dict.h"

#include <QString>
#include <QStringList>

class DataFolder;

// The language the Language setting names: empty reads as "en". A name that could reach another folder
// (separators, dots, control characters) names no language: empty.
QString LanguageName(const QString& setting);

// The places a language's file is looked for, first found counts:
// 1. the data folder's translations/<language>.lang (the shop's own files),
// 2. the installed share folder, <prefix>/share/voranta/translations, found from the program's folder
//    <prefix>/bin as `cmake --install` lays them out,
// 3. translations/ next to the program, as the build tree holds them.
// Empty for a language that is no name (LanguageName).
QStringList LanguageFileCandidates(const QString& dataFolder, const QString& language,
                                   const QString& programFolder);

// Loads the language's file from the first place that holds it; a language without a file (English)
// empties the dictionary. The file read, or empty.
QString LoadLanguage(TranslationDict& dictionary, const DataFolder& folder, const QString& language,
                     const QString& programFolder, QString* error = nullptr);
