// Every command's usage comes from the table its parser reads: --help, --version and unknown options.
#include "cli_process.h"

#include <QRegularExpression>

namespace {

// The commands the overview lists.
QStringList ListedCommands(const QString& overview) {
    // Each name is kept once, in the order first seen. An overview that shows "voranta-cli job
    // add" and "voranta-cli job delete" yields "job" only once.
    QStringList names;
    // MultilineOption makes ^ match at every line start. The two-space indent picks out the
    // overview's command lines, and \S+ takes the first word after the program name.
    const QRegularExpression line(QStringLiteral("^  voranta-cli (\\S+)"),
                                  QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(overview); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!names.contains(name)) names << name;
    }
    return names;
}

// The options a command's usage lists.
QStringList ListedOptions(const QString& usage) {
    QStringList options;
    // Only lines indented by exactly two spaces and beginning with "--" count as options. A line
    // indented further has a space where the dashes must be.
    const QRegularExpression line(QStringLiteral("^  (--[a-z-]+)"), QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(usage); it.hasNext();)
        options << it.next().captured(1);
    return options;
}

// The commands "voranta-cli --help" lists on standard output; every command of the program among them.
QStringList Commands() {
    const CliRun overview = RunCli({"--help"});
    EXPECT_EQ(overview.code, 0) << overview.err.toStdString();
    const QStringList commands = ListedCommands(overview.out);
    // These commands must be present. Any further command the overview lists is also tested,
    // because the tests loop over the returned list.
    for (const char* name : {"eval", "pack", "db", "jobs", "job", "rules", "drawers", "optimize", "stats",
                             "cuts", "plans", "sheets", "offcuts", "edgings", "import", "parts"})
        EXPECT_TRUE(commands.contains(name)) << name;
    return commands;
}

TEST(CliHelp, EveryCommandAnswersHelpWithItsUsage) {
    const QStringList commands = Commands();
    ASSERT_FALSE(commands.isEmpty());
    for (const QString& command : commands) {
        // Long and short help, and --help after a subcommand and an argument: in each case help
        // wins over the rest, with exit code 0 and nothing on standard error.
        for (const QStringList& args : {QStringList{command, "--help"}, QStringList{command, "-h"},
                                        QStringList{command, "add", "x", "--help"}}) {
            SCOPED_TRACE(args.join(' ').toStdString());
            const CliRun r = RunCli(args);
            EXPECT_EQ(r.code, 0) << r.err.toStdString();
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
            EXPECT_TRUE(r.out.startsWith("usage: voranta-cli " + command)) << r.out.toStdString();
            // Every usage lists --help on an option line, which EveryOptionAUsageListsIsAccepted
            // checks through ListedOptions.
            EXPECT_TRUE(r.out.contains("\n  --help")) << r.out.toStdString();
        }
    }
}

TEST(CliHelp, AnUnknownOptionIsAUsageErrorNamingIt) {
    // The empty folder is checked again at the end: an unknown option is rejected before anything
    // is written to the data folder.
    QTemporaryDir empty; // nothing may be created in it
    CliOptions options;
    options.dataDir = empty.path();
    const QStringList commands = Commands();
    ASSERT_FALSE(commands.isEmpty());
    for (const QString& command : commands) {
        SCOPED_TRACE(command.toStdString());
        // The "1" is there so that an option taking a value is not rejected for missing its value
        // instead.
        const CliRun r = RunCli({command, "--frobnicate", "1"}, options);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        // The first line names the command and the option; the command's usage follows on standard
        // error, and standard output stays empty.
        EXPECT_TRUE(r.err.startsWith("voranta-cli " + command + ": unknown option \"--frobnicate\"\n"))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("usage: voranta-cli " + command)) << r.err.toStdString();
    }
    EXPECT_TRUE(QDir(empty.path()).isEmpty());
}

TEST(CliHelp, EveryOptionAUsageListsIsAccepted) {
    QTemporaryDir empty;
    CliOptions options;
    options.dataDir = empty.path();
    const QStringList commands = Commands();
    ASSERT_FALSE(commands.isEmpty());
    for (const QString& command : commands) {
        const QString usage = RunCli({command, "--help"}).out;
        const QStringList listed = ListedOptions(usage);
        EXPECT_TRUE(listed.contains("--help")) << command.toStdString();
        for (const QString& option : listed) {
            if (option == "--help") continue;
            SCOPED_TRACE((command + ' ' + option).toStdString());
            // Whatever else goes wrong (no database, a bad value), the option itself is known.
            const CliRun r = RunCli({command, option, "1"}, options);
            EXPECT_FALSE(r.err.contains("unknown option")) << r.err.toStdString();
        }
    }
}

TEST(CliHelp, VersionPrintsTheVersion) {
    const CliRun r = RunCli({"--version"});
    EXPECT_EQ(r.code, 0);
    // The output is exactly one line: the program name, a version of at least two dotted numbers,
    // then a newline.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^voranta-cli \\d+(\\.\\d+)+\\n$")).match(r.out).hasMatch())
        << r.out.toStdString();
}

TEST(CliHelp, NoCommandGivesTheOverviewAndAnUnknownCommandSaysWhich) {
    // Without a command the program exits with 2 and prints the overview on standard error; one of
    // its command lines is enough to recognise it.
    const CliRun none = RunCli({});
    EXPECT_EQ(none.code, 2);
    EXPECT_TRUE(none.err.contains("  voranta-cli pack")) << none.err.toStdString();
    // Adding --help does not turn an unknown command into a success.
    const CliRun unknown = RunCli({"frobnicate", "--help"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_TRUE(unknown.err.startsWith("voranta-cli: unknown command \"frobnicate\""))
        << unknown.err.toStdString();
}

} // namespace
