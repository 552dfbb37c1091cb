#pragma once
// Text as the command line shows it: control characters of names and messages escaped, so that a NUL
// cannot cut a message short and no name can move the terminal's cursor or fake a line of output.

#include <QByteArray>
#include <QString>

// Control characters as "\xNN" (line breaks and tabs kept unless cell is set, for one cell of a listing),
// in the terminal's encoding. Use .constData() for printf's "%s".
QByteArray shown(const QString& text, bool cell = false);
inline QByteArray shownCell(const QString& text) {
    return shown(text, true);
}
