// The table of runtime texts: every text of the program's text tables (the `namespace ..._text` blocks of
// the headers in src/) is in it, so collecting mode writes it and a language file can translate it.
#include "session/runtime_texts.h"

#include "core/translation_dict.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The string literals of a block of declarations: adjacent literals make one text, the items of a braced
// list one text each; comments are skipped.
QStringList BlockTexts(const QString& block) {
    QStringList texts;
    QString current;
    bool inLiteral = false;
    bool pending = false; // current holds a text not yet ended
    int braces = 0;
    const auto end = [&] {
        if (pending) texts << current;
        current.clear();
        pending = false;
    };
    for (qsizetype i = 0; i < block.size(); ++i) {
        const QChar c = block[i];
        if (inLiteral) {
            if (c == u'\\' && i + 1 < block.size()) {
                const QChar next = block[++i];
                current += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next;
            } else if (c == u'"') {
                inLiteral = false;
            } else {
                current += c;
            }
            continue;
        }
        if (c == u'/' && i + 1 < block.size() && block[i + 1] == u'/') {
            i = block.indexOf(u'\n', i);
            if (i < 0) break;
        } else if (c == u'"') {
            inLiteral = true;
            pending = true;
        } else if (c == u'{') {
            ++braces;
        } else if (c == u'}') {
            end();
            --braces;
        } else if (c == u';' || (c == u',' && braces > 0)) {
            end();
        }
    }
    end();
    return texts;
}

// Every text of every `namespace *_text { ... }` block in the headers below folder.
QMap<QString, QString> TextTables(const QString& folder) {
    QMap<QString, QString> texts; // text -> where
    static const QRegularExpression block(QStringLiteral(R"(namespace (\w+_text) \{(.*?)\n\} // namespace)"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QDirIterator files(folder, {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString source = QString::fromUtf8(file.readAll());
        for (auto m = block.globalMatch(source); m.hasNext();) {
            const QRegularExpressionMatch match = m.next();
            for (const QString& text : BlockTexts(match.captured(2)))
                texts.insert(text, match.captured(1) + QStringLiteral(" in ") + path);
        }
    }
    return texts;
}

TEST(RuntimeTexts, EveryTextOfTheTextTablesIsInTheTable) {
    QSet<QString> table;
    for (const char* text : RuntimeTexts())
        table.insert(QString::fromUtf8(text));
    const QMap<QString, QString> tables = TextTables(QStringLiteral(VORANTA_SOURCE_DIR "/src"));
    // The reader of the headers found the tables (a changed layout would make this test empty).
    for (const char* known : {"main_text", "job_text", "import_text", "units_text", "statistics_text",
                              "session_text", "prompt_text"})
        EXPECT_TRUE(std::any_of(tables.begin(), tables.end(), [&](const QString& where) {
            return where.startsWith(QLatin1String(known));
        })) << known;
    EXPECT_TRUE(tables.contains("Col %1 - %2"));
    EXPECT_TRUE(
        tables.contains("The ID you entered is the Current Project.\nPlease choose a different Project."));
    EXPECT_TRUE(tables.contains("Inches"));
    EXPECT_TRUE(tables.contains("CSV files (*.csv);;Text files (*.txt);;All files (*)"));
    EXPECT_TRUE(tables.contains("<b>Voranta</b><br>Panel-cutting optimizer<br>Version %1<br><br>"
                                "Database: %2<br>Data folder: %3"));
    for (auto it = tables.begin(); it != tables.end(); ++it)
        EXPECT_TRUE(table.contains(it.key()))
            << "\"" << it.key().toStdString() << "\" (" << it.value().toStdString()
            << ") is missing from RuntimeTexts()";
}

TEST(RuntimeTexts, EveryTextFitsALanguageFileValue) {
    for (const char* text : RuntimeTexts()) {
        const QString english = QString::fromUtf8(text);
        EXPECT_GT(english.size(), 0);
        // Its line in a template reads back whole.
        const std::optional<LanguageEntry> entry =
            TranslationDict::ParseLine(TranslationDict::EntryLine("Z." + english, english));
        ASSERT_TRUE(entry.has_value()) << text;
        EXPECT_EQ(entry->value, english) << text;
        EXPECT_FALSE(entry->cut) << text;
    }
}

} // namespace
