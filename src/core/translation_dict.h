#pragma once
// The translation dictionary: a language file of "key"="value" lines looked up by key without regard to
// letter case, the translation of single English texts, and the collecting mode that records every
// translatable text instead and writes them as the template of a language file.

#include "core/units.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>

// One line of a language file.
struct LanguageEntry {
    QString key;
    QString value;
    bool cut = false; // the value in the file was longer than TranslationDict::kMaxValueLength
};

class TranslationDict {
public:
    // The longest value an entry gives; the rest of a longer value in the file is cut off.
    static constexpr int kMaxValueLength = 199;

    // Reads the language file at path; its entries replace the ones held. A file that is missing or cannot
    // be read leaves the dictionary empty (every text stays English): false, with error when given.
    bool load(const QString& path, QString* error = nullptr);
    // The entries of a language file's bytes: UTF-8 (a byte-order mark is skipped, bad bytes become
    // U+FFFD), one entry per line, LF or CR LF.
    void loadText(QByteArrayView bytes);
    void clear();

    int size() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    // Lines of the last load that are no entry (blank lines aside); they never match.
    int malformedLines() const { return m_malformed; }
    // Entries of the last load whose value was longer than kMaxValueLength and was cut.
    int cutValues() const { return m_cut; }

    // The value of a key, letter case ignored; the first line of a key counts.
    std::optional<QString> value(const QString& key) const;

    // A free text: the value of "Z." followed by the text, or the text itself when there is no entry, the
    // value is empty or begins with "Z.". While collecting, records that entry and returns the text.
    QString Translate(const QString& english) const;
    // Translate as a function; the dictionary must outlive it.
    Translator translator() const;

    // A window's text under its key: the value to show instead, or none when the text stays (no entry, an
    // empty value or the text itself). While collecting, records the entry and returns none.
    std::optional<QString> replacement(const QString& key, const QString& current) const;
    // Whether a component's text takes part at all: longer than one character and not the component's name.
    static bool IsTranslatable(const QString& text, const QString& componentName);

    // Collecting mode: nothing is translated, every text asked for is recorded with its English as value.
    // Turning it on forgets what was recorded before.
    void setCollecting(bool collecting);
    bool collecting() const { return m_collecting; }
    // The recorded entries as language-file lines, sorted by key without regard to letter case; the first
    // text recorded under a key counts.
    QStringList templateLines() const;
    // Writes templateLines() as a UTF-8 language file, replacing the file in one step.
    bool writeTemplate(const QString& path, QString* error = nullptr) const;

    // One entry as a line of a language file: "key"="value", with line breaks written \n and \r, quotes \"
    // and backslashes \\ (read back the same way; other backslashes are read as they are).
    static QString EntryLine(const QString& key, const QString& value);
    // A line of a language file as key and value (the value cut to kMaxValueLength characters as written);
    // none for a line of another form.
    static std::optional<LanguageEntry> ParseLine(QStringView line);

private:
    void record(const QString& key, const QString& english) const;

    QHash<QString, QString> m_entries; // by case-folded key
    int m_malformed = 0;
    int m_cut = 0;
    bool m_collecting = false;
    // Recording is no change of what the dictionary translates, so it happens in const lookups too.
    mutable std::map<QString, std::pair<QString, QString>> m_recorded; // folded key -> key, English
};
