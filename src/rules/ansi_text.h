#pragma once
// Text files in the Windows "ANSI" code page (1252) that other installations read and write.

#include <QByteArray>
#include <QString>

// Windows-1252 when every character has a byte there; otherwise UTF-8 with a byte-order mark, so that no
// character is lost.
QByteArray encodeAnsiText(const QString& text);
// Whether the character has a byte of its own in Windows-1252 (the five bytes it leaves open excluded).
bool isAnsiCharacter(char32_t c);
// Windows-1252 with every character that has no byte there (a surrogate pair counting as one) written as the
// replacement byte; never a byte-order mark. For files whose readers know no other encoding.
QByteArray encodeAnsiTextLossy(const QString& text, char replacement = '?');
// UTF-8 or UTF-16 (either byte order) when the bytes start with a byte-order mark, else Windows-1252.
QString decodeAnsiText(const QByteArray& bytes);
