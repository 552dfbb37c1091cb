// config.ini: the reading rules (missing file, missing keys, garbage) and the three writers.
#include "data_test_support.h"

#include "data/ini_file.h"
#include "data/setup_config.h"

// Prints every field, so a failed comparison of two configs shows where they differ.
void PrintTo(const SetupConfig& c, std::ostream* out) {
    *out << "{exists " << c.fileExists << ", " << c.databaseName.toStdString() << ", list " << c.listDbNames
         << ", sum " << c.sumReadOnly << ", debug " << c.debug << ", " << c.top << "/" << c.left << "/"
         << c.width << "x" << c.height << ", " << c.camProgram.toStdString() << ", twice " << c.dxfTwice
         << ", count " << c.dxfCount << ", brantel " << c.brantel << "}";
}

namespace {

// The values of the table of keys, for a file that holds none of them.
SetupConfig TableDefaults() {
    // Fields not set here keep the zero or false values of SetupConfig().
    SetupConfig c;
    // fileExists is true because these defaults apply only when the file exists.
    c.fileExists = true;
    c.databaseName = "voranta.db";
    c.sumReadOnly = true;
    c.width = 230;
    c.height = 700;
    c.camProgram = "C:\\Program Files\\VCarve Pro 12.5\\x64\\VCarvePro.exe";
    c.dxfCount = true;
    return c;
}

class ConfigTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // The folder must exist before a test can write config.ini.
        makeFolder();
    }
    SetupConfig read() {
        SetupConfig config;
        QString error;
        // Every read in these tests must succeed; a failure is reported here.
        EXPECT_TRUE(ReadSetupConfig(folder().configPath(), config, &error)) << error.toStdString();
        return config;
    }
};

TEST_F(ConfigTest, MissingFileReadsEveryValueEmptyZeroOrFalse) {
    // A missing file does not take the table defaults: width is 0, not 230.
    EXPECT_EQ(read(), SetupConfig());
    EXPECT_FALSE(SetupConfig().fileExists || SetupConfig().sumReadOnly || SetupConfig().dxfCount);
    EXPECT_EQ(SetupConfig().width, 0);
}

TEST_F(ConfigTest, KeysMissingFromAnExistingFileTakeTheirDefaults) {
    WriteFile(folder().configPath(), "[Setup]\nTop=12\n");
    SetupConfig expected = TableDefaults();
    expected.top = 12;
    EXPECT_EQ(read(), expected);
}

TEST_F(ConfigTest, ValuesAsWindowsProfileFilesHoldThem) {
    struct Case {
        QByteArray file;
        const char* what;
        std::function<bool(const SetupConfig&)> check;
    };
    // Each case checks one reading rule. Garbage or overflowing numbers fall back to the table
    // defaults, such as width 230, not to 0.
    const Case cases[] = {
        {QByteArrayLiteral("[Setup]\nDatabaseName=Voranta_Shop.DB\n"), "name lower-cased",
         [](const SetupConfig& c) { return c.databaseName == "voranta_shop.db"; }},
        {QByteArrayLiteral("[setup]\r\nlistdbnames = 1 \r\n"),
         "section and key without regard to case, CR LF, blanks",
         [](const SetupConfig& c) { return c.listDbNames; }},
        {QByteArrayLiteral("\xEF\xBB\xBF[Setup]\nDebug=0x2\n"), "byte-order mark, hexadecimal",
         [](const SetupConfig& c) { return c.debug == 2; }},
        {QByteArrayLiteral("[Setup]\nTop=-5\nLeft=+7\n"), "signed numbers",
         [](const SetupConfig& c) { return c.top == -5 && c.left == 7; }},
        {QByteArrayLiteral("[Setup]\nWidth=abc\nHeight=99999999999\n"),
         "garbage and overflow take the default",
         [](const SetupConfig& c) { return c.width == 230 && c.height == 700; }},
        {QByteArrayLiteral("[Setup]\nDxfCount=maybe\nDxfTwice=true\n"), "booleans",
         [](const SetupConfig& c) { return c.dxfCount && c.dxfTwice; }},
        {QByteArrayLiteral("[Other]\nTop=9\n[Setup]\nLeft=3\n"), "other sections are not read",
         [](const SetupConfig& c) { return c.top == 0 && c.left == 3; }},
        {QByteArrayLiteral("[Setup]\nTop=1\n[Setup]\nTop=2\n"), "the first section of the name counts",
         [](const SetupConfig& c) { return c.top == 1; }},
        {QByteArrayLiteral("[Setup]\nCamProgram=\"/opt/cam/run\"\n; Top=4\n# Left=4\n"),
         "quotes stripped, comments skipped",
         [](const SetupConfig& c) { return c.camProgram == "/opt/cam/run" && c.top == 0 && c.left == 0; }},
        {QByteArrayLiteral("garbage\n[Setup\n=\n==\n[Setup]\nno equals sign\nBrantel=1\n\x01\x02\xFF\xFE\n"),
         "garbage lines are ignored", [](const SetupConfig& c) { return c.brantel && c.width == 230; }},
        {QByteArrayLiteral("\xFF\xFE[\0S\0e\0t\0u\0p\0]\0\n\0T\0o\0p\0=\0\x33\0\n\0"), "UTF-16",
         [](const SetupConfig& c) { return c.top == 3; }},
    };
    for (const Case& test : cases) {
        // Each case overwrites the file, so no value carries over from an earlier case.
        WriteFile(folder().configPath(), test.file);
        EXPECT_TRUE(test.check(read())) << test.what;
    }
}

TEST_F(ConfigTest, ArbitraryBytesNeverFailTheRead) {
    QByteArray bytes;
    // The pattern is computed, so the same bytes are used on every run.
    for (int i = 0; i < 4096; ++i)
        bytes += char((i * 7919 + i / 13) & 0xFF);
    // The section header makes the bytes be parsed as lines of [Setup].
    WriteFile(folder().configPath(), "[Setup]\n" + bytes);
    const SetupConfig c = read();
    // The read must succeed, as read() expects; nothing is asked of the parsed values.
    EXPECT_TRUE(c.fileExists);
}

TEST_F(ConfigTest, WritersChangeOnlyTheirKeysAndKeepTheRestOfTheFile) {
    // The file has CR LF line ends, a comment, a key no writer knows and another section, and all
    // of these must survive.
    const QByteArray original =
        "; shop settings\r\n[Setup]\r\nDatabaseName=voranta_shop.db\r\nTop=1\r\nCustom=keep me\r\n"
        "\r\n[Printer]\r\nName=Laser\r\n";
    WriteFile(folder().configPath(), original);
    SetupConfig c = read();
    // The comma operator runs all four assignments as one statement.
    c.top = 40, c.left = 50, c.width = 800, c.height = 600;
    c.camProgram = "/usr/bin/cam";
    c.listDbNames = c.dxfTwice = true;
    c.dxfCount = false;
    c.brantel = true; // not one of the keys of either writer
    QString error;
    // Both writers run on the same file, so the second must keep the first one's keys.
    ASSERT_TRUE(SaveWindowPlacement(folder(), c, &error)) << error.toStdString();
    ASSERT_TRUE(SaveMachineSettings(folder(), c, &error)) << error.toStdString();

    const QByteArray written = ReadFile(folder().configPath());
    // DatabaseName is untouched, Top is replaced where it was, and the CR LF line ends stay.
    EXPECT_TRUE(
        written.startsWith("; shop settings\r\n[Setup]\r\nDatabaseName=voranta_shop.db\r\nTop=40\r\n"))
        << written.constData();
    EXPECT_TRUE(written.contains("Custom=keep me\r\n"));
    EXPECT_TRUE(written.contains("[Printer]\r\nName=Laser\r\n"));
    EXPECT_FALSE(written.contains("Brantel"));
    SetupConfig expected = c;
    // Brantel was never written, so the read gives back the file's value, false.
    expected.brantel = false;
    EXPECT_EQ(read(), expected);

    ASSERT_TRUE(SaveDatabaseName(folder(), "voranta_b.db", &error));
    EXPECT_EQ(read().databaseName, "voranta_b.db");
    // Saving the database name leaves the placement keys as they were.
    EXPECT_EQ(read().top, 40);
}

TEST_F(ConfigTest, AWriterCreatesAMissingFileWithItsKeysOnly) {
    SetupConfig c;
    c.top = 5;
    QString error;
    ASSERT_TRUE(SaveWindowPlacement(folder(), c, &error));
    // A new file holds only this writer's four keys, with LF line ends and zeros for the values
    // not set.
    EXPECT_EQ(ReadFile(folder().configPath()), "[Setup]\nTop=5\nLeft=0\nWidth=0\nHeight=0\n");
}

TEST_F(ConfigTest, ALineBreakInAValueCannotAddAKey) {
    SetupConfig c;
    c.camProgram = "cam\nDebug=1";
    QString error;
    ASSERT_TRUE(SaveMachineSettings(folder(), c, &error));
    // However the writer stores the line break, reading the file back must find no Debug key.
    EXPECT_EQ(read().debug, 0);
}

TEST_F(ConfigTest, DefaultFileHoldsEveryDefaultAndNeverReplacesAFile) {
    QString error;
    ASSERT_TRUE(WriteDefaultSetupConfig(folder(), &error));
    EXPECT_EQ(DefaultSetupConfig(), TableDefaults());
    // The default file reads back as exactly the table defaults.
    EXPECT_EQ(read(), TableDefaults());
    // Keys whose value is 0 are written out too.
    EXPECT_TRUE(ReadFile(folder().configPath()).contains("Brantel=0"));

    WriteFile(folder().configPath(), "[Setup]\nTop=3\n");
    ASSERT_TRUE(WriteDefaultSetupConfig(folder(), &error));
    // An existing file is left byte for byte, and the call still reports success.
    EXPECT_EQ(ReadFile(folder().configPath()), "[Setup]\nTop=3\n");
}

TEST_F(ConfigTest, AnUnreadableFileIsReportedAndNeverReplaced) {
    WriteFile(folder().configPath(), "[Setup]\nTop=3\n");
    // With only the owner-write bit, the unprivileged user cannot read the file.
    QFile::setPermissions(folder().configPath(), QFile::WriteOwner);
    // The user must be able to reach both the temporary folder and the data folder.
    OpenToOthers(tempPath());
    OpenToOthers(folder().path());
    // Since others may write the folder, a save could replace the file; a refused save therefore
    // comes from the failed read, not from the folder's rights.
    QFile::setPermissions(folder().path(), QFile::Permissions(0x7777)); // others may write the folder
    {
        Unprivileged user;
        SetupConfig c;
        QString error;
        EXPECT_FALSE(ReadSetupConfig(folder().configPath(), c, &error));
        EXPECT_TRUE(error.contains("config.ini")) << error.toStdString();
        // A writer must not replace a file it could not read.
        EXPECT_FALSE(SaveWindowPlacement(folder(), c, &error));
    }
    // Owner read is restored so the contents can be checked.
    QFile::setPermissions(folder().configPath(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(ReadFile(folder().configPath()), "[Setup]\nTop=3\n");
}

TEST(IniFile, AddsMissingKeysToTheirSectionAndMissingSectionsAtTheEnd) {
    // The blank line before [B] belongs to section A.
    IniFile ini = IniFile::parse("[A]\nx=1\n\n[B]\ny=2\n");
    // "a" finds [A] regardless of case, and the new key is placed after x but before the blank
    // line.
    ini.setValue("a", "z", "3");
    ini.setValue("C", "w", "4");
    // "Y" updates the existing y, keeping its spelling.
    ini.setValue("B", "Y", "5");
    // The new section C goes at the end, after a blank line.
    EXPECT_EQ(ini.serialize(), "[A]\nx=1\nz=3\n\n[B]\ny=5\n\n[C]\nw=4\n");
}

} // namespace

TEST(IniFile, RepeatedByteOrderMarksReadAsOne) {
    // Found by fuzzing: the second mark hid the first section until the file was written back.
    IniFile ini = IniFile::parse("\xEF\xBB\xBF\xEF\xBB\xBF[Setup]\nDatabaseName=shop\n[Setup]\nDebug=1\n");
    // Two marks read as one, so the first section is still found.
    EXPECT_EQ(ini.value("Setup", "DatabaseName"), QString("shop"));
    ini.setValue("Setup", "DatabaseName", "other");
    // After writing back and parsing again, the changed value is still read from the first
    // section.
    EXPECT_EQ(IniFile::parse(ini.serialize()).value("Setup", "DatabaseName"), QString("other"));
}
