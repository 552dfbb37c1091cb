// The translation dictionary and its language files.
#include "core/translation_dict.h"

#include "core/file_read.h"

#include <QSaveFile>

namespace {

// Free texts are stored under this prefix followed by the English text, and Translate ignores any
// value that itself begins with it, showing the English text instead.
const QLatin1String kFreeTextPrefix("Z.");
// This is the three characters quote, equals, quote; ParseLine ends the key at the first
// occurrence after the opening quote.
const QLatin1String kSeparator("\"=\"");

// The escapes of a language file: \n, \r, \" and \\; a backslash before anything else is itself.
QString Unescape(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash that is the last character has nothing after it to pair with, so it is kept
        // as it is.
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == u'n' || next == u'r' || next == u'\\' || next == u'"') {
                // Each pair is consumed whole, so the written text \\n reads back as a backslash
                // followed by n, not as a line break.
                out += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Every backslash is doubled, so Unescape restores each text exactly; for example C:\new is
// written C:\\new and never reads back as a line break.
QString Escape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\')
            out += QLatin1String("\\\\");
        else if (c == u'\n')
            out += QLatin1String("\\n");
        else if (c == u'\r')
            out += QLatin1String("\\r");
        else if (c == u'"')
            out += QLatin1String("\\\"");
        else
            out += c;
    }
    return out;
}

// Both the stored keys and every lookup pass through this, so Save and SAVE find the same entry.
QString Folded(const QString& key) {
    return key.toCaseFolded();
}

} // namespace

std::optional<LanguageEntry> TranslationDict::ParseLine(QStringView line) {
    // "key"="value": a quote, a key of at least one character, the separator, the value, a closing quote.
    if (line.size() < 6 || line.front() != u'"' || line.back() != u'"') return std::nullopt;
    const qsizetype separator = line.indexOf(kSeparator, 1);
    // A separator at index 1 would mean the key is empty.
    if (separator < 2) return std::nullopt;
    const qsizetype valueStart = separator + kSeparator.size();
    // For "ab"=" the separator starts at 3 and the value would start at 6, past the last index 5,
    // so the line is rejected.
    if (valueStart > line.size() - 1) return std::nullopt; // the separator's quote is the closing one
    LanguageEntry entry;
    entry.key = Unescape(line.sliced(1, separator - 1));
    QStringView value = line.sliced(valueStart, line.size() - 1 - valueStart);
    // The length limit is checked before unescaping, so it counts the characters as they are
    // written in the file.
    if (value.size() > kMaxValueLength) {
        value = value.first(kMaxValueLength);
        // Never half a character.
        if (value.back().isHighSurrogate()) value.chop(1);
        entry.cut = true;
    }
    entry.value = Unescape(value);
    return entry;
}

QString TranslationDict::EntryLine(const QString& key, const QString& value) {
    return u'"' + Escape(key) + kSeparator + Escape(value) + u'"';
}

void TranslationDict::clear() {
    m_entries.clear();
    m_malformed = 0;
    m_cut = 0;
}

void TranslationDict::loadText(QByteArrayView bytes) {
    // The entry table and both counters start from zero, so the counts describe only this text.
    clear();
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        // Whitespace-only lines are skipped without being counted as malformed.
        if (line.trimmed().isEmpty()) continue;
        const std::optional<LanguageEntry> entry = ParseLine(line);
        if (!entry) {
            ++m_malformed;
            continue;
        }
        // A cut value is counted even when a later duplicate key is dropped.
        if (entry->cut) ++m_cut;
        const QString key = Folded(entry->key);
        // The first line with a key wins; later lines with the same folded key are ignored.
        if (!m_entries.contains(key)) m_entries.insert(key, entry->value);
    }
}

bool TranslationDict::load(const QString& path, QString* error) {
    // The dictionary is cleared before the file is opened, so a failed load leaves it empty.
    clear();
    QFile file(path);
    if (!OpenToRead(file, error)) return false;
    const QByteArray bytes = file.readAll();
    // This also catches an error that happens partway through readAll.
    if (file.error() != QFileDevice::NoError) {
        if (error) *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    loadText(bytes);
    return true;
}

std::optional<QString> TranslationDict::value(const QString& key) const {
    const auto found = m_entries.constFind(Folded(key));
    if (found == m_entries.constEnd()) return std::nullopt;
    return *found;
}

QString TranslationDict::Translate(const QString& english) const {
    // An empty text is neither looked up nor recorded.
    if (english.isEmpty()) return english;
    const QString key = kFreeTextPrefix + english;
    if (m_collecting) {
        record(key, english);
        return english;
    }
    const std::optional<QString> found = value(key);
    if (!found || found->isEmpty() || found->startsWith(kFreeTextPrefix)) return english;
    return *found;
}

Translator TranslationDict::translator() const {
    // The lambda captures this and holds no copy of the entries.
    return [this](const QString& english) { return Translate(english); };
}

std::optional<QString> TranslationDict::replacement(const QString& key, const QString& current) const {
    if (m_collecting) {
        record(key, current);
        return std::nullopt;
    }
    const std::optional<QString> found = value(key);
    // A value equal to the current text gives none, so the caller makes no change.
    if (!found || found->isEmpty() || *found == current) return std::nullopt;
    return found;
}

bool TranslationDict::IsTranslatable(const QString& text, const QString& componentName) {
    // A one-character text such as "X" is never translated.
    return text.size() > 1 && text != componentName;
}

void TranslationDict::setCollecting(bool collecting) {
    m_collecting = collecting;
    // The recorded entries are cleared when collecting is switched off as well as on, so
    // templateLines must be read before collecting ends.
    m_recorded.clear();
}

void TranslationDict::record(const QString& key, const QString& english) const {
    // try_emplace keeps the first key and English text recorded under a folded key; the std::map
    // keeps the entries ordered by folded key.
    m_recorded.try_emplace(Folded(key), key, english);
}

QStringList TranslationDict::templateLines() const {
    QStringList lines;
    for (const auto& [folded, entry] : m_recorded)
        lines << EntryLine(entry.first, entry.second);
    return lines;
}

bool TranslationDict::writeTemplate(const QString& path, QString* error) const {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile file(path);
    QByteArray bytes;
    for (const QString& line : templateLines())
        bytes += line.toUtf8() + '\n';
    // A short write counts as a failure, just like a failed open or commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
