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

class JobDatabase {
public:
    explicit JobDatabase(const DataFolder& folder = DataFolder::fromEnvironment());
    ~JobDatabase();
    JobDatabase(const JobDatabase&) = delete;
    JobDatabase& operator=(const JobDatabase&) = delete;

    // The start-up sequence. On failure errorString() says why and no connection stays open; no file
    // that existed before is changed except by a completed schema step (each one backed up first).
    bool open(Prompter& prompter);
    // Saves the settings once more and closes the connection.
    bool close();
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
    bool openDatabase(Prompter& prompter, bool& created);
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
};
