// Decoding, splitting and number reading of imported text files.
#include "data/import_fields.h"

#include "core/expr_eval.h"
#include "core/units.h"

#include <QStringDecoder>

#include <limits>

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five bytes the code page leaves undefined keep their Latin-1 value.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

// Each byte becomes one UTF-16 unit, so the text is as long as the bytes. Bytes 0x80 to 0x9F use
// the table at index b - 0x80 (0x85 takes entry 5); every other byte keeps its own code point.
QString DecodeWindows1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        text[i] = b >= 0x80 && b < 0xA0 ? QChar(kCp1252High[b - 0x80]) : QChar(char16_t(b));
    }
    return text;
}

// If decoding by the detected encoding reports an error, the UTF-8 attempt follows. The
// Windows-1252 step cannot fail, so every input yields text.
QString DecodeImportText(const QByteArray& bytes) {
    if (std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom);
        const QString text = decoder.decode(bytes);
        if (!decoder.hasError()) return text;
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    return DecodeWindows1252(bytes);
}

// Traced for a,"b""c"x, with comma: the first field is "a". The quoted part gives b"c, then x is
// appended up to the comma, giving b"cx. The final comma adds "". An unclosed quote runs to the
// line end, delimiters included.
QStringList SplitDelimitedLine(const QString& line, QChar delimiter) {
    QStringList fields;
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n) {
        QString field;
        if (line[i] == u'"') {
            ++i;
            while (i < n) {
                if (line[i] == u'"') {
                    if (i + 1 < n && line[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
        }
        const qsizetype start = i;
        while (i < n && line[i] != delimiter)
            ++i;
        field += QStringView(line).mid(start, i - start);
        fields << field;
        if (i < n) {
            ++i; // the delimiter
            // The loop ends at n, so without this a trailing delimiter would lose its empty field;
            // "," gives two empty fields.
            if (i == n) fields << QString();
        }
    }
    return fields;
}

std::optional<int> ReadImportInteger(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    qsizetype i = t[0] == u'+' || t[0] == u'-' ? 1 : 0;
    if (i == t.size()) return std::nullopt;
    // Only ASCII digits may follow the single optional sign, so "+" alone, "1 2" and "1.0" give
    // none.
    for (qsizetype k = i; k < t.size(); ++k)
        if (t[k] < u'0' || t[k] > u'9') return std::nullopt;
    bool ok = false;
    const qlonglong value = t.toLongLong(&ok);
    // Parsing as long long lets "2147483648" be rejected instead of wrapping; digit strings too
    // long even for long long fail in toLongLong and also give none.
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

std::optional<double> ReadImportLength(TExprEval& eval, QString text, bool inches) {
    // Traced: "~1,5 mm" becomes "1.5". In inch mode "12 1/2" becomes 12 1/2" with the mark added.
    // ParseLength's message is dropped; only the missing value signals failure.
    text.remove(u'~');
    text.replace(u',', u'.');
    text.remove(QStringLiteral("mm"));
    text = text.trimmed();
    if (inches && !text.isEmpty() && !text.contains(u'"')) text += u'"';
    QString message;
    double mm = 0;
    if (!ParseLength(eval, inches ? FractionalInches : Millimetres, text, message, mm)) return std::nullopt;
    return mm;
}
