#pragma once
// A small banded report: a page header on every page, then bands laid out top to bottom in millimetres,
// a band that does not fit starting a new page (with the column header of its table repeated). Painted
// with QPainter on any paged device: a PDF file, a printer, the print preview.

#include <QColor>
#include <QFont>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPagedPaintDevice;

// The PaperSize setting: 0 Letter, 1 A4.
enum class ReportPaper { Letter = 0, A4 = 1 };
ReportPaper ReportPaperFromSetting(int stored);
QPageSize ReportPageSize(ReportPaper paper);

// Draws on a page in millimetres (the painter's own transform left alone, so fonts keep their point
// sizes and text stays text).
class ReportPainter {
public:
    ReportPainter(QPainter& painter, double dotsPerMm, const QString& fontFamily);

    QPainter& painter() { return m_p; }
    double dotsPerMm() const { return m_dpmm; }
    QRectF toDevice(const QRectF& mm) const;

    QFont font(double points, bool bold = false) const;
    // Text in the box, elided at its right end when too long for one line.
    void text(const QRectF& mm, const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter,
              double points = 8, bool bold = false, const QColor& colour = Qt::black);
    // Text wrapped at word boundaries within the box.
    void wrappedText(const QRectF& mm, const QString& text, double points = 8, bool bold = false);
    void line(double x1, double y1, double x2, double y2, double widthMm = 0.2,
              const QColor& colour = Qt::black);
    void box(const QRectF& mm, const QColor& fill, const QColor& frame = Qt::black);
    // Paints a drawing made for a box of `source` units into the millimetre box, scaled to fit and centred.
    void picture(const QRectF& mm, QSizeF source, const std::function<void(QPainter&)>& paint);

private:
    QPainter& m_p;
    double m_dpmm;
    QString m_family;
};

using BandPaint = std::function<void(ReportPainter&, const QRectF& mm)>;

// What a report says, in reading order, for the files that hold its text rather than its pages (HTML, CSV,
// RTF): lines of text, the header, rows and totals of its tables, and its pictures.
struct ReportText {
    enum class Kind { Text, Header, Row, Totals, Picture };
    Kind kind = Kind::Text;
    QStringList cells; // Text: one cell
    int table = -1;    // Header, Row, Totals: the table they belong to
    bool bold = false;
    double points = 8;
    QColor colour = Qt::black;
    // Picture: a drawing made for a box of `source` units.
    QSizeF source;
    std::function<void(QPainter&)> paint;
};

struct ReportBand {
    double height = 5; // millimetres
    BandPaint paint;
    // The band of this list that is repeated at the top of a page this band starts (its table's column
    // header); -1 none.
    int repeatHeader = -1;
    // The band starts a new page (when it is not the first of the page already).
    bool pageBreakBefore = false;
};

// What every page's header shows.
struct ReportHeaderValues {
    QString title;      // the job name without "_part_list_2"
    QString reportName; // the report's caption
    QString currentTime;
    QString pageWord = QStringLiteral("Page");
    QString note; // a line under the title (the assembly list's job note), may be empty
};

class ReportLayout {
public:
    ReportLayout(ReportPaper paper, const QString& fontFamily);

    ReportPaper paper() const { return m_paper; }
    const QString& fontFamily() const { return m_family; }
    void setHeader(const ReportHeaderValues& header) { m_header = header; }
    const ReportHeaderValues& header() const { return m_header; }

    // Page size and margins in millimetres.
    QSizeF pageSizeMm() const;
    double marginMm() const { return 10; }
    double contentWidth() const { return pageSizeMm().width() - 2 * marginMm(); }

    // Adds a band; returns its index (for repeatHeader).
    int add(ReportBand band);
    int addBand(double height, BandPaint paint, int repeatHeader = -1) {
        return add({height, std::move(paint), repeatHeader, false});
    }
    const std::vector<ReportBand>& bands() const { return m_bands; }
    // The report's text in reading order; tables record theirs themselves, other bands say it here.
    void addText(ReportText text) { m_texts.push_back(std::move(text)); }
    const std::vector<ReportText>& texts() const { return m_texts; }
    ReportText& lastText() { return m_texts.back(); }
    // A number for a new table's texts.
    int newTable() { return m_tables++; }
    ReportBand& band(int index) { return m_bands[std::size_t(index)]; }
    bool isEmpty() const { return m_bands.empty(); }

    // The bands of each page, in order (a repeated header included); computed on demand.
    std::vector<std::vector<int>> paginate() const;
    int pageCount() const { return int(paginate().size()); }

    // Paints every page on the device (already set to this layout's page size, see preparePrinter).
    bool render(QPagedPaintDevice& device, QString* error = nullptr) const;
    // Writes a PDF file, replacing one of that name only when complete.
    bool writePdf(const QString& path, QString* error = nullptr) const;

private:
    double headerHeight() const { return 16; }
    double footerHeight() const { return 6; }
    void paintHeader(ReportPainter& p, int page, int pages) const;

    ReportPaper m_paper;
    QString m_family;
    ReportHeaderValues m_header;
    std::vector<ReportBand> m_bands;
    std::vector<ReportText> m_texts;
    int m_tables = 0;
};

// Writes a PDF of pages of that size through render, replacing a file of that name only when complete.
bool WritePdfFile(const QString& path, const QPageSize& pageSize, const QString& title,
                  const std::function<bool(QPagedPaintDevice&, QString*)>& render, QString* error = nullptr);

// A table of the report: column captions and widths (in millimetres, or shares of the width left when
// given as negative numbers), its header band and its rows.
struct ReportColumn {
    QString caption;
    double width = -1; // > 0 millimetres; <= 0 a share (-1 one share, -2 two ...)
    Qt::Alignment align = Qt::AlignLeft;
};

class ReportTable {
public:
    ReportTable(ReportLayout& layout, std::vector<ReportColumn> columns, double x = 0, double width = -1);

    // The column header band (bold captions over a line); rows added afterwards repeat it on new pages.
    int addHeader();
    // One row of cells; the colour of its text.
    void addRow(const QStringList& cells, const QColor& colour = Qt::black, bool bold = false);
    // A line of sums under the columns that hold them (empty cells left blank), over a line.
    void addTotals(const QStringList& cells);
    // The text size of the header and rows added afterwards (8 points unless set).
    void setPoints(double points) { m_points = points; }
    const std::vector<double>& columnX() const { return m_x; }
    const std::vector<double>& columnWidth() const { return m_w; }

    static constexpr double kRowHeight = 4.6;

private:
    ReportLayout& m_layout;
    std::vector<ReportColumn> m_columns;
    std::vector<double> m_x, m_w;
    int m_header = -1;
    int m_id = 0; // the table's number among the report's texts
    double m_points = 8;
};
