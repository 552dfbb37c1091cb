// voranta-cli db: the data folder and its database, as start-up finds them.
#include "cli_text.h"
#include "commands.h"
#include "open_jobs.h"

#include "data/connection.h"
#include "data/data_folder.h"
#include "data/database_choice.h"
#include "data/schema.h"
#include "data/setup_config.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include <cstdio>

namespace {

// The tables whose row counts tell what a database holds.
const char* const kMainTables[] = {"Project", "Parts",     "Material",   "Partial",      "Edging",   "Plan",
                                   "Import",  "Cabinets",  "Doors",      "DrawerBox",    "Hardware", "Rules",
                                   "Drawers", "FlagNames", "CsvReports", "FilterReports"};

// Both paths pass through native separators and shown, so on Windows a path prints with
// backslashes, and odd characters are escaped.
void printLocation(const DataFolder& folder, const QString& database) {
    std::printf("Data folder:    %s\nDatabase:       %s\n",
                shown(QDir::toNativeSeparators(folder.path())).constData(),
                shown(QDir::toNativeSeparators(database)).constData());
}

// Reads the setup config and lets start-up's choice pick the database without asking anything. It
// prints where the database is, then opens it and reports the schema version and the row counts;
// each failure is printed on standard error and returns 2.
int info() {
    const DataFolder folder = DataFolder::fromEnvironment();
    SetupConfig config;
    QString error;
    if (!ReadSetupConfig(folder.configPath(), config, &error)) {
        std::fprintf(stderr, "voranta-cli db info: %s\n", shown(error).constData());
        return 2;
    }
    ArgumentPrompter prompter(false);
    const DatabaseChoice choice = ChooseDatabase(folder, config, prompter);
    // The location is printed before the file check, so even a run that finds no database shows
    // where it looked.
    printLocation(folder, choice.path);
    if (!QFileInfo(choice.path).isFile()) {
        std::fprintf(stderr, "voranta-cli db info: %s\n", kNoDatabaseYet);
        return 2;
    }
    // Read only: looking at a database must not upgrade or change it.
    Connection connection;
    QString version;
    if (!connection.open(choice.path, true, &error) || !ReadSchemaVersion(connection.db(), version, &error)) {
        std::fprintf(stderr, "voranta-cli db info: %s\n", shown(error).constData());
        return 2;
    }
    std::printf("Schema version: %s\nRows:\n", shown(version).constData());
    QSqlQuery query(connection.db());
    for (const char* table : kMainTables) {
        // A table that is absent or cannot be read makes exec or next fail; its count then shows
        // as "(missing)" and the command goes on.
        const bool ok =
            query.exec(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(QLatin1String(table))) && query.next();
        std::printf("  %-14s %s\n", table, ok ? shown(query.value(0).toString()).constData() : "(missing)");
    }
    return 0;
}

// Creates the folder and a default setup config first, then lets start-up create the missing
// database and reports its path and schema version.
int init() {
    const DataFolder folder = DataFolder::fromEnvironment();
    QString error;
    if (!folder.create(&error) || !WriteDefaultSetupConfig(folder, &error)) {
        std::fprintf(stderr, "voranta-cli db init: %s\n", shown(error).constData());
        return 2;
    }
    ArgumentPrompter prompter(false);
    AppStartup startup(prompter, folder);
    if (!startup.open({.missing = MissingDatabase::Create})) {
        std::fprintf(stderr, "voranta-cli db init: %s\n", shown(startup.errorString()).constData());
        return 2;
    }
    printLocation(folder, startup.database().databasePath());
    std::printf("Schema version: %s\n", shown(startup.database().schemaVersion()).constData());
    // Closing can still fail after the location has been printed; that failure also returns 2.
    if (!startup.close()) {
        std::fprintf(stderr, "voranta-cli db init: %s\n", shown(startup.errorString()).constData());
        return 2;
    }
    return 0;
}

} // namespace

const CliCommand kDbCommand{
    "db",
    "info\ninit",
    "info: where the data folder and the database are, the schema version and the rows "
    "of the main tables; init: creates the data folder and its database.",
    {}};

// Exactly one positional word is accepted, so "info extra" or no word at all gets the usage error.
// The table has no options, so any "--name" is an unknown option.
int DbCommand(const QStringList& arguments) {
    CliArgs args;
    if (const CliParse parse = ParseCliArgs(kDbCommand, arguments, args); parse != CliParse::Run)
        return CliParseExit(parse);
    if (args.positional == QStringList{QStringLiteral("info")}) return info();
    if (args.positional == QStringList{QStringLiteral("init")}) return init();
    return CliUsageError(kDbCommand, QStringLiteral("expected \"info\" or \"init\""));
}
