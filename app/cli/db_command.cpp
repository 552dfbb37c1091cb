// voranta-cli db: the data folder and its database, as start-up finds them.
#include "commands.h"

#include "core/prompter.h"
#include "data/connection.h"
#include "data/data_folder.h"
#include "data/database_choice.h"
#include "data/job_database.h"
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

// Messages go to the terminal; questions get the answer of a user who cancels.
class ConsolePrompter : public Prompter {
public:
    void inform(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    bool confirm(const QString& text) override {
        std::fprintf(stderr, "%s (answered no)\n", qPrintable(text));
        return false;
    }
    std::optional<QString> askText(const QString&, const QString&) override { return std::nullopt; }
    int choose(const QString& prompt, const QStringList& candidates, int) override {
        std::fprintf(stderr, "%s: %s (not asked here; the configured database is used)\n", qPrintable(prompt),
                     qPrintable(candidates.join(QLatin1String(", "))));
        return -1;
    }
};

void printLocation(const DataFolder& folder, const QString& database) {
    std::printf("Data folder:    %s\nDatabase:       %s\n",
                qPrintable(QDir::toNativeSeparators(folder.path())),
                qPrintable(QDir::toNativeSeparators(database)));
}

int info() {
    const DataFolder folder = DataFolder::fromEnvironment();
    SetupConfig config;
    QString error;
    if (!ReadSetupConfig(folder.configPath(), config, &error)) {
        std::fprintf(stderr, "voranta-cli db info: %s\n", qPrintable(error));
        return 2;
    }
    ConsolePrompter prompter;
    const DatabaseChoice choice = ChooseDatabase(folder, config, prompter);
    printLocation(folder, choice.path);
    if (!QFileInfo(choice.path).isFile()) {
        std::fputs("voranta-cli db info: there is no database yet; \"voranta-cli db init\" creates one\n",
                   stderr);
        return 2;
    }
    // Read only: looking at a database must not upgrade or change it.
    Connection connection;
    QString version;
    if (!connection.open(choice.path, true, &error) || !ReadSchemaVersion(connection.db(), version, &error)) {
        std::fprintf(stderr, "voranta-cli db info: %s\n", qPrintable(error));
        return 2;
    }
    std::printf("Schema version: %s\nRows:\n", qPrintable(version));
    QSqlQuery query(connection.db());
    for (const char* table : kMainTables) {
        const bool ok =
            query.exec(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(QLatin1String(table))) && query.next();
        std::printf("  %-14s %s\n", table, ok ? qPrintable(query.value(0).toString()) : "(missing)");
    }
    return 0;
}

int init() {
    const DataFolder folder = DataFolder::fromEnvironment();
    QString error;
    if (!folder.create(&error) || !WriteDefaultSetupConfig(folder, &error)) {
        std::fprintf(stderr, "voranta-cli db init: %s\n", qPrintable(error));
        return 2;
    }
    ConsolePrompter prompter;
    JobDatabase database(folder);
    if (!database.open(prompter)) {
        std::fprintf(stderr, "voranta-cli db init: %s\n", qPrintable(database.errorString()));
        return 2;
    }
    printLocation(folder, database.databasePath());
    std::printf("Schema version: %s\n", qPrintable(database.schemaVersion()));
    if (!database.close()) {
        std::fprintf(stderr, "voranta-cli db init: %s\n", qPrintable(database.errorString()));
        return 2;
    }
    return 0;
}

} // namespace

int DbCommand(const QStringList& args) {
    if (args == QStringList{QStringLiteral("info")}) return info();
    if (args == QStringList{QStringLiteral("init")}) return init();
    std::fputs("voranta-cli db: expected \"info\" or \"init\"\n", stderr);
    return 2;
}
