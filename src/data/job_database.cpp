#include "data/job_database.h"

#include "core/interrupt.h"
#include "core/prompter.h"
#include "data/database_choice.h"
#include "data/new_copies.h"
#include "data/part_types.h"
#include "data/schema.h"
#include "data/sql_savepoint.h"
#include "data/sqlite_raw.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

JobDatabase::JobDatabase(const DataFolder& folder) : m_folder(folder) {}

JobDatabase::~JobDatabase() {
    close();
}

bool JobDatabase::setError(const QString& error) {
    m_error = error;
    return false;
}

bool JobDatabase::fail(const QString& error) {
    m_connection.close();
    return setError(error);
}

bool JobDatabase::open(Prompter& prompter, MissingDatabase missing, DatabaseAccess access) {
    if (isOpen()) return true;
    m_error.clear();
    m_databaseMissing = false;
    m_readOnly = access == DatabaseAccess::ReadOnly;
    if (m_readOnly) {
        missing = MissingDatabase::Refuse;
        m_saveSettingsOnClose = false;
    }
    m_settings.setFactoryValues();
    m_palette = InitialPalette();
    m_defaultJobBits = m_defaultJobBits2 = 0;

    // 1. Process-wide settings (the C locale for numbers) are the front end's, made once at its start.
    // 2. Version and folders. A start that may not create a database looks for it first, so that a data
    //    folder without one is left as it was.
    m_applicationVersion = ApplicationVersion();
    const bool chooseFirst = missing == MissingDatabase::Refuse;
    if (chooseFirst) {
        if (!chooseDatabase(prompter)) return fail(m_error);
        if (!QFileInfo(m_databasePath).isFile()) {
            m_databaseMissing = true;
            return fail(
                QStringLiteral("There is no database %1").arg(QDir::toNativeSeparators(m_databasePath)));
        }
    }
    QString why;
    if (!m_readOnly && (!m_folder.create(&why) || !m_folder.isWritable(&why))) return fail(why);
    // 3. config.ini and 4. the database.
    if (!chooseFirst && !chooseDatabase(prompter)) return fail(m_error);
    // 5. Its schema, brought up to date (a new one when there is none).
    bool created = false;
    if (m_readOnly ? !openReadOnly() : !openDatabase(prompter, created)) return fail(m_error);
    // 6. The in-memory result tables belong to the reports, which create them.
    // 7. to 9. A run that only reads leaves the label names and the palette as they are stored.
    if (!m_readOnly && (!initialiseLabelDescriptions() || !EnsurePalette(db(), &m_error)))
        return fail(m_error);
    if (!checkDatasetTables()) return fail(m_error);
    // 10. Settings, or the factory values stored as the first row. A new database stores them at once.
    bool hasRow = false;
    if (!LoadSettings(db(), m_settings, hasRow, &m_error)) return fail(m_error);
    if (hasRow && !readDefaultJobBits()) return fail(m_error);
    if (!hasRow) m_settings.setFactoryValues();
    if (!m_readOnly && (!hasRow || created) && !saveSettings()) return fail(m_error);
    // 11. The palette.
    if (!loadPalette()) return fail(m_error);
    return true;
}

bool JobDatabase::openReadOnly() {
    if (!m_connection.open(m_databasePath, true, &m_error) ||
        !ReadSchemaVersion(db(), m_schemaVersion, &m_error))
        return false;
    for (const SchemaStep& step : kUpgradeChain)
        if (m_schemaVersion == QLatin1String(step.from))
            return setError(
                QStringLiteral("The database %1 is at version %2 and needs the update to %3, which "
                               "only a run that may change data makes")
                    .arg(QDir::toNativeSeparators(m_databasePath), m_schemaVersion,
                         QLatin1String(kCurrentSchemaVersion)));
    return true;
}

bool JobDatabase::loadPalette() {
    if (!m_readOnly) return loadColors();
    // What completing the palette would store, taken in memory only.
    m_palette = FactoryPalette();
    QSqlQuery query(db());
    if (!query.exec(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'Colors'")))
        return setError(QStringLiteral("Cannot read the palette: %1").arg(query.lastError().text()));
    return !query.next() || loadColors();
}

bool JobDatabase::chooseDatabase(Prompter& prompter) {
    QString why;
    if (!ReadSetupConfig(m_folder.configPath(), m_config, &why)) return setError(why);
    const DatabaseChoice choice = ChooseDatabase(m_folder, m_config, prompter);
    m_databasePath = choice.path;
    if (!choice.chosenName.isEmpty()) {
        m_config.databaseName = choice.chosenName;
        // The choice still holds for this run; only remembering it failed. A run that only reads does not
        // remember it.
        if (!m_readOnly && !SaveDatabaseName(m_folder, choice.chosenName, &why)) prompter.inform(why);
    }
    return true;
}

bool JobDatabase::openDatabase(Prompter& prompter, bool& created) {
    if (!InstallUpgradeScripts(m_folder, &m_error)) return false;
    // Copies that a killed backup or creation left behind (none that a running program writes).
    RemoveStaleCopies(BackupPathFor(m_databasePath));
    RemoveStaleCopies(m_databasePath);
    const QFileInfo file(m_databasePath);
    created = !file.exists() || (file.isFile() && file.size() == 0);
    if (created && !CreateDatabase(m_databasePath, m_folder, &m_error)) return false;
    if (!m_connection.open(m_databasePath, false, &m_error)) return false;
    if (IsReadOnly(db()))
        return setError(
            QStringLiteral("The database %1 is read-only").arg(QDir::toNativeSeparators(m_databasePath)));
    return UpgradeSchema(db(), m_databasePath, m_folder, &prompter, &m_error) &&
           ReadSchemaVersion(db(), m_schemaVersion, &m_error);
}

bool JobDatabase::initialiseLabelDescriptions() {
    QSqlQuery query(db());
    if (!query.exec(QStringLiteral("SELECT [ID] FROM [Labels] WHERE [Description] = '' ORDER BY [ID]")))
        return setError(QStringLiteral("Cannot read the labels: %1").arg(query.lastError().text()));
    QList<int> ids;
    while (query.next())
        ids << query.value(0).toInt();
    // Exactly the rows of part types 0 to 37 that an older database left without names.
    if (ids.size() != 38) return true;
    SqlSavepoint savepoint(db());
    if (!savepoint.isActive())
        return setError(QStringLiteral("Cannot name the labels: %1").arg(savepoint.errorString()));
    query.prepare(
        QStringLiteral("UPDATE [Labels] SET [Description] = ? WHERE [ID] = ? AND [Description] = ''"));
    for (int id : ids) {
        query.bindValue(0, PartTypeName(id));
        query.bindValue(1, id);
        if (!query.exec())
            return setError(QStringLiteral("Cannot name the labels: %1").arg(query.lastError().text()));
    }
    if (!savepoint.commit())
        return setError(QStringLiteral("Cannot name the labels: %1").arg(savepoint.errorString()));
    return true;
}

bool JobDatabase::checkDatasetTables() {
    QSqlQuery query(db());
    for (const char* table : kDatasetTables)
        if (!query.exec(QStringLiteral("SELECT * FROM [%1] LIMIT 0").arg(QLatin1String(table))))
            return setError(QStringLiteral("The database %1 cannot be used: %2")
                                .arg(QDir::toNativeSeparators(m_databasePath), query.lastError().text()));
    return true;
}

bool JobDatabase::readDefaultJobBits() {
    QSqlQuery query(db());
    query.prepare(QStringLiteral("SELECT [Bits], [Bits2] FROM [Project] WHERE [ProjectID] = ?"));
    query.bindValue(0, m_settings.get<"DefaultProjectID">());
    if (!query.exec())
        return setError(QStringLiteral("Cannot read the default job: %1").arg(query.lastError().text()));
    if (!query.next()) return true;
    const int bits = query.value(0).toInt(), bits2 = query.value(1).toInt();
    if (query.next()) return true; // not a single job
    m_defaultJobBits = bits;
    m_defaultJobBits2 = bits2;
    return true;
}

bool JobDatabase::close() {
    if (!isOpen()) return true;
    // An interrupted run stores nothing, its settings included.
    const bool saved = !m_saveSettingsOnClose || InterruptRequested() || saveSettings();
    m_connection.close();
    return saved;
}

bool JobDatabase::loadSettings() {
    bool hasRow = false;
    return LoadSettings(db(), m_settings, hasRow, &m_error);
}

bool JobDatabase::saveSettings() {
    const QString debugFile =
        m_config.debug == 1 ? m_folder.filePath(QStringLiteral("Defaults_sql.txt")) : QString();
    return SaveSettings(db(), m_settings, debugFile, &m_error);
}

bool JobDatabase::loadColors() {
    return LoadColors(db(), m_palette, &m_error);
}

bool JobDatabase::saveColors() {
    return SaveColors(db(), m_palette, &m_error);
}

bool JobDatabase::execSql(const QString& sql, const QVariantList& values) {
    QSqlQuery query(db());
    if (!query.prepare(sql)) {
        m_error = query.lastError().text();
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec()) {
        m_error = query.lastError().text();
        return false;
    }
    return true;
}

bool JobDatabase::saveMachineSettings() {
    return SaveMachineSettings(m_folder, m_config, &m_error);
}

bool JobDatabase::saveWindowPlacement() {
    return SaveWindowPlacement(m_folder, m_config, &m_error);
}
