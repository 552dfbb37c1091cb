// The translation dictionary: language-file lines, lookups without regard to letter case, free texts,
// window texts and the collecting mode's template.
#include "core/translation_dict.h"
#include "print_qt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

TranslationDict FromText(const QByteArray& text) {
    TranslationDict dict;
    dict.loadText(text);
    return dict;
}

TEST(TranslationDict, FreeTextsTranslateThroughTheirZEntries) {
    const TranslationDict dict = FromText("\"Z.Waste\"=\"Verschnitt\"\n"
                                          "\"z.SHEET(S)\"=\"Platte(n)\"\r\n"
                                          "\"Z.Empty\"=\"\"\n"
                                          "\"Z.Loop\"=\"Z.Loop\"\n"
                                          "\"Z.Broken\"=\"kaputt\n"
                                          "Z.Bare\"=\"nackt\"\n"
                                          "\"Z.Trailing\"=\"danach\" \n"
                                          "\"Z.Colon\" = \"Doppelpunkt\"\n"
                                          "\n"
                                          "\"Z.Two\\nLines\"=\"Zwei\\nZeilen\"\n"
                                          "\"Z.Back\\\\slash\"=\"Rück\\\\strich\"\n"
                                          "\"Z.Quote \"it\"\"=\"Zitat \"es\"\"\n"
                                          "\"Z.Waste\"=\"second line of a key: not used\"\n");
    // english is passed to Translate, and shown is the result the test expects.
    struct Case {
        const char* english;
        QString shown;
    };
    const Case cases[] = {
        {"Waste", "Verschnitt"},
        {"sheet(s)", "Platte(n)"}, // the key in the file is in other letter case
        {"SHEET(S)", "Platte(n)"},
        {"waste", "Verschnitt"},
        {"Parts", "Parts"},       // no entry
        {"Empty", "Empty"},       // an empty value keeps the text
        {"Loop", "Loop"},         // a value beginning with "Z." keeps the text
        {"Broken", "Broken"},     // no closing quote
        {"Bare", "Bare"},         // no opening quote
        {"Trailing", "Trailing"}, // something after the closing quote
        {"Colon", "Colon"},       // blanks around the separator
        {"Two\nLines", "Zwei\nZeilen"},
        {"Back\\slash", QStringLiteral("Rück\\strich")},
        {"Quote \"it\"", "Zitat \"es\""},
        {"", ""},
    };
    // A text that has no usable entry comes back unchanged. An empty text gives an empty result.
    for (const Case& c : cases)
        EXPECT_EQ(dict.Translate(QString::fromUtf8(c.english)), c.shown) << c.english;
    // Four lines count as malformed: Broken, Bare, Trailing and Colon. The blank line, the empty
    // value, the self-referring value and the repeated key are not counted.
    EXPECT_EQ(dict.malformedLines(), 4);
    // value() takes the full key, including "Z.", and also ignores letter case. It returns nullopt
    // when the key is absent.
    EXPECT_EQ(dict.value("Z.WASTE"), QStringLiteral("Verschnitt"));
    EXPECT_EQ(dict.value("OptimizerForm.Caption"), std::nullopt);
}

// key is nullopt where ParseLine must reject the line. The key ends at the first
// quote-equals-quote sequence, and the value runs to the final quote of the line.
TEST(TranslationDict, LinesOfTheLanguageFileFormat) {
    struct Case {
        const char* line;
        std::optional<QString> key;
        QString value;
    };
    const Case cases[] = {
        {"\"A.B.Caption\"=\"Wert\"", "A.B.Caption", "Wert"},
        {"\"k\"=\"\"", "k", ""},
        {"\"k\"=\"a\"=\"b\"", "k", "a\"=\"b"}, // the first separator ends the key
        {"\"k\"=\"", std::nullopt, ""},        // the separator's quote cannot close the value
        {"\"\"=\"v\"", std::nullopt, ""},      // no key
        {"\"k\"=v\"", std::nullopt, ""},
        {"\"k\"=\"v", std::nullopt, ""},
        {"k\"=\"v\"", std::nullopt, ""},
        {"\"k\"  \"v\"", std::nullopt, ""},
        {"", std::nullopt, ""},
        {"\"", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const std::optional<LanguageEntry> entry = TranslationDict::ParseLine(QString::fromUtf8(c.line));
        ASSERT_EQ(entry.has_value(), c.key.has_value()) << c.line;
        if (!entry) continue;
        EXPECT_EQ(entry->key, *c.key) << c.line;
        EXPECT_EQ(entry->value, c.value) << c.line;
        // No value here is long enough to be cut, so cut stays false for every accepted line.
        EXPECT_FALSE(entry->cut);
    }
}

// Values over 199 UTF-16 units are cut to that limit, and cutValues() counts how many were cut.
// Trace: 198 'e' plus the two-unit character plus 'x' is 201 units. A cut at 199 would split the
// pair, so it falls back to 198. 197 'f' plus the pair is exactly 199, so it is kept whole.
TEST(TranslationDict, AValueIsAtMost199Characters) {
    struct Case {
        QString value;
        QString shown;
        bool cut;
    };
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    const Case cases[] = {
        {QString(198, u'a'), QString(198, u'a'), false},
        {QString(199, u'b'), QString(199, u'b'), false},
        {QString(200, u'c'), QString(199, u'c'), true},
        {QString(250, u'd') + QStringLiteral("END"), QString(199, u'd'), true},
        // The cut never leaves half a character.
        {QString(198, u'e') + smile + QStringLiteral("x"), QString(198, u'e'), true},
        {QString(197, u'f') + smile, QString(197, u'f') + smile, false},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh dictionary, so cutValues() reflects only that one line.
        const TranslationDict dict =
            FromText((QStringLiteral("\"Z.Long\"=\"") + c.value + QStringLiteral("\"\n")).toUtf8());
        EXPECT_EQ(dict.Translate("Long"), c.shown) << c.value.size();
        EXPECT_EQ(dict.cutValues(), c.cut ? 1 : 0) << c.value.size();
    }
}

TEST(TranslationDict, BadBytesAreReplacedAndAByteOrderMarkIsSkipped) {
    // The leading bytes before the first quote are skipped, so the first key still parses. The
    // invalid 0xFF byte becomes U+FFFD instead of rejecting the line, which is why
    // malformedLines() stays 0.
    const TranslationDict dict = FromText("\xEF\xBB\xBF\"Z.Green\"=\"Gr\xFFn\"\n"
                                          "\"Z.Grey\"=\"Grau\"\n");
    EXPECT_EQ(dict.Translate("Green"), QStringLiteral("Gr\uFFFDn"));
    EXPECT_EQ(dict.Translate("Grey"), "Grau");
    EXPECT_EQ(dict.malformedLines(), 0);
}

// load() returns false and fills the error text when the path cannot be read. The previous entries
// are gone even then.
TEST(TranslationDict, AMissingFileLeavesTheDictionaryEmpty) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString file = temp.filePath("de.lang");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("\"Z.Waste\"=\"Verschnitt\"\n");
    out.close();

    TranslationDict dict;
    QString error;
    ASSERT_TRUE(dict.load(file, &error)) << error.toStdString();
    EXPECT_EQ(dict.Translate("Waste"), "Verschnitt");
    // Loading another file forgets the first, also when the other cannot be read.
    for (const QString& unreadable : {temp.filePath("fr.lang"), temp.path()}) {
        // The good file is reloaded first, so each failed load starts from a filled dictionary and
        // really has to clear it.
        ASSERT_TRUE(dict.load(file));
        error.clear();
        EXPECT_FALSE(dict.load(unreadable, &error)) << unreadable.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(dict.isEmpty());
        EXPECT_EQ(dict.Translate("Waste"), "Waste");
    }
}

// replacement(key, current) gives new text only when the key exists (looked up regardless of
// letter case), its value is non-empty and the value differs from the current text.
TEST(TranslationDict, AWindowTextIsReplacedOnlyByAnotherNonEmptyValue) {
    const TranslationDict dict = FromText("\"F.OkBtn.Caption\"=\"&Speichern\"\n"
                                          "\"F.Same.Caption\"=\"Same\"\n"
                                          "\"F.Blank.Caption\"=\"\"\n");
    EXPECT_EQ(dict.replacement("f.okbtn.caption", "&Save"), QStringLiteral("&Speichern"));
    EXPECT_EQ(dict.replacement("F.Same.Caption", "Same"), std::nullopt);
    EXPECT_EQ(dict.replacement("F.Blank.Caption", "Blank text"), std::nullopt);
    EXPECT_EQ(dict.replacement("F.Other.Caption", "Other"), std::nullopt);

    struct Case {
        const char* text;
        const char* name;
        bool translatable;
    };
    // These cases show that texts shorter than two characters are left alone, and so are texts
    // equal to the control name in exact letter case. "okbtn" differs from "OkBtn" only in case
    // and is still translatable. An empty name does not block anything.
    const Case cases[] = {
        {"", "Label1", false},     {"W", "Label1", false},   {"&W", "Label1", true}, {"OK", "OkBtn", true},
        {"OkBtn", "OkBtn", false}, {"okbtn", "OkBtn", true}, {"Width", "", true},    {"Ü", "Label1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranslationDict::IsTranslatable(QString::fromUtf8(c.text), QString::fromUtf8(c.name)),
                  c.translatable)
            << c.text << " / " << c.name;
}

// In collecting mode, Translate and replacement change nothing but record what they see. Five
// distinct free texts (the repeated "Waste" counts once) plus one window key make six template
// lines.
TEST(TranslationDict, CollectingWritesATemplateThatLoadsBackAndTranslatesToItself) {
    TranslationDict dict = FromText("\"Z.Waste\"=\"Verschnitt\"\n\"F.OkBtn.Caption\"=\"&Speichern\"\n");
    dict.setCollecting(true);
    // The third text holds a real backslash followed by n, which has to be escaped so it does not
    // load back as a line break. The fourth contains the quote-equals-quote separator itself, yet
    // it still loads back as a single key.
    const QString texts[] = {"Waste",        "Two\nLines", "Back\\slash \\n", "Quote \"it\"=\"x\"",
                             "Umlaut äöü ß", "Waste"};
    for (const QString& text : texts)
        EXPECT_EQ(dict.Translate(text), text) << "collecting changes nothing";
    EXPECT_EQ(dict.replacement("F.OkBtn.Caption", "&Save"), std::nullopt);
    EXPECT_EQ(dict.replacement("f.okbtn.CAPTION", "&Later"), std::nullopt); // the first text of a key counts

    const QStringList lines = dict.templateLines();
    EXPECT_EQ(lines.size(), 6) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.first(), "\"F.OkBtn.Caption\"=\"&Save\"");
    EXPECT_TRUE(lines.contains("\"Z.Two\\nLines\"=\"Two\\nLines\""));

    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString file = temp.filePath("template.lang");
    QString error;
    ASSERT_TRUE(dict.writeTemplate(file, &error)) << error.toStdString();
    TranslationDict back;
    ASSERT_TRUE(back.load(file, &error)) << error.toStdString();
    // The written template must parse without malformed lines. Each free text must map to itself,
    // so the file can be used directly as a starting translation.
    EXPECT_EQ(back.malformedLines(), 0);
    EXPECT_EQ(back.size(), 6);
    for (const QString& text : texts)
        EXPECT_EQ(back.value("Z." + text), text) << text.toStdString();
    EXPECT_EQ(back.value("F.OkBtn.Caption"), QStringLiteral("&Save"));

    // Collecting again starts an empty record.
    dict.setCollecting(true);
    EXPECT_TRUE(dict.templateLines().isEmpty());
    dict.setCollecting(false);
    EXPECT_EQ(dict.Translate("Waste"), "Verschnitt");
}

} // namespace
