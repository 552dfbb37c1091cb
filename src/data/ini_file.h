#pragma once
// A small INI document: reads what Windows profile files hold, changes keys in place, keeps the rest.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class IniFile {
public:
    // Any bytes parse: lines that are neither a section, a key nor a comment are kept and ignored.
    // UTF-8 and UTF-16 with a byte-order mark are recognised; other text that is not UTF-8 reads as
    // Windows-1252.
    static IniFile parse(const QByteArray& bytes);

    // The value of the first key of that name in the first section of that name (both without regard
    // to letter case), trimmed and without surrounding double quotes; none when missing.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // Replaces the value of that key, or adds the key at the end of its section, or adds the section.
    void setValue(const QString& section, const QString& key, const QString& value);

    // UTF-8 without byte-order mark, with the line ends the document had (LF for a new one).
    QByteArray serialize() const;

private:
    // Section name of a "[name]" line; none for other lines.
    static std::optional<QString> sectionOf(const QString& line);
    // Index of the key's line, or -1; sectionEnd receives the line after the section's last key line
    // (or -1 when the section is missing).
    int find(const QString& section, const QString& key, int* sectionEnd) const;

    QStringList m_lines;
    bool m_crlf = false;
};
