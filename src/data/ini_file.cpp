#include "data/ini_file.h"

#include "data/import_fields.h"

namespace {

bool isComment(const QString& trimmed) {
    return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

// Key name of a "key=value" line; empty for other lines.
QString keyOf(const QString& line) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || isComment(trimmed) || trimmed.startsWith(u'[')) return {};
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

} // namespace

IniFile IniFile::parse(const QByteArray& bytes) {
    IniFile ini;
    // Windows profile files are in the ANSI code page unless they carry a byte-order mark.
    QString text = DecodeImportText(bytes);
    // Editors that add a byte-order mark to a file that has one leave several; they are not text.
    while (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    ini.m_crlf = text.contains(QLatin1String("\r\n"));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    ini.m_lines = text.split(u'\n');
    if (!ini.m_lines.isEmpty() && ini.m_lines.last().isEmpty()) ini.m_lines.removeLast();
    return ini;
}

std::optional<QString> IniFile::sectionOf(const QString& line) {
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'[')) return std::nullopt;
    const qsizetype close = trimmed.indexOf(u']');
    if (close < 0) return std::nullopt;
    return trimmed.mid(1, close - 1).trimmed();
}

int IniFile::find(const QString& section, const QString& key, int* sectionEnd) const {
    *sectionEnd = -1;
    bool inSection = false, seenSection = false;
    for (int i = 0; i < int(m_lines.size()); ++i) {
        const QString& line = m_lines[i];
        if (std::optional<QString> name = sectionOf(line)) {
            // Only the first section of the name counts, as Windows reads it.
            inSection = !seenSection && name->compare(section, Qt::CaseInsensitive) == 0;
            if (inSection) {
                seenSection = true;
                *sectionEnd = i + 1;
            }
            continue;
        }
        if (!inSection) continue;
        const QString name = keyOf(line);
        if (name.isEmpty()) continue;
        *sectionEnd = i + 1;
        if (name.compare(key, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    int sectionEnd = -1;
    const int i = find(section, key, &sectionEnd);
    if (i < 0) return std::nullopt;
    QString v = m_lines[i].mid(m_lines[i].indexOf(u'=') + 1).trimmed();
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"')) v = v.mid(1, v.size() - 2);
    return v;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    // A line break inside a value would start a new line of the file.
    QString clean = value;
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    int sectionEnd = -1;
    const int i = find(section, key, &sectionEnd);
    if (i >= 0) {
        m_lines[i] = keyOf(m_lines[i]) + u'=' + clean;
    } else if (sectionEnd >= 0) {
        m_lines.insert(sectionEnd, key + u'=' + clean);
    } else {
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty()) m_lines << QString();
        m_lines << u'[' + section + u']' << key + u'=' + clean;
    }
}

QByteArray IniFile::serialize() const {
    const QString eol = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const QString& line : m_lines)
        text += line + eol;
    return text.toUtf8();
}
