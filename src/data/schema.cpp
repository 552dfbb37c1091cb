/*
 * Creates and upgrades a SQLite database's schema from versioned SQL scripts. UpgradeSchema walks
 * kUpgradeChain in order, and each UpgradeStep reads the Defaults version again and runs its
 * script only when the database stands at the step's starting version and the data folder holds
 * that script, so one pass can carry a database through several consecutive steps.
 * InstallUpgradeScripts copies the built-in scripts into the data folder, where UpgradeStep reads
 * them. CreateDatabase runs the built-in base script and then the chain in a temporary file beside
 * the target, checks that the result reached the current version, and renames the file into place.
 */
#include "data/schema.h"

#include "core/prompter.h"
#include "data/connection.h"
#include "data/data_folder.h"
#include "data/new_copies.h"
#include "data/sqlite_raw.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QVariant>

namespace {

const QString kResourceFolder = QStringLiteral(":/schema/");

// Returns false so a caller can return its result directly; a null error pointer only drops the
// text.
bool setError(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

// A script file as SQLite wants it: UTF-8 without a byte-order mark.
bool readScript(const QString& path, QByteArray& utf8, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return setError(
            error,
            QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray bytes = file.readAll();
    // A byte-order mark names the encoding; decoding through it and encoding again as UTF-8 gives
    // SQLite plain UTF-8. Without a mark the bytes are taken as they are.
    if (std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom);
        utf8 = QString(decoder.decode(bytes)).toUtf8();
    } else {
        utf8 = bytes;
    }
    return true;
}

} // namespace

QString UpgradeScriptName(const QString& toVersion) {
    return QStringLiteral("sql_voranta_%1.txt").arg(toVersion);
}

QString BackupPathFor(const QString& databasePath) {
    const QFileInfo info(databasePath);
    // The suffix is what follows the last dot: "data.v2.db" gives "data.v2_bak.db", and "voranta"
    // without a suffix gives "voranta_bak" with no dot.
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("_bak") + suffix);
}

bool ReadSchemaVersion(const QSqlDatabase& db, QString& version, QString* error) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT [Version] FROM [Defaults]")))
        return setError(error,
                        QStringLiteral("Cannot read the schema version: %1").arg(query.lastError().text()));
    if (query.next()) version = query.value(0).toString();
    return true;
}

StepResult UpgradeStep(const QSqlDatabase& db, const QString& databasePath, const DataFolder& folder,
                       const SchemaStep& step, Prompter* prompter, QString* error) {
    const QString from = QString::fromLatin1(step.from), to = QString::fromLatin1(step.to);
    const QString script = folder.filePath(UpgradeScriptName(to));
    QString version;
    if (!ReadSchemaVersion(db, version, error)) return StepResult::Failed;
    // Versions must match as exact text, so a database at a version outside the chain skips every
    // step, and a missing script leaves the version where it is, so every later step skips too.
    if (version != from || !QFileInfo(script).isFile()) return StepResult::Skipped;

    // With a prompter, every step that runs makes its own backup first, each to the same
    // BackupPathFor path.
    if (prompter) {
        prompter->inform(QStringLiteral("About to Update Database from version %1 to %2").arg(from, to));
        QString why;
        if (!BackupDatabase(db, BackupPathFor(databasePath), &why)) {
            prompter->inform(QStringLiteral("Failed to backup database\n%1").arg(why));
            // The cause is kept for the caller, so that no later failure of the old schema hides it.
            setError(error, QStringLiteral("The database was not updated from version %1 to %2 because its "
                                           "backup failed: %3")
                                .arg(from, to, why));
            return StepResult::BackupFailed;
        }
    }
    QByteArray text;
    QString why;
    if (!readScript(script, text, &why) || !ExecuteScript(db, text, &why)) {
        setError(error,
                 QStringLiteral("The update of the database from version %1 to %2 failed and was undone: %3")
                     .arg(from, to, why));
        return StepResult::Failed;
    }
    return StepResult::Done;
}

bool UpgradeSchema(const QSqlDatabase& db, const QString& databasePath, const DataFolder& folder,
                   Prompter* prompter, QString* error) {
    for (const SchemaStep& step : kUpgradeChain) {
        const StepResult result = UpgradeStep(db, databasePath, folder, step, prompter, error);
        if (result == StepResult::Failed || result == StepResult::BackupFailed) return false;
    }
    return true;
}

bool InstallUpgradeScripts(const DataFolder& folder, QString* error) {
    for (const SchemaStep& step : kUpgradeChain) {
        const QString name = UpgradeScriptName(QString::fromLatin1(step.to));
        const QString target = folder.filePath(name);
        // A script already in the folder is never overwritten, so it is used in place of the
        // built-in one.
        if (QFileInfo::exists(target)) continue;
        QFile source(kResourceFolder + name);
        // QSaveFile writes the file only on commit, so a failed copy leaves no partial script that
        // the exists check would skip next time.
        QSaveFile file(target);
        if (!source.open(QIODevice::ReadOnly))
            return setError(error, QStringLiteral("The program lacks its upgrade script %1").arg(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(source.readAll()) < 0 || !file.commit())
            return setError(error, QStringLiteral("Cannot write %1: %2")
                                       .arg(QDir::toNativeSeparators(target), file.errorString()));
    }
    return true;
}

bool CreateDatabase(const QString& path, const DataFolder& folder, QString* error) {
    const QFileInfo target(path);
    // An existing empty file is accepted and replaced; a directory or a file with content is
    // refused.
    if (target.exists() && (!target.isFile() || target.size() > 0))
        return setError(error, QStringLiteral("%1 already exists").arg(QDir::toNativeSeparators(path)));

    // What a creation that was killed left behind goes first.
    RemoveStaleCopies(path);
    QString why;
    const std::unique_ptr<QTemporaryFile> copy = NewLockedCopy(path, &why);
    if (!copy)
        return setError(error, QStringLiteral("Cannot create a database in %1: %2")
                                   .arg(QDir::toNativeSeparators(folder.path()), why));
    QTemporaryFile& temp = *copy;
    {
        Connection connection;
        if (!connection.open(temp.fileName(), false, error)) return false;
        QByteArray base;
        QString version;
        if (!readScript(kResourceFolder +
                            QStringLiteral("base_%1.sql").arg(QLatin1String(kBaseSchemaVersion)),
                        base, error))
            return false;
        if (!ExecuteScript(connection.db(), base, &why))
            return setError(error, QStringLiteral("Cannot create the base schema: %1").arg(why));
        // Without a prompter the steps run with no messages and no backups; a database being
        // created has nothing to back up.
        if (!UpgradeSchema(connection.db(), temp.fileName(), folder, nullptr, error) ||
            !ReadSchemaVersion(connection.db(), version, error))
            return false;
        if (version != QLatin1String(kCurrentSchemaVersion))
            return setError(error,
                            QStringLiteral("The upgrade scripts in %1 stop at version %2 instead of %3")
                                .arg(QDir::toNativeSeparators(folder.path()), version,
                                     QLatin1String(kCurrentSchemaVersion)));
    }
    // QFile::rename does not overwrite an existing file, so the empty target goes first.
    if (target.exists() && !QFile::remove(path))
        return setError(
            error, QStringLiteral("Cannot replace the empty file %1").arg(QDir::toNativeSeparators(path)));
    if (!QFile::rename(temp.fileName(), path))
        return setError(error, QStringLiteral("Cannot create %1").arg(QDir::toNativeSeparators(path)));
    // Until this point an early return lets the QTemporaryFile remove the partial database; after
    // the rename nothing may be removed.
    temp.setAutoRemove(false);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}
