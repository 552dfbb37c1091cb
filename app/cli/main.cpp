// voranta-cli: the headless command-line tool.
#include "commands.h"

#include "session/app_startup.h"

#include <QCoreApplication>

#include <cstdio>

static void usage() {
    std::fputs(
        "usage:\n"
        "  voranta-cli eval [--unit mm|frac|dec] TEXT...\n"
        "  voranta-cli pack [options] FILE\n"
        "      --fit 0|1|2 (cross cut, rip, best area)   --split 0..5   --merge\n"
        "      --sort width|length   --window N   --kerf MM   --trim MM\n"
        "      --all-trials   --threads N   --thumbnails 0|1|2   --json\n"
        "  voranta-cli db info|init   (in $VORANTA_DATA_DIR, else Documents/Tessaly32)\n"
        "  voranta-cli jobs [--sort id|name|note|created|modified|parts|filtered] [--desc]\n"
        "  voranta-cli job add NAME | rename JOB NEW-NAME | delete JOB [--yes] | merge JOB OTHER-ID\n"
        "      (JOB: a job's name or ID; --yes answers the confirmation)\n"
        "  voranta-cli rules|drawers list | show NAME | clone NAME NEW | delete NAME [--yes]\n"
        "      | export NAME|--all | import FOLDER [--yes]   (FOLDER: in Import_Rules / Import)\n"
        "  voranta-cli optimize [--job JOB] [--material NAME [--thickness MM]]\n"
        "      [--strategy cross|rips|tightest|manual] [--fit 0..2] [--split 0..5] [--sort width|length]\n"
        "      [--merge] [--window N] [--offcuts] [--threads N] [--save] [--json]\n"
        "      (no settings given: a batch, each material with its stored or default settings;\n"
        "       positions are on the untrimmed sheet, lengths in mm, areas in mm2 in --json)\n"
        "  voranta-cli stats [--job JOB] [--offcuts] [--json]   (restores the job's stored plans)\n"
        "  voranta-cli plans [list|delete|clear] [--job JOB] [--material NAME [--thickness MM]]\n"
        "  voranta-cli sheets list | add NAME THICKNESS [--length MM] [--width MM] [--kerf MM]\n"
        "      [--cost PRICE] [--grain] [--note TEXT]\n"
        "  voranta-cli offcuts add NAME THICKNESS LENGTH WIDTH [--quantity N] [--note TEXT]\n"
        "  voranta-cli edgings add CODE THICKNESS [--name TEXT] [--cost PRICE] [--extra MM]\n"
        "  voranta-cli import FILE [--job NAME] [--config NAME] [--yes]\n"
        "      (job: the file's name without extension; --yes replaces a job of that name)\n",
        stderr);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ApplyProcessSettings();
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args[0] == "--help" || args[0] == "-h") {
        usage();
        return args.isEmpty() ? 2 : 0;
    }
    const QString command = args.takeFirst();
    if (command == "eval") return EvalCommand(args);
    if (command == "pack") return PackCommand(args);
    if (command == "db") return DbCommand(args);
    if (command == "jobs") return JobsCommand(args);
    if (command == "job") return JobCommand(args);
    if (command == "rules") return RulesCommand(args);
    if (command == "drawers") return DrawersCommand(args);
    if (command == "optimize") return OptimizeCommand(args);
    if (command == "stats") return StatsCommand(args);
    if (command == "plans") return PlansCommand(args);
    if (command == "sheets") return SheetsCommand(args);
    if (command == "offcuts") return OffcutsCommand(args);
    if (command == "edgings") return EdgingsCommand(args);
    if (command == "import") return ImportCommand(args);
    std::fprintf(stderr, "voranta-cli: unknown command \"%s\"\n", qPrintable(command));
    usage();
    return 2;
}
