// Where the language files are found: the data folder first, then the installed share folder, then the
// build tree next to the program; a language name from the database never leaves those folders.
#include "session/language_files.h"

#include "data/data_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(LanguageFiles, TheSettingNamesALanguageOrNone) {
    struct Case {
        const char* setting;
        const char* name;
    };
    const Case cases[] = {
        {"de", "de"},           {"", "en"},          {"  ", "en"},  {" de ", "de"},     {"pt-BR", "pt-BR"},
        {"Deutsch", "Deutsch"}, {"de_CH", "de_CH"},  {"../de", ""}, {"de/../../x", ""}, {"..", ""},
        {"de.lang", ""},        {"/etc/passwd", ""}, {"de\\x", ""}, {"de\nx", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageName(QString::fromUtf8(c.setting)), QString::fromUtf8(c.name)) << c.setting;
    EXPECT_TRUE(LanguageFileCandidates("/data", "../de", "/usr/bin").isEmpty());
}

TEST(LanguageFiles, TheDataFolderComesFirstThenTheInstalledFilesThenTheBuildTree) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QDir root(temp.path());
    const QString data = root.filePath("Tessaly32");
    const QString program = root.filePath("prefix/bin");
    const QStringList expected = {data + "/translations/de.lang",
                                  root.filePath("prefix/share/voranta/translations/de.lang"),
                                  program + "/translations/de.lang"};
    EXPECT_EQ(LanguageFileCandidates(data, "de", program), expected);

    const auto write = [](const QString& path, const QByteArray& value) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\"Z.Waste\"=\"" + value + "\"\n");
    };
    for (int i = 0; i < 3; ++i)
        write(expected[i], "from " + QByteArray::number(i));
    TranslationDict dict;
    QString error;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(LoadLanguage(dict, DataFolder(data), "de", program, &error), expected[i]);
        EXPECT_EQ(dict.Translate("Waste"), "from " + QString::number(i));
        ASSERT_TRUE(QFile::remove(expected[i]));
    }
    // No file anywhere: English, and nothing to tell.
    error.clear();
    EXPECT_EQ(LoadLanguage(dict, DataFolder(data), "de", program, &error), QString());
    EXPECT_TRUE(dict.isEmpty());
    EXPECT_TRUE(error.isEmpty());
    // A name that would leave the folders is refused without reading anything.
    write(root.filePath("evil.lang"), "evil");
    EXPECT_EQ(LoadLanguage(dict, DataFolder(data), "../../evil", program, &error), QString());
    EXPECT_TRUE(dict.isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
