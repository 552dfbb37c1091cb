// Reports as HTML, CSV and RTF files.
#include "reports/report_files.h"

#include "reports/csv_export.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The widest a picture is drawn in the files, in pixels.
constexpr int kPictureWidth = 1600;

// Returns a null image when there is no paint callback or the source size is empty, and callers
// skip null images. The scale only ever shrinks: a source 4000 wide gives 0.4 and an image 1600
// wide, while one 800 wide stays at 1.0. Each side is at least one pixel.
QImage PictureImage(const ReportText& t) {
    if (!t.paint || t.source.isEmpty()) return {};
    const double scale = std::min(1.0, kPictureWidth / t.source.width());
    const QSize size(std::max(1, int(std::lround(t.source.width() * scale))),
                     std::max(1, int(std::lround(t.source.height() * scale))));
    QImage image(size, QImage::Format_RGB32);
    // A new QImage's pixels are not set, so the white fill gives the picture its background.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    // The clip is set after scaling, so it is in source units and cuts off any drawing outside the
    // source extent.
    painter.setClipRect(QRectF(QPointF(0, 0), t.source));
    t.paint(painter);
    painter.end();
    return image;
}

// Encodes the image as PNG into memory; the array stays empty if saving fails.
QByteArray Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A font family as a style sheet may name it: letters, digits, blanks and hyphens only.
QString CssFamily(const QString& family) {
    // Keeping only these characters means the name cannot end the quoted value or the style rule
    // it is placed in. For example, "Arial;}" gives "Arial", and a name with nothing left gives
    // Arial.
    QString out;
    for (const QChar c : family)
        if (c.isLetterOrNumber() || c == u' ' || c == u'-') out += c;
    return out.trimmed().isEmpty() ? QStringLiteral("Arial") : out.trimmed();
}

QString Html(const QString& text) {
    return text.toHtmlEscaped();
}

// The title, report name and time are always included; the note is added only when it is not
// empty.
QStringList HeaderLines(const ReportHeaderValues& h) {
    QStringList lines = {h.title, h.reportName, h.currentTime};
    if (!h.note.isEmpty()) lines << h.note;
    return lines;
}

// Returns false so that callers can write return Fail(...); the text is stored only when an error
// pointer is given.
bool Fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

// QSaveFile writes to a temporary file and replaces the target only on commit. A short write or a
// failed commit leaves any existing file at the path as it was.
bool WriteBytes(const QString& path, const QByteArray& bytes, QString* error) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) return Fail(error, QStringLiteral("cannot create the folder %1").arg(folder));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Fail(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return Fail(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
    }
    if (!file.commit()) return Fail(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
    return true;
}

} // namespace

// A value outside the four kinds falls through to an empty suffix.
QString ReportFileSuffix(ReportFileKind kind) {
    switch (kind) {
    case ReportFileKind::Pdf:
        return QStringLiteral("pdf");
    case ReportFileKind::Html:
        return QStringLiteral("html");
    case ReportFileKind::Csv:
        return QStringLiteral("csv");
    case ReportFileKind::Rtf:
        return QStringLiteral("rtf");
    }
    return {};
}

// Comparison ignores letter case, so "PDF" gives Pdf; any other suffix gives nullopt.
std::optional<ReportFileKind> ReportFileKindOf(const QString& suffix) {
    for (const ReportFileKind kind :
         {ReportFileKind::Pdf, ReportFileKind::Html, ReportFileKind::Csv, ReportFileKind::Rtf})
        if (suffix.compare(ReportFileSuffix(kind), Qt::CaseInsensitive) == 0) return kind;
    return std::nullopt;
}

QString ReportHtml(const ReportLayout& layout) {
    const ReportHeaderValues& h = layout.header();
    QString out;
    out += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n")
               .arg(Html(h.reportName + QStringLiteral(" - ") + h.title));
    out += QStringLiteral("<style>\nbody { font-family: \"%1\", sans-serif; font-size: 9pt; }\n"
                          "table { border-collapse: collapse; margin: 4px 0 10px 0; }\n"
                          "th, td { padding: 1px 8px; text-align: left; vertical-align: top; }\n"
                          "th { border-bottom: 1px solid black; }\n"
                          "tr.totals td { border-top: 1px solid black; font-weight: bold; }\n"
                          "img { max-width: 100%; }\n</style>\n</head>\n<body>\n")
               .arg(CssFamily(layout.fontFamily()));
    out += QStringLiteral("<h1>%1</h1>\n<h2>%2</h2>\n<p>%3</p>\n")
               .arg(Html(h.title), Html(h.reportName), Html(h.currentTime));
    if (!h.note.isEmpty()) out += QStringLiteral("<p>%1</p>\n").arg(Html(h.note));
    // -1 means no table is open. Consecutive rows with the same table id share one <table>; a
    // text, a picture or a row of another table closes it first.
    int openTable = -1;
    const auto closeTable = [&] {
        if (openTable >= 0) out += QStringLiteral("</table>\n");
        openTable = -1;
    };
    for (const ReportText& t : layout.texts()) {
        switch (t.kind) {
        case ReportText::Kind::Text: {
            closeTable();
            const QString text = Html(t.cells.value(0));
            out += t.bold ? QStringLiteral("<p><b>%1</b></p>\n").arg(text)
                          : QStringLiteral("<p>%1</p>\n").arg(text);
            break;
        }
        case ReportText::Kind::Picture: {
            closeTable();
            const QImage image = PictureImage(t);
            if (image.isNull()) break;
            out += QStringLiteral(
                       "<p><img alt=\"\" width=\"%1\" height=\"%2\" src=\"data:image/png;base64,%3\"></p>\n")
                       .arg(image.width())
                       .arg(image.height())
                       .arg(QString::fromLatin1(Png(image).toBase64()));
            break;
        }
        case ReportText::Kind::Header:
        case ReportText::Kind::Row:
        case ReportText::Kind::Totals: {
            if (openTable != t.table) {
                closeTable();
                out += QStringLiteral("<table>\n");
                openTable = t.table;
            }
            const bool header = t.kind == ReportText::Kind::Header;
            // Totals rows take the bold, ruled class from the style sheet. Other rows get an
            // inline colour only when they have a valid colour other than black.
            QString row = t.kind == ReportText::Kind::Totals ? QStringLiteral("<tr class=\"totals\">")
                          : t.colour.isValid() && t.colour != QColor(Qt::black)
                              ? QStringLiteral("<tr style=\"color: %1\">").arg(t.colour.name())
                              : QStringLiteral("<tr>");
            for (const QString& cell : t.cells) {
                const QString text = Html(cell);
                // Row cells are wrapped in <b> only for Row kind, because totals are already bold
                // through their class.
                row += header
                           ? QStringLiteral("<th>%1</th>").arg(text)
                           : (t.bold && t.kind == ReportText::Kind::Row ? QStringLiteral("<td><b>%1</b></td>")
                                                                        : QStringLiteral("<td>%1</td>"))
                                 .arg(text);
            }
            out += row + QStringLiteral("</tr>\n");
            break;
        }
        }
    }
    // Closes a table that is still open after the last text.
    closeTable();
    out += QStringLiteral("</body>\n</html>\n");
    return out;
}

// Each header value becomes a one-cell line. A text line's cells hold its single text, and table
// rows keep all their cells.
QStringList ReportCsvLines(const ReportLayout& layout) {
    QStringList lines;
    for (const QString& line : HeaderLines(layout.header()))
        lines << CsvExportLine({line});
    for (const ReportText& t : layout.texts()) {
        if (t.kind == ReportText::Kind::Picture) continue;
        lines << CsvExportLine(t.cells);
    }
    return lines;
}

QByteArray RtfEscaped(const QString& text) {
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\n') {
            out += "\\line ";
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u < 0x20) {
            // Other control characters have no place in the text.
        } else if (u < 0x80) {
            out += char(u);
        } else {
            // A UTF-16 unit as a signed 16-bit number, with "?" (as a hex escape, so readers that skip it
            // skip that one character) for readers that cannot show it.
            out += "\\u" + QByteArray::number(int(qint16(u))) + "\\'3f";
        }
    }
    return out;
}

QByteArray ReportRtf(const ReportLayout& layout) {
    // Colours of the rows printed in colour; index 1 is black.
    std::map<QRgb, int> colours;
    QByteArray colourTable = "{\\colortbl ;\\red0\\green0\\blue0;";
    for (const ReportText& t : layout.texts()) {
        if (!t.colour.isValid() || t.colour == QColor(Qt::black) || colours.count(t.colour.rgb())) continue;
        colours[t.colour.rgb()] = int(colours.size()) + 2;
        colourTable += "\\red" + QByteArray::number(t.colour.red()) + "\\green" +
                       QByteArray::number(t.colour.green()) + "\\blue" + QByteArray::number(t.colour.blue()) +
                       ';';
    }
    colourTable += '}';
    // Millimetres to twips at 1440 per inch: 10 mm gives 567.
    const auto twips = [](double mm) { return QByteArray::number(int(std::lround(mm * 1440 / 25.4))); };
    const QSizeF page = layout.pageSizeMm();
    const double margin = layout.marginMm();
    const double width = layout.contentWidth();
    QString family = layout.fontFamily();
    // A semicolon ends a font-table entry, so it is removed from the name.
    family.remove(QLatin1Char(';'));

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fswiss " + RtfEscaped(family) +
                     ";}}\n" + colourTable + "\n";
    out += "\\paperw" + twips(page.width()) + "\\paperh" + twips(page.height()) + "\\margl" + twips(margin) +
           "\\margr" + twips(margin) + "\\margt" + twips(margin) + "\\margb" + twips(margin) + "\n";
    const auto paragraph = [&](const QString& text, bool bold, double points) {
        // \fs counts half points, so 8 points gives \fs16.
        out += "{\\pard\\plain\\f0\\fs" + QByteArray::number(int(std::lround(points * 2))) +
               (bold ? "\\b " : " ") + RtfEscaped(text) + "\\par}\n";
    };
    const ReportHeaderValues& h = layout.header();
    paragraph(h.title, true, 14);
    paragraph(h.reportName, true, 11);
    paragraph(h.currentTime, false, 8);
    if (!h.note.isEmpty()) paragraph(h.note, false, 8);
    for (const ReportText& t : layout.texts()) {
        switch (t.kind) {
        case ReportText::Kind::Text:
            paragraph(t.cells.value(0), t.bold, t.points);
            break;
        case ReportText::Kind::Picture: {
            const QImage image = PictureImage(t);
            if (image.isNull()) break;
            // The goal size treats pixels as 96 per inch, capped at the content width. A
            // 1600-pixel image would be about 423 mm, so it is shrunk to the content width, and
            // the height keeps the image's aspect.
            const double goalWidth = std::min(width, image.width() * 25.4 / 96);
            const double goalHeight = goalWidth * image.height() / image.width();
            out += "{\\pard\\plain{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" +
                   QByteArray::number(image.height()) + "\\picwgoal" + twips(goalWidth) + "\\pichgoal" +
                   twips(goalHeight) + "\n" + Png(image).toHex() + "}\\par}\n";
            break;
        }
        case ReportText::Kind::Header:
        case ReportText::Kind::Row:
        case ReportText::Kind::Totals: {
            // Cells share the width equally, with right edges at width·i/n. With 190 mm and 4
            // cells the edges fall at 47.5, 95, 142.5 and 190 mm. n is at least 1, so a row
            // without cells still defines one cell.
            const int n = std::max<int>(1, int(t.cells.size()));
            out += "\\trowd\\trgaph60";
            for (int i = 1; i <= n; ++i) {
                if (t.kind == ReportText::Kind::Header) out += "\\clbrdrb\\brdrs\\brdrw10";
                if (t.kind == ReportText::Kind::Totals) out += "\\clbrdrt\\brdrs\\brdrw10";
                out += "\\cellx" + twips(width * i / n);
            }
            out += "\n\\pard\\plain\\intbl\\f0\\fs" + QByteArray::number(int(std::lround(t.points * 2)));
            // Black and invalid colours are not in the map, so those rows get no \cf and print in
            // the default colour.
            const auto colour = colours.find(t.colour.isValid() ? t.colour.rgb() : QColor(Qt::black).rgb());
            if (colour != colours.end()) out += "\\cf" + QByteArray::number(colour->second);
            // Header and totals cells are always bold; ordinary rows are bold only when asked.
            const bool bold = t.bold || t.kind != ReportText::Kind::Row;
            out += ' ';
            for (const QString& cell : t.cells)
                out += (bold ? "{\\b " : "{") + RtfEscaped(cell) + "}\\cell ";
            out += "\\row\n";
            break;
        }
        }
    }
    out += "}\n";
    return out;
}

// PDF is painted page by page through the layout. The other kinds are built from the layout's
// texts: HTML is written as UTF-8 and CSV goes through WriteCsvFile.
bool WriteReportFile(const ReportLayout& layout, ReportFileKind kind, const QString& path, QString* error) {
    switch (kind) {
    case ReportFileKind::Pdf:
        return layout.writePdf(path, error);
    case ReportFileKind::Html:
        return WriteBytes(path, ReportHtml(layout).toUtf8(), error);
    case ReportFileKind::Csv:
        return WriteCsvFile(path, ReportCsvLines(layout), error);
    case ReportFileKind::Rtf:
        return WriteBytes(path, ReportRtf(layout), error);
    }
    return Fail(error, QStringLiteral("unknown kind of report file"));
}
