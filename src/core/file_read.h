#pragma once
// Opening a file to read it, with a message that says why it could not be opened.

#include <QFile>
#include <QString>

// Opens the file read-only. On failure error is "Cannot read PATH: WHY", where WHY says that there is no
// such file, or that it is a folder or no plain file, before it falls back on the system's reason.
bool OpenToRead(QFile& file, QString* error);
