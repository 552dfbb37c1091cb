#include "rules/ansi_text.h"

#include <QStringDecoder>

#include <array>
#include <optional>

namespace {

// Characters of bytes 0x80 to 0x9F; the five bytes that 1252 leaves open stand for the C1 controls of the
// same number, as Windows maps them.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::optional<char> ansiByte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::size_t i = 0; i < HighControls.size(); ++i)
        if (HighControls[i] == c) return static_cast<char>(0x80 + i);
    return std::nullopt;
}

bool startsWithByteOrderMark(const QByteArray& bytes) {
    return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

// Half of a surrogate pair alone is no character; like a broken UTF-8 sequence it reads as U+FFFD, so that
// every text read can be written again.
QString withoutLoneSurrogates(QString text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

// The byte-order mark has been taken off; a second one is a character of the text.
QString decodeUnicode(const QByteArray& bytes, QStringDecoder::Encoding encoding) {
    QStringDecoder decoder(encoding,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return withoutLoneSurrogates(decoder.decode(bytes));
}

} // namespace

QByteArray encodeAnsiText(const QString& text) {
    const QByteArray utf8 = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const std::optional<char> byte = ansiByte(c.unicode());
        if (!byte) return utf8;
        bytes.append(*byte);
    }
    // Text whose first bytes would read as a byte-order mark keeps its characters only in UTF-8.
    return startsWithByteOrderMark(bytes) ? utf8 : bytes;
}

bool isAnsiCharacter(char32_t c) {
    if (c > 0xFFFF) return false;
    const auto unit = static_cast<char16_t>(c);
    if (unit >= 0x80 && unit < 0xA0) return false; // the C1 controls stand only for the open bytes
    return ansiByte(unit).has_value();
}

QByteArray encodeAnsiTextLossy(const QString& text, char replacement) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            bytes.append(replacement);
            ++i;
            continue;
        }
        const std::optional<char> byte = isAnsiCharacter(c.unicode()) ? ansiByte(c.unicode()) : std::nullopt;
        bytes.append(byte ? *byte : replacement);
    }
    return bytes;
}

QString decodeAnsiText(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return decodeUnicode(bytes.mid(3), QStringDecoder::Utf8);
    if (bytes.startsWith("\xFF\xFE")) return decodeUnicode(bytes.mid(2), QStringDecoder::Utf16LE);
    if (bytes.startsWith("\xFE\xFF")) return decodeUnicode(bytes.mid(2), QStringDecoder::Utf16BE);
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        text += QChar(b >= 0x80 && b < 0xA0 ? HighControls[b - 0x80] : char16_t(b));
    }
    return text;
}
