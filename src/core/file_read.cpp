#include "core/file_read.h"

#include <QDir>
#include <QFileInfo>

bool OpenToRead(QFile& file, QString* error) {
    const QFileInfo info(file.fileName());
    // A folder opens on some systems, and a file that was never opened has no error to tell.
    if (info.isFile() && file.open(QIODevice::ReadOnly)) return true;
    const QString why = !info.exists()   ? QStringLiteral("there is no such file")
                        : info.isDir()   ? QStringLiteral("it is a folder")
                        : !info.isFile() ? QStringLiteral("it is not a plain file")
                                         : file.errorString();
    if (error)
        *error = QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(file.fileName()), why);
    return false;
}
