#pragma once
// Schema versions: the base schema, the chain of upgrade scripts and the step that runs one of them.

#include <QString>

#include <array>

class DataFolder;
class Prompter;
class QSqlDatabase;

struct SchemaStep {
    const char* from;
    const char* to;
};

inline constexpr char kBaseSchemaVersion[] = "2.0.1.92";
inline constexpr char kCurrentSchemaVersion[] = "2.0.1.142";

// Every step an older database passes through, in order; versions compare as plain text.
inline constexpr std::array<SchemaStep, 22> kUpgradeChain{{
    {"2.0.1.92", "2.0.1.93"},   {"2.0.1.93", "2.0.1.94"},   {"2.0.1.94", "2.0.1.96"},
    {"2.0.1.96", "2.0.1.101"},  {"2.0.1.101", "2.0.1.102"}, {"2.0.1.102", "2.0.1.108"},
    {"2.0.1.108", "2.0.1.110"}, {"2.0.1.110", "2.0.1.111"}, {"2.0.1.111", "2.0.1.112"},
    {"2.0.1.112", "2.0.1.113"}, {"2.0.1.113", "2.0.1.114"}, {"2.0.1.114", "2.0.1.115"},
    {"2.0.1.115", "2.0.1.116"}, {"2.0.1.116", "2.0.1.119"}, {"2.0.1.119", "2.0.1.120"},
    {"2.0.1.120", "2.0.1.125"}, {"2.0.1.125", "2.0.1.127"}, {"2.0.1.127", "2.0.1.131"},
    {"2.0.1.131", "2.0.1.136"}, {"2.0.1.136", "2.0.1.137"}, {"2.0.1.137", "2.0.1.140"},
    {"2.0.1.140", "2.0.1.142"},
}};

// "sql_voranta_<version>.txt": the script that brings a database to that version.
QString UpgradeScriptName(const QString& toVersion);
// The backup of a database file: its name with "_bak" before the extension (voranta.db: voranta_bak.db).
QString BackupPathFor(const QString& databasePath);

// The version text of the Defaults row; with no row, version keeps what it held.
bool ReadSchemaVersion(const QSqlDatabase& db, QString& version, QString* error);

enum class StepResult {
    Skipped,      // the database is not at the step's starting version, or its script is missing
    Done,         // the script ran
    BackupFailed, // the user was told and error says why; the script did not run
    Failed,       // reading the version or the script failed; the database is as it was before the step
};

// One step of the chain on the open database. With a prompter the user is told before the step and
// the database is backed up first; without one (a database being created) the step runs silently.
StepResult UpgradeStep(const QSqlDatabase& db, const QString& databasePath, const DataFolder& folder,
                       const SchemaStep& step, Prompter* prompter, QString* error);
// Every step of the chain in order. False when a step failed or its backup did (the steps after it are not
// tried), with error saying why.
bool UpgradeSchema(const QSqlDatabase& db, const QString& databasePath, const DataFolder& folder,
                   Prompter* prompter, QString* error);

// Copies every upgrade script the data folder lacks from those built into the program.
bool InstallUpgradeScripts(const DataFolder& folder, QString* error);

// Creates a database at the current version where none exists (or the file is empty): the base schema
// and the whole chain, built beside the target and moved into place when complete, so a failure leaves
// nothing behind. The upgrade scripts must be in the data folder.
bool CreateDatabase(const QString& path, const DataFolder& folder, QString* error);
