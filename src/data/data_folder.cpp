/*
 * Resolves the data folder from the environment or the documents folder and keeps it as one clean
 * absolute path. The jobs folder, the config file and other files are built inside that path.
 * create makes any missing folders, and isWritable checks the folder by creating a temporary file
 * there.
 */
#include "data/data_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

DataFolder DataFolder::fromEnvironment() {
    const QString fromEnv = qEnvironmentVariable("VORANTA_DATA_DIR");
    if (!fromEnv.isEmpty()) return DataFolder(fromEnv);
    return DataFolder(QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                          .filePath(QStringLiteral("Tessaly32")));
}

// cleanPath drops a trailing separator and "." or ".." parts, so path() gives one form for both
// "data/" and "./data".
DataFolder::DataFolder(const QString& path) : m_path(QDir::cleanPath(QFileInfo(path).absoluteFilePath())) {}

QString DataFolder::jobsPath() const {
    return filePath(QStringLiteral("Jobs"));
}

QString DataFolder::filePath(const QString& fileName) const {
    return QDir(m_path).filePath(fileName);
}

QString DataFolder::configPath() const {
    return filePath(QStringLiteral("config.ini"));
}

bool DataFolder::create(QString* error) const {
    // mkpath also creates missing parent folders; a failure reports the first folder that could
    // not be made.
    for (const QString& folder : {m_path, jobsPath()}) {
        if (QFileInfo(folder).isDir()) continue;
        if (!QDir().mkpath(folder)) {
            if (error)
                *error = QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(folder));
            return false;
        }
    }
    return true;
}

bool DataFolder::isWritable(QString* error) const {
    // Permission bits do not tell the whole story (read-only mounts, ACLs): try it.
    QTemporaryFile probe(filePath(QStringLiteral(".voranta-probe-XXXXXX")));
    if (probe.open()) return true;
    if (error)
        *error = QStringLiteral("The data folder %1 is not writable: %2")
                     .arg(QDir::toNativeSeparators(m_path), probe.errorString());
    return false;
}

QString ApplicationVersion() {
    return QStringLiteral(VORANTA_VERSION);
}
