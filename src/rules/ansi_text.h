#pragma once
// Text files in the Windows "ANSI" code page (1252) that other installations read and write.

#include <QByteArray>
#include <QString>

// Windows-1252 when every character has a byte there; otherwise UTF-8 with a byte-order mark, so that no
// character is lost.
QByteArray encodeAnsiText(const QString& text);
// UTF-8 or UTF-16 (either byte order) when the bytes start with a byte-order mark, else Windows-1252.
QString decodeAnsiText(const QByteArray& bytes);
