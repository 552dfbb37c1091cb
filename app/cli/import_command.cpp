// voranta-cli import: a parts file into the job named after it, as the main window's Import does.
#include "commands.h"

#include "open_jobs.h"
#include "session/session.h"

#include <QFileInfo>

#include <cstdio>

namespace {

int usageError() {
    std::fputs("voranta-cli import: expected \"FILE [--job NAME] [--config NAME] [--yes]\"\n", stderr);
    return 2;
}

void printResult(const PartsImportResult& result, const QString& file) {
    std::printf("Imported %s into job %d: %s (configuration \"%s\")\n", qPrintable(file), result.projectId,
                qPrintable(result.jobName), qPrintable(result.configName));
    std::printf("  parts: %d rows, %d lines skipped\n", result.rows, result.skippedLines);
    std::printf("  materials: %s\n", result.newMaterialLines.isEmpty()
                                         ? "none"
                                         : qPrintable(result.newMaterialLines.join(QLatin1String("; "))));
    const CabinetListsResult& lists = result.cabinetLists;
    if (lists.status == CabinetListsResult::Imported)
        std::printf("  cabinet lists: %d cabinets, %d doors, %d drawer boxes, %d hardware, %d pictures\n",
                    lists.cabinets, lists.doors, lists.drawerBoxes, lists.hardware, lists.pictures);
    else
        std::printf("  cabinet lists: none\n");
    for (const QString& warning : result.warnings)
        std::printf("  warning: %s\n", qPrintable(warning));
}

} // namespace

int ImportCommand(const QStringList& arguments) {
    QStringList args = arguments;
    const bool yes = args.removeAll(QStringLiteral("--yes")) > 0;
    QString file, jobName, configName;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--job") && i + 1 < args.size())
            jobName = args[++i];
        else if (args[i] == QLatin1String("--config") && i + 1 < args.size())
            configName = args[++i];
        else if (file.isEmpty() && !args[i].startsWith(QLatin1String("--")))
            file = args[i];
        else
            return usageError();
    }
    if (file.isEmpty()) return usageError();
    // The job is named after the file, as the program names it.
    if (jobName.isEmpty()) jobName = QFileInfo(file).completeBaseName();

    ArgumentPrompter prompter(yes);
    OpenJobs jobs(prompter);
    if (!jobs.open("import")) return 2;
    // No grid is shown, so none is read: the import reads the sheets it needs itself.
    Session& session = jobs.startup().session();
    if (!session.ConfirmImportIntoJob(jobName)) return 2;

    const PartsImportResult result = session.ImportPartsFile(file, jobName, configName);
    switch (result.status) {
    case PartsImportResult::Imported:
        printResult(result, file);
        return 0;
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
        break;
    }
    OpenJobs::fail("import", result.error);
    return 2;
}
