// Splitting delimited text into records while it is read.
#include "data/delimited_reader.h"

#include "data/import_fields.h"

#include <QFile>

namespace {

// What is read of the file at a time.
constexpr qint64 kChunkBytes = 64 * 1024;

bool IsLineBreak(QChar c) {
    return c == u'\n' || c == u'\r';
}

} // namespace

DelimitedReader::DelimitedReader(QChar delimiter, int maxFields)
    : m_delimiter(delimiter), m_maxFields(maxFields) {}

DelimitedReader::~DelimitedReader() = default;

void DelimitedReader::setText(const QString& text) {
    m_file.reset();
    m_decoder.reset();
    m_buffer = text;
    m_pos = 0;
    m_sourceDone = true;
    m_lineMode = false;
    m_line = 1;
    m_unclosedQuoteLine = 0;
    m_error.clear();
}

bool DelimitedReader::open(const QString& path) {
    setText(QString());
    m_sourceDone = false;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        m_error = file->errorString();
        return false;
    }
    // Whether the whole file decodes without error; none when it cannot be read.
    const auto decodesCleanly = [&](QStringConverter::Encoding encoding) -> std::optional<bool> {
        if (!file->seek(0)) return std::nullopt;
        QStringDecoder decoder(encoding);
        for (;;) {
            const QByteArray chunk = file->read(kChunkBytes);
            if (file->error() != QFileDevice::NoError) return std::nullopt;
            if (chunk.isEmpty()) return !decoder.hasError();
            const QString ignored = decoder.decode(chunk);
            if (decoder.hasError()) return false;
        }
    };
    std::optional<QStringConverter::Encoding> encoding;
    const auto fail = [&] {
        m_error = file->errorString();
        return false;
    };
    if (const auto bom = QStringConverter::encodingForData(file->peek(4))) {
        const std::optional<bool> clean = decodesCleanly(*bom);
        if (!clean) return fail();
        if (*clean) encoding = bom;
    }
    if (!encoding) {
        const std::optional<bool> clean = decodesCleanly(QStringConverter::Utf8);
        if (!clean) return fail();
        if (*clean) encoding = QStringConverter::Utf8;
    }
    if (!file->seek(0)) return fail();
    if (encoding) m_decoder.emplace(*encoding);
    m_file = std::move(file);
    return true;
}

bool DelimitedReader::fill() {
    if (m_sourceDone) return false;
    if (!m_file) {
        m_sourceDone = true;
        return false;
    }
    const QByteArray chunk = m_file->read(kChunkBytes);
    if (m_file->error() != QFileDevice::NoError) {
        m_error = m_file->errorString();
        m_sourceDone = true;
        return false;
    }
    if (chunk.isEmpty()) {
        m_sourceDone = true;
        return false;
    }
    m_buffer += m_decoder ? QString(m_decoder->decode(chunk)) : DecodeWindows1252(chunk);
    return true;
}

std::optional<QChar> DelimitedReader::peek() {
    while (m_pos >= m_buffer.size())
        if (!fill()) return std::nullopt;
    return m_buffer.at(m_pos);
}

void DelimitedReader::takeLineBreak() {
    const QChar c = m_buffer.at(m_pos++);
    ++m_line;
    if (c == u'\r') {
        const std::optional<QChar> next = peek();
        if (next && *next == u'\n') ++m_pos;
    }
}

bool DelimitedReader::parseRecord(DelimitedRecord& record, bool& atEnd) {
    record.fields.clear();
    record.line = m_line;
    record.blank = true;
    const qsizetype start = m_pos;
    atEnd = !peek();
    if (atEnd) return true;

    // Appends the text up to the first character that stops, read in runs; false at the end of the text.
    const auto takeRun = [&](QString& field, auto stops) {
        for (;;) {
            if (!peek()) return false;
            const QChar* d = m_buffer.constData();
            const qsizetype n = m_buffer.size();
            qsizetype end = m_pos;
            while (end < n && !stops(d[end])) {
                if (record.blank && !d[end].isSpace()) record.blank = false;
                ++end;
            }
            field.append(d + m_pos, end - m_pos);
            m_pos = end;
            if (end < n) return true;
        }
    };
    const auto keep = [&](const QString& field) {
        if (record.fields.size() < m_maxFields) record.fields << field;
    };

    bool afterDelimiter = false;
    QString field;
    for (;;) {
        std::optional<QChar> c = peek();
        if (!c || IsLineBreak(*c)) {
            // An empty line has no field; a delimiter at its end leaves an empty one.
            if (afterDelimiter) keep(QString());
            if (c) takeLineBreak();
            return true;
        }
        field.clear();
        if (*c == u'"') {
            ++m_pos;
            record.blank = false;
            for (;;) {
                if (!takeRun(field, [](QChar x) { return x == u'"' || IsLineBreak(x); })) {
                    if (m_lineMode) break; // the text ends the quote
                    // The quote runs to the end of the text: it was never meant to span lines.
                    m_lineMode = true;
                    m_unclosedQuoteLine = record.line;
                    m_pos = start;
                    m_line = record.line;
                    return false;
                }
                if (IsLineBreak(m_buffer.at(m_pos))) {
                    if (m_lineMode) break; // the line ends the quote
                    takeLineBreak();
                    field += u'\n';
                    continue;
                }
                ++m_pos; // the quote
                const std::optional<QChar> next = peek();
                if (!next || *next != u'"') break;
                field += u'"';
                ++m_pos;
            }
        }
        // Up to the next delimiter, after a closing quote as well.
        const QChar delimiter = m_delimiter;
        takeRun(field, [delimiter](QChar x) { return x == delimiter || IsLineBreak(x); });
        keep(field);
        c = peek();
        afterDelimiter = c && *c == m_delimiter;
        if (afterDelimiter) {
            ++m_pos;
            if (!m_delimiter.isSpace()) record.blank = false;
            continue;
        }
        if (c) takeLineBreak();
        return true;
    }
}

bool DelimitedReader::next(DelimitedRecord& record) {
    if (failed()) return false;
    // What earlier records took is let go once it is the larger part of the buffer.
    if (m_pos > 0 && m_pos >= m_buffer.size() / 2) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    bool atEnd = false;
    while (!parseRecord(record, atEnd)) {
    }
    return !atEnd && !failed();
}
