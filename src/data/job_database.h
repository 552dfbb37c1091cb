#pragma once
// The job database as start-up opens it: folder, config.ini, database, schema, settings and palette.

#include "data/connection.h"
#include "data/data_folder.h"
#include "data/palette.h"
#include "data/settings.h"
#include "data/setup_config.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class Prompter;

// The tables the program's datasets read; start-up checks that each can be read.
inline constexpr const char* kDatasetTables[] = {
    "Defaults", "Import", "Plan",  "Symbols", "Edging",   "Partial", "Material",  "Rotation",
    "Labels",   "Rules",  "Parts", "Project", "Cabinets", "Doors",   "DrawerBox", "Hardware"};

// What start-up does when the data folder has no database yet.
enum class MissingDatabase {
    Create, // a fresh one at the current schema
    Refuse, // open() fails with databaseMissing(), and nothing is created or written
};

// How a run may use the database.
enum class DatabaseAccess {
    ReadWrite, // created, updated and completed as needed; the settings are saved on closing
    ReadOnly,  // a run that only reads: the file is opened read-only and nothing is written, config.ini
               // included; a database that needs an update is refused, and what a first start would store
               // (settings, palette) is only taken in memory
};

class JobDatabase {
public:
    explicit JobDatabase(const DataFolder& folder = DataFolder::fromEnvironment());
    ~JobDatabase();
    JobDatabase(const JobDatabase&) = delete;
    JobDatabase& operator=(const JobDatabase&) = delete;

    // The start-up sequence. On failure errorString() says why and no connection stays open; no file
    // that existed before is changed except by a completed schema step (each one backed up first).
    // ReadOnly implies MissingDatabase::Refuse.
    bool open(Prompter& prompter, MissingDatabase missing = MissingDatabase::Create,
              DatabaseAccess access = DatabaseAccess::ReadWrite);
    bool isReadOnly() const { return m_readOnly; }
    // Whether the last open() failed because the database did not exist (MissingDatabase::Refuse).
    bool databaseMissing() const { return m_databaseMissing; }
    // Saves the settings once more (unless switched off) and closes the connection.
    bool close();
    // Off for a run that only reads: closing then writes nothing.
    void setSaveSettingsOnClose(bool save) { m_saveSettingsOnClose = save; }
    bool isOpen() const { return m_connection.isOpen(); }
    QString errorString() const { return m_error; }

    const DataFolder& folder() const { return m_folder; }
    SetupConfig& config() { return m_config; }
    const SetupConfig& config() const { return m_config; }
    QString databasePath() const { return m_databasePath; }
    QString schemaVersion() const { return m_schemaVersion; }
    QString applicationVersion() const { return m_applicationVersion; }
    QSqlDatabase db() const { return m_connection.db(); }

    Settings& settings() { return m_settings; }
    const Settings& settings() const { return m_settings; }
    bool loadSettings();
    bool saveSettings();

    Palette& palette() { return m_palette; }
    bool loadColors();
    bool saveColors();

    // The option bits of the default job, read at start-up (0 and 0 without a default job).
    int defaultJobBits() const { return m_defaultJobBits; }
    int defaultJobBits2() const { return m_defaultJobBits2; }

    // Runs one statement with its values bound in order.
    bool execSql(const QString& sql, const QVariantList& values = {});

    // The writers of config.ini for the values in config().
    bool saveMachineSettings();
    bool saveWindowPlacement();

private:
    // Both return false; fail also closes the connection, once no query of the caller is left.
    bool setError(const QString& error);
    bool fail(const QString& error);
    bool chooseDatabase(Prompter& prompter);
    bool openDatabase(Prompter& prompter, bool& created);
    bool openReadOnly();
    bool loadPalette();
    bool initialiseLabelDescriptions();
    bool checkDatasetTables();
    bool readDefaultJobBits();

    DataFolder m_folder;
    SetupConfig m_config;
    Connection m_connection;
    QString m_databasePath;
    QString m_schemaVersion;
    QString m_applicationVersion;
    QString m_error;
    Settings m_settings;
    Palette m_palette = InitialPalette();
    int m_defaultJobBits = 0, m_defaultJobBits2 = 0;
    bool m_databaseMissing = false;
    bool m_saveSettingsOnClose = true;
    bool m_readOnly = false;
};
