#pragma once
// Where Voranta keeps its files: the data folder, the jobs folder and the files named in them.

#include <QString>

class DataFolder {
public:
    // $VORANTA_DATA_DIR when set, else the user's documents folder followed by "Tessaly32".
    static DataFolder fromEnvironment();
    explicit DataFolder(const QString& path);

    // Absolute path without a trailing separator.
    QString path() const { return m_path; }
    QString jobsPath() const;
    QString filePath(const QString& fileName) const;
    QString configPath() const;

    // Creates the data folder and the jobs folder when missing. False, with a message, when either
    // cannot be created.
    bool create(QString* error) const;
    // Whether a file can be created in the data folder; the database and its journals need it.
    bool isWritable(QString* error) const;

private:
    QString m_path;
};

// The program version, major.minor.release.build.
QString ApplicationVersion();
