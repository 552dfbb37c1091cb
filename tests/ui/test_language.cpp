// The program in another language: the German file names only texts the program has and covers the main
// window and every runtime text; the window shows the Language setting's language at start-up and when the
// setting changes, and the session's messages follow it.
#include "data_test_support.h"

#include "ui/main_window.h"
#include "ui/statistics_panel.h"
#include "ui/strategy_panel.h"
#include "ui/translate_forms.h"
#include "ui/voranta_app.h"

#include "core/prompter.h"
#include "core/translation_dict.h"
#include "optimizer/statistics.h"
#include "session/app_startup.h"
#include "session/main_commands.h"
#include "session/optimize_commands.h"
#include "session/runtime_texts.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QTabWidget>

namespace {

const QString kGermanFile = QStringLiteral(VORANTA_TRANSLATIONS "/de.lang");

class LanguageTest : public DataFolderTest {
protected:
    QString kitchenFile() const {
        const QString file = QDir(tempPath()).filePath("kitchen.csv");
        if (!QFileInfo::exists(file))
            EXPECT_TRUE(QFile::copy(QStringLiteral(VORANTA_EXAMPLES "/kitchen_part_list_2.csv"), file));
        return file;
    }
    // The keys of a language file, folded, each with its line.
    static QMap<QString, LanguageEntry> Entries(const QString& path, QStringList* malformed = nullptr) {
        QMap<QString, LanguageEntry> entries;
        const QStringList lines = QString::fromUtf8(ReadFile(path)).split(u'\n');
        for (const QString& line : lines) {
            if (line.trimmed().isEmpty()) continue;
            const std::optional<LanguageEntry> entry = TranslationDict::ParseLine(line);
            if (!entry) {
                if (malformed) *malformed << line;
                continue;
            }
            entries.insert(entry->key.toCaseFolded(), *entry);
        }
        return entries;
    }
    // Every text the program has, as collecting mode writes them.
    QMap<QString, LanguageEntry> ProgramTexts() {
        const QString file = QDir(tempPath()).filePath("template.lang");
        VorantaApp app(ParseLaunchArguments({"--collect-texts", file}), &prompter);
        EXPECT_EQ(app.start(), std::optional<int>(kExitOk));
        QStringList malformed;
        const QMap<QString, LanguageEntry> texts = Entries(file, &malformed);
        EXPECT_TRUE(malformed.isEmpty()) << malformed.join('\n').toStdString();
        return texts;
    }

    // The keys that do two things in the window: an action's shortcut that is also another's, or the Alt
    // and letter of a menu's title (a translation brings other letters).
    static QStringList KeysTakenTwice(MainWindow& window) {
        QMap<QString, int> uses;
        for (const QAction* action : window.findChildren<QAction*>())
            for (const QKeySequence& key : action->shortcuts())
                ++uses[key.toString()];
        for (const QAction* menu : window.menuBar()->actions())
            if (const QKeySequence key = QKeySequence::mnemonic(menu->text()); !key.isEmpty())
                ++uses[key.toString()];
        QStringList twice;
        for (auto it = uses.begin(); it != uses.end(); ++it)
            if (it.value() > 1) twice << it.key();
        return twice;
    }

    ScriptedPrompter prompter;
};

TEST_F(LanguageTest, TheGermanFileNamesOnlyTextsTheProgramHas) {
    const QMap<QString, LanguageEntry> program = ProgramTexts();
    ASSERT_TRUE(program.contains("optimizerform.batch.caption"));
    for (const char* text : RuntimeTexts())
        EXPECT_TRUE(program.contains(("Z." + QString::fromUtf8(text)).toCaseFolded())) << text;

    QStringList malformed;
    const QMap<QString, LanguageEntry> german = Entries(kGermanFile, &malformed);
    EXPECT_TRUE(malformed.isEmpty()) << "lines that never match:\n" << malformed.join('\n').toStdString();
    EXPECT_GT(german.size(), 100);
    for (const LanguageEntry& entry : german) {
        EXPECT_TRUE(program.contains(entry.key.toCaseFolded()))
            << entry.key.toStdString() << " names no text of the program";
        EXPECT_FALSE(entry.value.isEmpty()) << entry.key.toStdString();
        EXPECT_FALSE(entry.cut) << entry.key.toStdString() << " is cut at "
                                << TranslationDict::kMaxValueLength << " characters";
    }
    // Every text of the main window and every message has its German.
    for (const LanguageEntry& text : program) {
        const QString key = text.key.toCaseFolded();
        if (key.startsWith("optimizerform.") || key.startsWith("z."))
            EXPECT_TRUE(german.contains(key))
                << "no German for " << text.key.toStdString() << " = \"" << text.value.toStdString() << "\"";
    }
}

TEST_F(LanguageTest, TheWindowShowsTheLanguageOfTheSettingAndFollowsItsChanges) {
    TranslationDict german;
    ASSERT_TRUE(german.load(kGermanFile));
    const auto de = [&](const char* key) {
        const std::optional<QString> value = german.value(QString::fromLatin1(key));
        EXPECT_TRUE(value.has_value()) << key;
        return value.value_or(QString());
    };
    // The shop's own copy in the data folder.
    ASSERT_TRUE(QDir().mkpath(path("translations")));
    ASSERT_TRUE(QFile::copy(kGermanFile, path("translations/de.lang")));

    auto app = std::make_unique<VorantaApp>(ParseLaunchArguments({kitchenFile()}), &prompter);
    ASSERT_FALSE(app->start().has_value());
    MainWindow* window = app->window();
    EXPECT_EQ(window->action("batch")->text(), "B&Atch");
    EXPECT_EQ(app->language(), "en");
    EXPECT_EQ(KeysTakenTwice(*window).join(", "), QString());
    // Results, so the statistics show their words.
    app->optimizer()->Batch();
    ASSERT_TRUE(app->optimizer()->waitForFinished());

    // The options change the setting: the open window follows at once.
    app->startup().data().setSetting<"Language">(QStringLiteral("de"));
    EXPECT_EQ(app->language(), "de");
    auto* pages = qobject_cast<QTabWidget*>(window->centralWidget());
    ASSERT_NE(pages, nullptr);
    StatisticsPanel* statistics = window->statistics();
    const auto checkGerman = [&] {
        EXPECT_EQ(window->action("batch")->text(), de("OptimizerForm.batch.Caption"));
        EXPECT_EQ(window->action("batch")->statusTip(), de("OptimizerForm.batch.Hint"));
        EXPECT_EQ(pages->tabText(pages->indexOf(window->page("layout"))),
                  de("OptimizerForm.LayoutPage.Caption"));
        EXPECT_EQ(pages->tabText(pages->indexOf(window->page("parts"))),
                  de("OptimizerForm.PartsPage.Caption"));
        EXPECT_EQ(window->findChild<QLabel*>("WasteTitle")->text(), de("OptimizerForm.WasteTitle.Caption"));
        EXPECT_EQ(window->strategyPanel()->fitRule()->itemText(2), de("OptimizerForm.cbLevel1:2.Caption"));
        // Texts the program makes with the translation.
        EXPECT_EQ(statistics->batchHeading()->text(), de("Z.Batch Summary"));
        EXPECT_TRUE(statistics->currentLabels()[1]->text().endsWith(de("Z.sheet(s)")))
            << statistics->currentLabels()[1]->text().toStdString();
        EXPECT_EQ(UiText(main_text::kCancelledHint),
                  de("Z.Optimization cancelled; the last results are kept"));
        EXPECT_EQ(KeysTakenTwice(*window).join(", "), QString());
    };
    checkGerman();

    // Back to English: every text is the English again.
    app->startup().data().setSetting<"Language">(QStringLiteral("en"));
    EXPECT_EQ(window->action("batch")->text(), "B&Atch");
    EXPECT_EQ(pages->tabText(pages->indexOf(window->page("layout"))), "Layout");
    EXPECT_EQ(pages->tabText(pages->indexOf(window->page("parts"))), "Parts");
    EXPECT_EQ(statistics->batchHeading()->text(), "Batch Summary");
    EXPECT_TRUE(statistics->currentLabels()[1]->text().endsWith("sheet(s)"))
        << statistics->currentLabels()[1]->text().toStdString();

    // Kept in the settings, the language is there from the start, in the session's questions too.
    app->startup().data().setSetting<"Language">(QStringLiteral("de"));
    app.reset();
    prompter.asked.clear();
    app = std::make_unique<VorantaApp>(ParseLaunchArguments({kitchenFile()}), &prompter);
    ASSERT_FALSE(app->start().has_value());
    window = app->window();
    app->optimizer()->Batch();
    ASSERT_TRUE(app->optimizer()->waitForFinished());
    pages = qobject_cast<QTabWidget*>(window->centralWidget());
    statistics = window->statistics();
    checkGerman();
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Confirm),
              QStringList{de("Z.Job") + " kitchen " +
                          de("Z.already exists. Do you want to continue with the import?")});
}

} // namespace
