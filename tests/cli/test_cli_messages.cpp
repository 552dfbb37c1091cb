// Messages that name the cause, and the stock commands that keep the grids' rules and the shop's settings.
#include "cli_process.h"

namespace {

// The folder of example files, given as the VORANTA_EXAMPLES macro.
const QString kExamples = QStringLiteral(VORANTA_EXAMPLES);

TEST(CliMessages, AControlCharacterInANameIsShownEscapedAndCutsNothingShort) {
    CliDataFolder folder;
    int id = 0;
    {
        SqlFile db(folder.database());
        // The explicit length of 11 keeps the embedded NUL: without it the name would end at
        // "Nul". The name also holds an escape character.
        ASSERT_TRUE(db.exec("INSERT INTO [Project] ([Name], [Note]) VALUES (?, '')",
                            {QString::fromUtf8("Nul\0Job\x1b[2J", 11)}));
        // The highest id is taken to be the row just inserted.
        id = db.value("SELECT MAX([ProjectID]) FROM [Project]").toInt();
    }
    const CliRun list = folder.run({"jobs"});
    ASSERT_EQ(list.code, 0) << list.err.toStdString();
    // The NUL and the escape character are printed as \x00 and \x1b, and the text after the NUL
    // still appears, so the name is neither cut short nor sent raw to the terminal.
    EXPECT_TRUE(list.out.contains("  Nul\\x00Job\\x1b[2J\n")) << list.out.toStdString();
    const CliRun deleted = folder.run({"job", "delete", QString::number(id), "--yes"});
    ASSERT_EQ(deleted.code, 0) << deleted.err.toStdString();
    // Delete finds the job by its id and echoes the name escaped in the same way.
    EXPECT_EQ(deleted.out, QStringLiteral("Deleted job %1: Nul\\x00Job\\x1b[2J\n").arg(id));
}

TEST(CliMessages, EachMistakeIsReportedWithWhatWasGiven) {
    CliDataFolder folder;
    QTemporaryDir dir;
    const QString bom = dir.filePath("bom.txt");
    // The file starts with the UTF-8 byte-order mark, directly before its first line.
    WriteBytes(bom, "\xEF\xBB\xBFsheet 1000 500\npart 400 300 2\n");
    const QString missing = dir.filePath("missing.csv");
    const QString parts = QDir(kExamples).filePath("kitchen_part_list_2.csv");
    struct Case {
        QStringList args;
        int code;
        QString err; // a part of standard error
    };
    // Each case gives a piece that standard error must contain; the empty piece of the last case
    // matches anything.
    const Case cases[] = {
        {{"import", missing}, 2, missing + ": there is no such file"},
        {{"import", dir.path()}, 2, dir.path() + ": it is a folder"},
        {{"import", parts, "--job", ""}, 2, "voranta-cli import: --job needs a name"},
        {{"import", parts, "--job", "  "}, 2, "voranta-cli import: --job needs a name"},
        {{"sheets", "add", "X", "abc"}, 2, "thickness \"abc\" is not a length"},
        {{"sheets", "add", "X", "18", "--width", "wide"}, 2, "width \"wide\" is not a length"},
        {{"edgings", "add", "E", "0.5", "--extra", "-3"}, 2, "extra \"-3\" is not a length"},
        // A file saved with a byte-order mark reads as the same file without one.
        {{"pack", bom}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun r = folder.run(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
        // No case may fall back to a generic message.
        EXPECT_FALSE(r.err.contains("Unknown error")) << r.err.toStdString();
    }
    const CliRun jobs = folder.run({"jobs"});
    // None of the refused imports created a job named after the file.
    EXPECT_FALSE(jobs.out.contains("kitchen_part_list_2")) << jobs.out.toStdString();
}

TEST(CliMessages, AFailedBackupIsTheReasonGivenNotWhatFollowsIt) {
    CliDataFolder folder;
    {
        SqlFile db(folder.database());
        // A database one step behind: starting it backs it up first.
        ASSERT_TRUE(db.exec("UPDATE [Defaults] SET [Version] = '2.0.1.140'"));
    }
    // A folder in the backup's place cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(folder.filePath("voranta_bak.db")));
    const CliRun r = folder.run({"job", "add", "Kitchen"});
    EXPECT_EQ(r.code, 2);
    // Only the last line is checked, because that message must give the failed backup as the cause
    // and not a later error.
    const QStringList lines = r.err.trimmed().split('\n');
    EXPECT_TRUE(
        lines.last().startsWith("voranta-cli job: The database was not updated from version 2.0.1.140 "
                                "to 2.0.1.142 because its backup failed: "))
        << r.err.toStdString();
    SqlFile db(folder.database());
    // Neither the new job nor the upgraded version was stored.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM [Project] WHERE [Name] = 'Kitchen'").toInt(), 0);
    EXPECT_EQ(db.value("SELECT [Version] FROM [Defaults]").toString(), "2.0.1.140");
}

TEST(CliStock, ANewSheetTakesTheShopsSizeAndKerf) {
    CliDataFolder folder;
    {
        SqlFile db(folder.database());
        ASSERT_TRUE(
            db.exec("UPDATE [Defaults] SET [Kerf] = 4.5, [DefaultWidth] = 1250, [DefaultHeight] = 2500"));
    }
    const CliRun added = folder.run({"sheets", "add", "Birch", "18"});
    ASSERT_EQ(added.code, 0) << added.err.toStdString();
    // Length 2500 comes from DefaultHeight, width 1250 from DefaultWidth and kerf 4.5 from the
    // shop's Kerf, each printed with one decimal.
    EXPECT_EQ(added.out, "sheet 18.0 Birch: 2500.0 x 1250.0, kerf 4.5\n");
    // What is given still wins.
    const CliRun given = folder.run({"sheets", "add", "Oak", "19", "--length", "2800", "--kerf", "3"});
    ASSERT_EQ(given.code, 0) << given.err.toStdString();
    // The given --length 2800 and --kerf 3 override the defaults, while the width not given still
    // comes from DefaultWidth, 1250.
    EXPECT_EQ(given.out, "sheet 19.0 Oak: 2800.0 x 1250.0, kerf 3.0\n");
    SqlFile db(folder.database());
    // The stored row matches what was printed: HT holds the length, WD the width and KF the kerf.
    EXPECT_EQ(db.value("SELECT [HT] || ' ' || [WD] || ' ' || [KF] FROM [Material] WHERE [Material] = 'Birch'")
                  .toString(),
              "2500.0 1250.0 4.5");
}

TEST(CliStock, WhatTheGridsRefuseIsRefusedAndNothingIsStored) {
    CliDataFolder folder;
    struct Case {
        QStringList args;
        QString err;
    };
    const Case cases[] = {
        {{"sheets", "add", "", "18"}, "A sheet needs a material name."},
        {{"sheets", "add", "  ", "18"}, "A sheet needs a material name."},
        {{"sheets", "add", "Ply", "18", "--cost", "abc"}, "\"abc\" is not an amount for Cost."},
        {{"sheets", "add", "Ply", "18", "--cost", "-5"}, "Cost cannot be negative."},
        {{"sheets", "add", QString(51, 'x'), "18"}, "Material can hold at most 50 characters."},
        {{"edgings", "add", "", "1"}, "An edging needs a code."},
        {{"edgings", "add", "W-1", "1"}, "An edging code cannot contain '-'."},
        {{"edgings", "add", "W", "1", "--cost", "-0.5"}, "Cost cannot be negative."},
        {{"edgings", "add", "W", "1", "--cost", "1.2.3"}, "\"1.2.3\" is not an amount for Cost."},
    };
    SqlFile db(folder.database());
    // The counts are taken before the cases so that the checks after them show every refusal
    // stored nothing.
    const int sheets = db.value("SELECT COUNT(*) FROM [Material]").toInt();
    const int edgings = db.value("SELECT COUNT(*) FROM [Edging]").toInt();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun r = folder.run(c.args);
        EXPECT_EQ(r.code, 2);
        // The whole of standard error must equal the message plus a newline, with no program or
        // command prefix.
        EXPECT_EQ(r.err, c.err + '\n');
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM [Material]").toInt(), sheets);
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM [Edging]").toInt(), edgings);
    // The same values without the mistakes are taken.
    EXPECT_EQ(folder.run({"sheets", "add", "Ply", "18", "--cost", "12.50"}).code, 0);
    EXPECT_EQ(folder.run({"edgings", "add", "W", "1", "--cost", "0.5"}).code, 0);
    // A cost given as 12.50 reads back as 1250, so it is stored in hundredths.
    EXPECT_EQ(db.value("SELECT [Cost] FROM [Material] WHERE [Material] = 'Ply'").toInt(), 1250);
}

} // namespace
