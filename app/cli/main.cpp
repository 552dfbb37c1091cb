// voranta-cli: the headless command-line tool.
#include "commands.h"

#include <QCoreApplication>

#include <cstdio>

static void usage() {
    std::fputs("usage:\n"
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
               "      | export NAME|--all | import FOLDER [--yes]   (FOLDER: in Import_Rules / Import)\n",
               stderr);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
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
    std::fprintf(stderr, "voranta-cli: unknown command \"%s\"\n", qPrintable(command));
    usage();
    return 2;
}
