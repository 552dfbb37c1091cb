#pragma once
// Reading a delimited text file one record at a time without holding the file: its encoding is found
// first, then the text is decoded and split as it is read.

#include <QChar>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <memory>
#include <optional>

class QFile;

// One record: the fields of a line, or of several lines where a quoted field holds line breaks.
struct DelimitedRecord {
    QStringList fields; // at most the reader's maximum; the fields after them are dropped
    int line = 0;       // the line the record starts on, counted from 1
    bool blank = true;  // nothing but blanks on its lines
};

// Splits text into records as RFC 4180 reads them. A field that starts with a double quote runs to its
// closing quote, across line breaks (kept as "\n"), a doubled quote inside standing for one; whatever
// follows the closing quote up to the next delimiter is kept after it. A quote elsewhere is an ordinary
// character, blanks are kept, a delimiter at the very end gives a last, empty field and an empty line no
// field. Lines end at "\r\n", "\n" or "\r". A quote that is never closed would swallow the rest of the
// file: that record ends at the end of its first line instead, and from there on every line is a record
// of its own (unclosedQuoteLine() names it).
class DelimitedReader {
public:
    DelimitedReader(QChar delimiter, int maxFields);
    ~DelimitedReader();
    DelimitedReader(const DelimitedReader&) = delete;
    DelimitedReader& operator=(const DelimitedReader&) = delete;

    // Reads a file, decoded as DecodeImportText would decode the whole of it: one pass finds the
    // encoding, a second one reads the records. False, with errorString(), when it cannot be read.
    bool open(const QString& path);
    // Reads text that is already decoded.
    void setText(const QString& text);

    // The next record; false at the end of the text or when reading failed (failed() tells).
    bool next(DelimitedRecord& record);
    bool failed() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; }
    // The line of the quote that was never closed; 0 when every quote was.
    int unclosedQuoteLine() const { return m_unclosedQuoteLine; }

private:
    // The character at the read position, reading more of the file when needed; none at the end.
    std::optional<QChar> peek();
    // Consumes a line break starting at the read position ("\r\n" counts once).
    void takeLineBreak();
    bool fill();
    // Parses one record from the read position; false when a quote ran to the end of the text.
    bool parseRecord(DelimitedRecord& record, bool& atEnd);

    QChar m_delimiter;
    int m_maxFields;
    std::unique_ptr<QFile> m_file;
    std::optional<QStringDecoder> m_decoder; // none: Windows-1252
    QString m_buffer;    // decoded text not yet consumed (from the start of the current record)
    qsizetype m_pos = 0; // read position in m_buffer
    bool m_sourceDone = false;
    bool m_lineMode = false; // a quote was never closed: every line is a record
    int m_line = 1;
    int m_unclosedQuoteLine = 0;
    QString m_error;
};
