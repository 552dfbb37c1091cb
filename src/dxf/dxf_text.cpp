/*
 * Turns user text into DXF names, with forbidden, control and isAnsiCharacter-rejected characters
 * made "_", into single-line values, into file bytes, and into save paths whose file name is
 * cleaned.
 */
#include "dxf/dxf_text.h"

#include "rules/ansi_text.h"

#include <cstring>

namespace {

bool forbiddenInName(char32_t c) {
    // For c equal to 0, strchr finds the terminating null, so NUL is excluded here and left to
    // isControl.
    return c < 0x80 && std::strchr(kDxfNameForbidden, static_cast<char>(c)) != nullptr && c != 0;
}

bool isControl(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

} // namespace

QString DxfName(const QString& text) {
    if (text.isEmpty()) return {};
    QString name;
    name.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (forbiddenInName(c) || isControl(c) || !isAnsiCharacter(c))
            name += u'_';
        else
            name += QChar(static_cast<char16_t>(c));
    }
    name = name.trimmed();
    if (name.size() > kDxfNameMaxLength) name.truncate(kDxfNameMaxLength);
    return name.isEmpty() ? QStringLiteral("_") : name;
}

QString DxfLine(const QString& text) {
    QString line = text;
    for (QChar& c : line)
        if (isControl(c.unicode())) c = u' ';
    return line;
}

QByteArray DxfFileBytes(const QStringList& lines) {
    qsizetype size = 0;
    // Two extra per line for CR LF.
    for (const QString& line : lines)
        size += line.size() + 2;
    QByteArray bytes;
    bytes.reserve(size);
    for (const QString& line : lines) {
        bytes += encodeAnsiTextLossy(line);
        bytes += "\r\n";
    }
    return bytes;
}

QString DxfSavePath(const QString& path) {
    // With no slash, lastIndexOf gives -1, so the whole path is the name and no folder part is
    // kept.
    const qsizetype slash = path.lastIndexOf(u'/');
    QString name = path.mid(slash + 1);
    name.remove(u'"');
    name.replace(u'\\', u'_');
    return path.left(slash + 1) + name;
}
