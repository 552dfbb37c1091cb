// The banded report layout: pagination and painting in millimetres.
#include "reports/report_layout.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextOption>

#include <algorithm>
#include <cmath>

// A stored 1 gives A4; any other value gives Letter.
ReportPaper ReportPaperFromSetting(int stored) {
    return stored == 1 ? ReportPaper::A4 : ReportPaper::Letter;
}

QPageSize ReportPageSize(ReportPaper paper) {
    return QPageSize(paper == ReportPaper::A4 ? QPageSize::A4 : QPageSize::Letter);
}

ReportPainter::ReportPainter(QPainter& painter, double dotsPerMm, const QString& fontFamily)
    : m_p(painter), m_dpmm(dotsPerMm), m_family(fontFamily) {}

// Scales every coordinate by dots per millimetre. At 600 dpi that is about 23.62, so 10 mm becomes
// about 236 device units.
QRectF ReportPainter::toDevice(const QRectF& mm) const {
    return {mm.x() * m_dpmm, mm.y() * m_dpmm, mm.width() * m_dpmm, mm.height() * m_dpmm};
}

QFont ReportPainter::font(double points, bool bold) const {
    QFont f(m_family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Empty text draws nothing. save/restore keep this call's font and pen from leaking into the next
// drawing.
void ReportPainter::text(const QRectF& mm, const QString& text, Qt::Alignment align, double points, bool bold,
                         const QColor& colour) {
    if (text.isEmpty()) return;
    m_p.save();
    const QFont f = font(points, bold);
    m_p.setFont(f);
    m_p.setPen(colour);
    const QRectF r = toDevice(mm);
    // Text too wide for the box is cut at the right with an ellipsis, because drawing is forced to
    // a single line.
    const QString shown = QFontMetricsF(f, m_p.device()).elidedText(text, Qt::ElideRight, r.width());
    m_p.drawText(r, int(align) | Qt::TextSingleLine, shown);
    m_p.restore();
}

// Unlike text(), there is no eliding: words wrap onto further lines, and the pen is always black.
void ReportPainter::wrappedText(const QRectF& mm, const QString& text, double points, bool bold) {
    if (text.isEmpty()) return;
    m_p.save();
    m_p.setFont(font(points, bold));
    m_p.setPen(Qt::black);
    m_p.drawText(toDevice(mm), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    m_p.restore();
}

void ReportPainter::line(double x1, double y1, double x2, double y2, double widthMm, const QColor& colour) {
    m_p.save();
    // The pen width is given in millimetres and converted to device units like the coordinates.
    m_p.setPen(QPen(colour, widthMm * m_dpmm));
    m_p.drawLine(QPointF(x1 * m_dpmm, y1 * m_dpmm), QPointF(x2 * m_dpmm, y2 * m_dpmm));
    m_p.restore();
}

void ReportPainter::box(const QRectF& mm, const QColor& fill, const QColor& frame) {
    m_p.save();
    // An invalid frame colour gives no outline and an invalid fill gives no brush; the frame is
    // 0.2 mm wide.
    m_p.setPen(frame.isValid() ? QPen(frame, 0.2 * m_dpmm) : QPen(Qt::NoPen));
    m_p.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    m_p.drawRect(toDevice(mm));
    m_p.restore();
}

// Fits the source with one uniform scale and centres it. For example, a 100×50 box and a 200×50
// source give scale 0.5, so the picture is drawn 100×25 with 12.5 units left above and below.
// Drawing is clipped to the source extent.
void ReportPainter::picture(const QRectF& mm, QSizeF source, const std::function<void(QPainter&)>& paint) {
    if (source.isEmpty()) return;
    const QRectF r = toDevice(mm);
    const double scale = std::min(r.width() / source.width(), r.height() / source.height());
    m_p.save();
    m_p.translate(r.x() + (r.width() - source.width() * scale) / 2,
                  r.y() + (r.height() - source.height() * scale) / 2);
    m_p.scale(scale, scale);
    m_p.setClipRect(QRectF(QPointF(0, 0), source));
    paint(m_p);
    m_p.restore();
}

ReportLayout::ReportLayout(ReportPaper paper, const QString& fontFamily)
    : m_paper(paper), m_family(fontFamily) {}

QSizeF ReportLayout::pageSizeMm() const {
    return ReportPageSize(m_paper).size(QPageSize::Millimeter);
}

// The returned index is what later bands name as their repeatHeader.
int ReportLayout::add(ReportBand band) {
    m_bands.push_back(std::move(band));
    return int(m_bands.size()) - 1;
}

// Bands fill the space between the header and footer. A band that overflows, or that asks for a
// page break, starts a new page unless the current page is still empty. A band taller than a whole
// page therefore gets a page of its own instead of starting pages forever.
std::vector<std::vector<int>> ReportLayout::paginate() const {
    const double top = marginMm() + headerHeight();
    const double bottom = pageSizeMm().height() - marginMm() - footerHeight();
    std::vector<std::vector<int>> pages(1);
    double y = top;
    for (int i = 0; i < int(m_bands.size()); ++i) {
        const ReportBand& band = m_bands[std::size_t(i)];
        const bool pageEmpty = pages.back().empty();
        const bool overflows = y + band.height > bottom;
        if (!pageEmpty && (band.pageBreakBefore || overflows)) {
            pages.emplace_back();
            y = top;
            // A table's rows go on under their column header.
            const int header = band.repeatHeader;
            // The header band is not repeated in front of itself.
            if (header >= 0 && header != i) {
                pages.back().push_back(header);
                y += m_bands[std::size_t(header)].height;
            }
        }
        // A column header whose first row would go to the next page goes there with it.
        pages.back().push_back(i);
        y += band.height;
    }
    // A page that ends with a table's header alone hands it to the next page.
    for (std::size_t pg = 0; pg + 1 < pages.size(); ++pg) {
        std::vector<int>& page = pages[pg];
        if (page.size() < 2) continue;
        const int last = page.back();
        const std::vector<int>& next = pages[pg + 1];
        if (!next.empty() && next.front() == last) page.pop_back();
    }
    return pages;
}

// page is counted from 0 and printed from 1. The title and time share the first 6 mm line, the
// report name and "page n / total" share the next 5 mm, the note sits at 11 mm, and a rule is
// drawn 1 mm above the header's bottom edge.
void ReportLayout::paintHeader(ReportPainter& p, int page, int pages) const {
    const double left = marginMm(), width = contentWidth(), top = marginMm();
    p.text({left, top, width * 0.6, 6}, m_header.title, Qt::AlignLeft | Qt::AlignVCenter, 12, true);
    p.text({left + width * 0.6, top, width * 0.4, 6}, m_header.currentTime, Qt::AlignRight | Qt::AlignVCenter,
           8);
    p.text({left, top + 6, width * 0.7, 5}, m_header.reportName, Qt::AlignLeft | Qt::AlignVCenter, 10, true);
    p.text({left + width * 0.7, top + 6, width * 0.3, 5},
           QStringLiteral("%1 %2 / %3").arg(m_header.pageWord).arg(page + 1).arg(pages),
           Qt::AlignRight | Qt::AlignVCenter, 8);
    if (!m_header.note.isEmpty())
        p.text({left, top + 11, width, 4}, m_header.note, Qt::AlignLeft | Qt::AlignVCenter, 8);
    p.line(left, top + headerHeight() - 1, left + width, top + headerHeight() - 1, 0.3);
}

bool ReportLayout::render(QPagedPaintDevice& device, QString* error) const {
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error) *error = QStringLiteral("the page device could not be painted on");
        return false;
    }
    // 600 dpi gives about 23.62 dots per millimetre.
    const double dpmm = device.logicalDpiX() / 25.4;
    // The device draws inside its margins; the layout is in millimetres of the whole page.
    const QPointF origin = device.pageLayout().paintRect(QPageLayout::Millimeter).topLeft();
    // Shifting by the paint rect's origin makes layout coordinates count from the page corner.
    // With the zero margins WritePdfFile sets, the shift is zero.
    painter.translate(-origin * dpmm);
    ReportPainter p(painter, dpmm, m_family);
    const std::vector<std::vector<int>> pages = paginate();
    for (int pg = 0; pg < int(pages.size()); ++pg) {
        // A new page is started only between pages. If that fails, the painter is ended and false
        // is returned.
        if (pg > 0 && !device.newPage()) {
            if (error) *error = QStringLiteral("a new page could not be started");
            painter.end();
            return false;
        }
        paintHeader(p, pg, int(pages.size()));
        double y = marginMm() + headerHeight();
        for (const int index : pages[std::size_t(pg)]) {
            const ReportBand& band = m_bands[std::size_t(index)];
            // A band without a paint callback still takes up its height.
            if (band.paint) band.paint(p, QRectF(marginMm(), y, contentWidth(), band.height));
            y += band.height;
        }
    }
    painter.end();
    return true;
}

// The writer lives in its own block, so it is destroyed before the file is committed. When
// rendering fails, writing is cancelled and any existing file at the path stays as it was. Pages
// are portrait at 600 dpi with zero margins.
bool WritePdfFile(const QString& path, const QPageSize& pageSize, const QString& title,
                  const std::function<bool(QPagedPaintDevice&, QString*)>& render, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(pageSize, QPageLayout::Portrait, QMarginsF()));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Voranta"));
        if (!render(writer, error)) {
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit()) {
        if (error) *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool ReportLayout::writePdf(const QString& path, QString* error) const {
    return WritePdfFile(
        path, ReportPageSize(m_paper), m_header.reportName,
        [this](QPagedPaintDevice& device, QString* why) { return render(device, why); }, error);
}

ReportTable::ReportTable(ReportLayout& layout, std::vector<ReportColumn> columns, double x, double width)
    : m_layout(layout), m_columns(std::move(columns)), m_id(layout.newTable()) {
    // Positive widths are fixed millimetres, 0 is one share, and -w is w shares; the space left
    // after fixed columns, never below 0, is split by shares. With a total of 180 and columns 30,
    // 0 and -2, the share is 50, so the widths are 30, 50 and 100, starting at x, x+30 and x+80.
    const double total = width > 0 ? width : layout.contentWidth() - x;
    double fixed = 0, shares = 0;
    for (const ReportColumn& c : m_columns)
        if (c.width > 0)
            fixed += c.width;
        else
            shares += c.width < 0 ? -c.width : 1;
    const double share = shares > 0 ? std::max(0.0, total - fixed) / shares : 0;
    double at = x;
    for (const ReportColumn& c : m_columns) {
        const double w = c.width > 0 ? c.width : (c.width < 0 ? -c.width : 1) * share;
        m_x.push_back(at);
        m_w.push_back(w);
        at += w;
    }
}

// Records the captions as a Header text for the file exports and adds the header band. The band's
// lambda copies the columns and positions, so it does not depend on this table object once the
// table is gone.
int ReportTable::addHeader() {
    QStringList captions;
    for (const ReportColumn& c : m_columns)
        captions << c.caption;
    m_layout.addText({.kind = ReportText::Kind::Header,
                      .cells = captions,
                      .table = m_id,
                      .bold = true,
                      .points = m_points});
    std::vector<ReportColumn> columns = m_columns;
    std::vector<double> xs = m_x, ws = m_w;
    const double points = m_points;
    m_header = m_layout.addBand(kRowHeight + 1.5, [columns, xs, ws, points](ReportPainter& p,
                                                                            const QRectF& r) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            p.text({r.x() + xs[i] + 0.5, r.y(), ws[i] - 1, r.height() - 1}, columns[i].caption,
                   columns[i].align | Qt::AlignVCenter, points, true);
        const double end = xs.empty() ? 0 : xs.back() + ws.back();
        // The rule under the captions runs from the first column's left edge to the last column's
        // right edge, 0.6 mm above the band's bottom.
        p.line(r.x() + (xs.empty() ? 0 : xs.front()), r.bottom() - 0.6, r.x() + end, r.bottom() - 0.6, 0.25);
    });
    // The header repeats itself when it must move to a new page.
    return m_header;
}

// The recorded text keeps at most as many cells as there are columns, and the band paints only
// cells that have a column. Passing m_header makes the header band repeat in front of this row on
// a new page.
void ReportTable::addRow(const QStringList& cells, const QColor& colour, bool bold) {
    m_layout.addText({.kind = ReportText::Kind::Row,
                      .cells = cells.mid(0, qsizetype(m_columns.size())),
                      .table = m_id,
                      .bold = bold,
                      .points = m_points,
                      .colour = colour});
    std::vector<ReportColumn> columns = m_columns;
    std::vector<double> xs = m_x, ws = m_w;
    const double points = m_points;
    m_layout.addBand(
        kRowHeight,
        [columns, xs, ws, cells, colour, bold, points](ReportPainter& p, const QRectF& r) {
            for (std::size_t i = 0; i < columns.size() && int(i) < cells.size(); ++i)
                p.text({r.x() + xs[i] + 0.5, r.y(), ws[i] - 1, r.height()}, cells[int(i)],
                       columns[i].align | Qt::AlignVCenter, points, bold, colour);
        },
        m_header);
}

// Totals bands repeat no header. Empty cells get neither a rule nor text, and each non-empty cell
// gets a short rule across its own column. The text is always 8-point bold, whatever the table's
// point size.
void ReportTable::addTotals(const QStringList& cells) {
    m_layout.addText({.kind = ReportText::Kind::Totals,
                      .cells = cells.mid(0, qsizetype(m_columns.size())),
                      .table = m_id,
                      .bold = true});
    std::vector<ReportColumn> columns = m_columns;
    std::vector<double> xs = m_x, ws = m_w;
    m_layout.addBand(kRowHeight + 1, [columns, xs, ws, cells](ReportPainter& p, const QRectF& r) {
        for (std::size_t i = 0; i < columns.size() && int(i) < cells.size(); ++i) {
            if (cells[int(i)].isEmpty()) continue;
            p.line(r.x() + xs[i], r.y() + 0.4, r.x() + xs[i] + ws[i], r.y() + 0.4, 0.2);
            p.text({r.x() + xs[i] + 0.5, r.y() + 0.8, ws[i] - 1, r.height() - 0.8}, cells[int(i)],
                   columns[i].align | Qt::AlignVCenter, 8, true);
        }
    });
}
