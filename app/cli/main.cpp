// voranta-cli: the headless command-line tool.
#include "cli_interrupt.h"
#include "cli_text.h"
#include "commands.h"

#include "core/interrupt.h"
#include "data/data_folder.h"
#include "session/app_startup.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstring>
#include <memory>

#include <cstdio>
#include <vector>

namespace {

// Pairs a command's help description with the function that runs it. The function gets the
// arguments that follow the command word and returns the process exit code.
struct Entry {
    const CliCommand* command;
    int (*run)(const QStringList&);
};

// Every command, in the order the overview lists them.
const Entry kCommands[] = {
    {&kEvalCommand, EvalCommand},
    {&kPackCommand, PackCommand},
    {&kDbCommand, DbCommand},
    {&kJobsCommand, JobsCommand},
    {&kJobCommand, JobCommand},
    {&kRulesCommand, RulesCommand},
    {&kDrawersCommand, DrawersCommand},
    {&kOptimizeCommand, OptimizeCommand},
    {&kStatsCommand, StatsCommand},
    {&kCutsCommand, CutsCommand},
    {&kRenderCommand, RenderCommand},
    {&kPlansCommand, PlansCommand},
    {&kSheetsCommand, SheetsCommand},
    {&kOffcutsCommand, OffcutsCommand},
    {&kEdgingsCommand, EdgingsCommand},
    {&kImportCommand, ImportCommand},
    {&kFilterCommand, FilterCommand},
    {&kPartsCommand, PartsCommand},
    {&kDxfCommand, DxfCommand},
    {&kSwitchesCommand, SwitchesCommand},
    {&kReportCommand, ReportCommand},
    {&kLabelsCommand, LabelsCommand},
    {&kCsvLayoutsCommand, CsvLayoutsCommand},
    {&kCsvExportCommand, CsvExportCommand},
    {&kSettingsCommand, SettingsCommand},
};

// Builds the help text from kCommands, so help lists the same commands, in the same order, that
// main dispatches to. A command added to kCommands is both listed and runnable.
QString overview() {
    std::vector<const CliCommand*> commands;
    for (const Entry& entry : kCommands)
        commands.push_back(entry.command);
    return CliOverview(commands);
}

// The drawing run's platform notes that say nothing to the user of a command-line tool.
void QuietPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Only notes that begin with this prefix are dropped. Every other message is formatted with
    // Qt's message pattern and written to standard error, as usual.
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char** argv) {
    // Installed before the application object exists, so a Ctrl+C that comes during start-up is
    // already recorded.
    InstallInterruptHandler();
    // Drawing pictures needs fonts, so "render", "report" and "labels" run a GUI application; without a
    // display it draws offscreen.
    const bool drawing =
        argc > 1 && (std::strcmp(argv[1], "render") == 0 || std::strcmp(argv[1], "report") == 0 ||
                     std::strcmp(argv[1], "labels") == 0);
    // Qt reads this variable when the GUI application is constructed, so it must be set before
    // that. A platform the user set in the environment is kept.
    if (drawing && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (drawing) qInstallMessageHandler(QuietPlatformNotes);
    // The application type is chosen from the raw argv[1], before Qt has seen the arguments. A
    // drawing command is therefore recognised only as the first argument.
    const std::unique_ptr<QCoreApplication> app = drawing ? std::make_unique<QGuiApplication>(argc, argv)
                                                          : std::make_unique<QCoreApplication>(argc, argv);
    ApplyProcessSettings();
    // Drops the program name, so args[0] is the command word.
    QStringList args = QCoreApplication::arguments().mid(1);
    // With no command, the help goes to standard error and the exit code is 2, a usage error. An
    // explicit --help prints the same text to standard output and exits 0.
    if (args.isEmpty()) {
        std::fputs(shown(overview()).constData(), stderr);
        return 2;
    }
    if (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h")) {
        std::fputs(shown(overview()).constData(), stdout);
        return 0;
    }
    if (args[0] == QLatin1String("--version")) {
        std::printf("voranta-cli %s\n", shown(ApplicationVersion()).constData());
        return 0;
    }
    // Removes the command word, so the command function sees only its own options.
    const QString command = args.takeFirst();
    for (const Entry& entry : kCommands) {
        // Names are compared exactly and case-sensitively; the first entry that matches runs.
        if (command != QLatin1String(entry.command->name)) continue;
        const int code = entry.run(args);
        // Whatever failed after a Ctrl+C failed because of it; nothing was stored.
        if (code != 0 && code != kExitCancelled && InterruptRequested())
            return Cancelled(entry.command->name);
        return code;
    }
    // An unknown command prints its name followed by the help text, and exits 2.
    std::fprintf(stderr, "voranta-cli: unknown command \"%s\"\n%s", shown(command).constData(),
                 shown(overview()).constData());
    return 2;
}
