// voranta-cli import: a parts file into the job named after it, as the main window's Import does.
#include "cli_interrupt.h"
#include "cli_text.h"
#include "commands.h"

#include "open_jobs.h"

#include "core/interrupt.h"
#include "session/session.h"

#include <QFileInfo>

#include <cstdio>

namespace {

constexpr CliOption kOptions[] = {
    {"--job", "NAME", "the job to import into (default: the file's name without its extension)"},
    {"--config", "NAME", "the import configuration (default: the one used last)"},
    {"--yes", nullptr, "replaces the parts of a job of that name"},
};

// Also called when the import stopped at a material, before that error is printed.
void printResult(const PartsImportResult& result, const QString& file) {
    std::printf("Imported %s into job %d: %s (configuration \"%s\")\n", shown(file).constData(),
                result.projectId, shown(result.jobName).constData(), shown(result.configName).constData());
    std::printf("  parts: %d rows, %d lines skipped\n", result.rows, result.skippedLines);
    std::printf("  materials: %s\n",
                result.newMaterialLines.isEmpty()
                    ? "none"
                    : shown(result.newMaterialLines.join(QLatin1String("; "))).constData());
    const CabinetListsResult& lists = result.cabinetLists;
    // Cabinet lists are counted only when their status is Imported; any other status prints
    // "none".
    if (lists.status == CabinetListsResult::Imported)
        std::printf("  cabinet lists: %d cabinets, %d doors, %d drawer boxes, %d hardware, %d pictures\n",
                    lists.cabinets, lists.doors, lists.drawerBoxes, lists.hardware, lists.pictures);
    else
        std::printf("  cabinet lists: none\n");
    for (const QString& warning : result.warnings)
        std::printf("  warning: %s\n", shown(warning).constData());
}

} // namespace

const CliCommand kImportCommand{"import", "FILE [--job NAME] [--config NAME] [--yes]",
                                "Imports a parts file as the main window's Import does, with its companion "
                                "cabinet lists.",
                                kOptions};

int ImportCommand(const QStringList& arguments) {
    CliArgs args;
    if (const CliParse parse = ParseCliArgs(kImportCommand, arguments, args); parse != CliParse::Run)
        return CliParseExit(parse);
    const bool yes = args.has("--yes");
    if (args.positional.size() != 1)
        return CliUsageError(kImportCommand, QStringLiteral("expected one FILE"));
    const QString file = args.positional.first();
    const QString configName = args.value("--config");
    // The job is named after the file, as the program names it.
    const QString jobName = args.has("--job") ? args.value("--job") : QFileInfo(file).completeBaseName();
    // A name made only of spaces, or a file such as ".csv" whose base name is empty, is refused
    // before the data folder is opened. The message says which source gave the empty name. Note
    // that completeBaseName drops only the last extension: "kitchen.v2.csv" gives job
    // "kitchen.v2".
    if (jobName.trimmed().isEmpty())
        return CliUsageError(kImportCommand, args.has("--job")
                                                 ? QStringLiteral("--job needs a name")
                                                 : QStringLiteral("the file's name gives no job name; --job "
                                                                  "NAME names one"));

    // --yes goes to the prompter, which ConfirmImportIntoJob relies on. When that call returns
    // false, the run ends with 2 before anything is imported.
    ArgumentPrompter prompter(yes);
    OpenJobs jobs(prompter);
    if (!jobs.open("import")) return 2;
    // No grid is shown, so none is read: the import reads the sheets it needs itself.
    Session& session = jobs.startup().session();
    if (!session.ConfirmImportIntoJob(jobName)) return 2;

    // configName is empty when --config is absent; the NeedsDialog message below tells these two
    // cases apart by it.
    const PartsImportResult result = session.ImportPartsFile(file, jobName, configName);
    switch (result.status) {
    case PartsImportResult::Imported:
        printResult(result, file);
        return 0;
    // Prints what was done, then the reason the import stopped, and exits 2.
    case PartsImportResult::MaterialStopped:
        printResult(result, file);
        OpenJobs::fail("import", result.error);
        return 2;
    case PartsImportResult::NeedsDialog:
        OpenJobs::fail(
            "import",
            result.configName.isEmpty()
                ? QStringLiteral("no import configuration is chosen; --config NAME names one")
                : QStringLiteral("the import asks for its configuration (Always Show Import is on, or "
                                 "\"%1\" does not exist); --config NAME names one")
                      .arg(result.configName));
        return 2;
    case PartsImportResult::Failed:
        // A failed import counts as cancelled only when a SIGINT was requested; it then exits 130
        // instead of printing the import's error. Any other failure falls through to the shared
        // error report after the switch.
        if (InterruptRequested()) return Cancelled("import");
        break;
    }
    OpenJobs::fail("import", result.error);
    return 2;
}
