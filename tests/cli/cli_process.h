#pragma once
// Running the real voranta-cli on a data folder of a test: the database made by "db init", its file read
// and changed directly where a test needs a state the command line cannot make.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>

struct CliRun {
    int code = -1;
    bool crashed = false; // ended by a signal
    QString out, err;
};

struct CliOptions {
    QString dataDir; // VORANTA_DATA_DIR; none leaves it unset
    // Runs in the child before the program starts (limits, user), as QProcess's child modifier.
    std::function<void()> inChild;
    QByteArray input; // written to standard input, which is then closed
};

inline void StartCli(QProcess& p, const QStringList& args, const CliOptions& options = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!options.dataDir.isEmpty()) env.insert("VORANTA_DATA_DIR", options.dataDir);
    p.setProcessEnvironment(env);
    if (options.inChild) p.setChildProcessModifier(options.inChild);
    p.start(VORANTA_CLI, args);
    if (!options.input.isNull()) {
        p.write(options.input);
        p.closeWriteChannel();
    }
}

inline CliRun FinishCli(QProcess& p) {
    EXPECT_TRUE(p.waitForFinished(300000));
    return {p.exitCode(), p.exitStatus() == QProcess::CrashExit, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

inline CliRun RunCli(const QStringList& args, const CliOptions& options = {}) {
    QProcess p;
    StartCli(p, args, options);
    return FinishCli(p);
}

inline QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The files of a folder (not below it) with a digest of each, to tell that nothing was written.
inline QMap<QString, QByteArray> FolderState(const QString& path) {
    QMap<QString, QByteArray> state;
    for (const QFileInfo& info : QDir(path).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        state.insert(info.fileName(),
                     QCryptographicHash::hash(FileBytes(info.filePath()), QCryptographicHash::Sha256));
    return state;
}

// A connection of the test's own to a database file, as another program would hold one.
class SqlFile {
public:
    explicit SqlFile(const QString& path) : m_name(QUuid::createUuid().toString()) {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", m_name);
        db.setDatabaseName(path);
        // A test that holds a lock must not wait for the program it locks out.
        db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    ~SqlFile() {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    SqlFile(const SqlFile&) = delete;
    SqlFile& operator=(const SqlFile&) = delete;

    // Runs a statement with its values bound in order.
    bool exec(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        query.prepare(sql);
        for (const QVariant& value : values)
            query.addBindValue(value);
        const bool ok = query.exec();
        EXPECT_TRUE(ok) << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return ok;
    }
    QVariant value(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        query.prepare(sql);
        for (const QVariant& v : values)
            query.addBindValue(v);
        EXPECT_TRUE(query.exec() && query.next())
            << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return query.value(0);
    }

private:
    QString m_name;
};

// A data folder with a fresh database, made by "voranta-cli db init".
class CliDataFolder {
public:
    CliDataFolder() {
        EXPECT_TRUE(m_dir.isValid());
        const CliRun init = RunCli({"db", "init"}, options());
        EXPECT_EQ(init.code, 0) << init.err.toStdString();
    }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    QString database() const { return m_dir.filePath("voranta.db"); }
    CliOptions options() const {
        CliOptions o;
        o.dataDir = m_dir.path();
        return o;
    }
    CliRun run(const QStringList& args) const { return RunCli(args, options()); }

private:
    QTemporaryDir m_dir;
};
