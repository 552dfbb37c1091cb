// Part and cabinet labels.
#include "reports/labels.h"

#include "core/safe_name.h"
#include "plan/plan_painter.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Each row gives the id, the name the command line uses, the paper, the left and top margins, the
// label width and height, the three column offsets from the left margin, the labels per page and
// whether a bar code is drawn, all in millimetres. LabelRect puts three labels to a row, so 30 per
// page fills ten rows and 24 fills eight. The first row is what LabelTemplateOf falls back to.
// Alternative matches A4_24 in everything except its id, its name and barCode false.
constexpr LabelTemplate kTemplates[] = {
    {LabelTemplateId::Letter30, "letter30", ReportPaper::Letter, 6, 13, 66.7, 25.4, {0, 70, 140}, 30, true},
    {LabelTemplateId::A4_30, "a4-30", ReportPaper::A4, 0, 0, 70, 29.7, {0, 70, 140}, 30, true},
    {LabelTemplateId::A4_24, "a4-24", ReportPaper::A4, 0, 5, 70, 36, {0, 70, 140}, 24, true},
    {LabelTemplateId::L7159, "l7159", ReportPaper::A4, 7, 7, 63.5, 33.8, {0, 66, 132}, 24, true},
    {LabelTemplateId::Alternative, "alternative", ReportPaper::A4, 0, 5, 70, 36, {0, 70, 140}, 24, false},
};

// Each cabinet template gives the paper, the left and top margins, the column width, the label
// height and the labels per page. Labels go two to a row, so ten per page fill five rows.
constexpr CabinetLabelTemplate kCabinetLetter{ReportPaper::Letter, 4.6, 12.7, 102.6, 50.8, 10};
constexpr CabinetLabelTemplate kCabinetA4{ReportPaper::A4, 10, 10, 95, 50.8, 10};

// EdgeBarColour packs the colour as 0x00BBGGRR, so the low byte is red and the third byte is blue.
// For example, 0x0000FF gives pure red, and 0xF5F5F5 gives a grey with all three channels at 245.
QColor barColour(double edge) {
    const int stored = EdgeBarColour(edge);
    return QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
}

// Both label kinds share this page loop. It paints count items, perPage to a page, and starts a
// new page before each index that is a non-zero multiple of perPage. The painter is shifted back
// by the top-left of the printable rectangle, so the millimetre positions given to ReportPainter
// are measured from the page's corner.
bool paintPages(QPagedPaintDevice& device, int count, int perPage, const QString& family,
                const std::function<void(ReportPainter&, int index, int onPage)>& paint, QString* error) {
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error) *error = QStringLiteral("the page device could not be painted on");
        return false;
    }
    // Logical pixels per millimetre, using 25.4 mm to the inch. At 300 dpi this is about 11.81.
    const double dpmm = device.logicalDpiX() / 25.4;
    painter.translate(-device.pageLayout().paintRect(QPageLayout::Millimeter).topLeft() * dpmm);
    ReportPainter p(painter, dpmm, family);
    // The loop runs at least once, so a count of 0 still gives one empty page, because paint is
    // called only for i < count. This agrees with the minimum of one in both pageCount methods.
    for (int i = 0; i < std::max(count, 1); ++i) {
        // With perPage 24, index 24 opens page two and is painted at onPage 0. If the device
        // cannot start a page, the painter is ended before returning false.
        if (i > 0 && i % perPage == 0 && !device.newPage()) {
            if (error) *error = QStringLiteral("a new page could not be started");
            painter.end();
            return false;
        }
        if (i < count) paint(p, i, i % perPage);
    }
    painter.end();
    return true;
}

} // namespace

std::span<const LabelTemplate> LabelTemplates() {
    return kTemplates;
}

// An unknown id returns the first template (Letter30) instead of failing.
const LabelTemplate& LabelTemplateOf(LabelTemplateId id) {
    for (const LabelTemplate& t : kTemplates)
        if (t.id == id) return t;
    return kTemplates[0];
}

// The pointer refers to the static table, so it stays valid for the life of the program. For
// example, "L7159" finds "l7159".
const LabelTemplate* FindLabelTemplate(const QString& name) {
    for (const LabelTemplate& t : kTemplates)
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

// The order of the checks decides the result. The third argument wins over everything else. Any
// paperSize other than 1 gives Letter30 whatever the count. On A4, labelCount 1 gives A4_30, 2
// gives L7159, and any other value (including 0 or out-of-range values) gives A4_24.
const LabelTemplate& ChooseLabelTemplate(int paperSize, int labelCount, bool brantel) {
    if (brantel) return LabelTemplateOf(LabelTemplateId::Alternative);
    if (paperSize != 1) return LabelTemplateOf(LabelTemplateId::Letter30);
    if (labelCount == 1) return LabelTemplateOf(LabelTemplateId::A4_30);
    if (labelCount == 2) return LabelTemplateOf(LabelTemplateId::L7159);
    return LabelTemplateOf(LabelTemplateId::A4_24);
}

// For A4_24 at index 4: column 1 and row 1, so x = 0 + 70 and y = 5 + 36, giving a 70 × 36 box at
// (70, 41). Columns are placed by columnX, not by labelWidth. For L7159 the columns are 66 apart
// while the labels are 63.5 wide, which leaves a gap between columns.
QRectF LabelRect(const LabelTemplate& t, int indexOnPage) {
    const int column = indexOnPage % 3, row = indexOnPage / 3;
    return {t.left + t.columnX[std::size_t(column)], t.top + row * t.labelHeight, t.labelWidth,
            t.labelHeight};
}

// With perPage 24, a skip of 30 becomes 23 and a skip of -3 becomes 0. std::clamp needs perPage of
// at least 1, which every template in the table meets.
int ClampLabelSkip(int skip, const LabelTemplate& t) {
    return std::clamp(skip, 0, t.perPage - 1);
}

// Text such as "", "abc" or "3.5" does not parse as an int and counts as 0. " 7 " is trimmed and
// reads as 7.
int ClampLabelSkip(const QString& typed, const LabelTemplate& t) {
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    return ClampLabelSkip(ok ? n : 0, t);
}

// A value above -1 is rounded to the nearest int, so 255.4 gives 255. Exactly -2 gives white.
// Every other value at or below -1 gives the light grey.
int EdgeBarColour(double edge) {
    if (edge > -1) return int(std::lround(edge));
    if (edge == -2) return 0xFFFFFF;
    return 0xF5F5F5;
}

// The result holds the edge index shown by the bottom, top, left and right bars, in that order.
// For part types 7 and 34, the left bar shows edge 3 and the right bar shows edge 2.
std::array<int, 4> EdgeBarEdges(int partType) {
    if (partType == 7 || partType == 34) return {0, 1, 3, 2};
    return {0, 1, 2, 3};
}

// out is cleared first, so a failure leaves no bars behind. The unique_ptr deletes the symbol on
// every return path. The text is passed as UTF-8 in Unicode mode. show_hrt is 0 because callers
// draw the human-readable text themselves. Results below ZINT_ERROR, which are warnings, are
// accepted.
bool EncodeCode128(const QString& text, BarModules& out, QString* error) {
    out = {};
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) {
        if (error) *error = QStringLiteral("the bar code library could not start");
        return false;
    }
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    const QByteArray bytes = text.toUtf8();
    const int result = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()), 0);
    // errtxt is read while the symbol is still owned by the unique_ptr, before it is deleted.
    if (result >= ZINT_ERROR || !symbol->vector) {
        if (error)
            *error = QStringLiteral("bar code \"%1\": %2").arg(text, QString::fromLatin1(symbol->errtxt));
        return false;
    }
    // Every Code 128 symbol holds a bar one module wide (its stop pattern has several), so the narrowest
    // bar gives the vector's unit whatever the library's scale.
    double scale = 1e9, left = 1e9, right = -1e9;
    // The first pass finds the narrowest bar width, the leftmost x and the rightmost right edge.
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next) {
        scale = std::min(scale, double(r->width));
        left = std::min(left, double(r->x));
        right = std::max(right, double(r->x + r->width));
    }
    // With no rectangles, scale would stay at 1e9, and a zero-width bar would give 0. Both are
    // replaced by 1. The bars are then shifted so the first one starts at 0. For example, at a
    // library scale of 2, a bar at x 20 and width 2 with left 20 becomes (0, 1).
    if (scale <= 0 || scale > 1e8) scale = 1;
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
        out.bars.emplace_back((r->x - left) / scale, r->width / scale);
    // The width runs from the first bar's left edge to the last bar's right edge, so quiet zones
    // are not counted. With no bars the result is false and the width is 0.
    out.width = out.bars.empty() ? 0 : (right - left) / scale;
    return !out.bars.empty();
}

// The 20 reserves ten modules of quiet zone on each side. Example: a 60 mm box with a 100-module
// symbol gives 60 / 120 = 0.5 mm, which a cap of 0.33 lowers. The symbol is then 33 mm wide and
// starts 13.5 mm in. Every bar takes the box's full height.
void PaintBarCode(ReportPainter& p, const QRectF& mm, const BarModules& modules, double maxModuleMm) {
    if (modules.width <= 0) return;
    const double module = std::min(maxModuleMm, mm.width() / (modules.width + 20));
    const double x0 = mm.x() + (mm.width() - modules.width * module) / 2;
    for (const auto& [x, w] : modules.bars)
        p.box({x0 + x * module, mm.y(), w * module, mm.height()}, Qt::black, QColor());
}

// m_t holds a reference, so the template must outlive this object. Templates from the static table
// always do.
PartLabels::PartLabels(const LabelTemplate& t, std::vector<PieceRow> pieces, const QString& fontFamily)
    : m_t(t), m_pieces(std::move(pieces)), m_family(fontFamily) {}

// This is a ceiling division: 25 pieces at 24 per page give 2 pages. No pieces still gives 1 page.
int PartLabels::pageCount() const {
    return std::max(1, (int(m_pieces.size()) + m_t.perPage - 1) / m_t.perPage);
}

// Each of the four 1.2 mm bars is coloured from piece.edge at the index that EdgeBarEdges picks
// for its side. A blank piece gets only these bars.
void PartLabels::paintLabel(ReportPainter& p, const QRectF& r, const PieceRow& piece) const {
    // The four edge bars along the sides.
    const double bar = 1.2;
    const std::array<int, 4> edges = EdgeBarEdges(piece.partType);
    const std::array<QRectF, 4> bars = {
        QRectF(r.x(), r.bottom() - bar, r.width(), bar), // BottomLine
        QRectF(r.x(), r.y(), r.width(), bar),            // TopLine
        QRectF(r.x(), r.y(), bar, r.height()),           // LeftLine
        QRectF(r.right() - bar, r.y(), bar, r.height()), // RightLine
    };
    for (int i = 0; i < 4; ++i)
        p.box(bars[std::size_t(i)], barColour(piece.edge[std::size_t(edges[std::size_t(i)])]), QColor());
    if (piece.blank) return;
    // The inner area is inset by the bar plus 1 mm at the sides and plus 0.5 mm at the top and
    // bottom. Text takes 58% of the width when a bar code sits beside it, and 80% otherwise.
    const QRectF inner = r.adjusted(bar + 1, bar + 0.5, -(bar + 1), -(bar + 0.5));
    const double textWidth = inner.width() * (m_t.barCode ? 0.58 : 0.8);
    // Seven text lines must fit, capped at 3.2 mm each. For example, L7159's 33.8 mm label leaves
    // 30.4 mm, and 30.4 / 7 ≈ 4.3 is capped to 3.2. Letter30's 25.4 mm leaves 22 mm, giving about
    // 3.14.
    const double line = std::min(3.2, inner.height() / 7);
    double y = inner.y();
    // Each call draws one line at the current y and moves y down by one line, so the order of the
    // calls below sets the order on the label.
    const auto text = [&](const QString& s, bool bold = false, double points = 6.5) {
        p.text({inner.x(), y, textWidth, line}, s, Qt::AlignLeft | Qt::AlignVCenter, points, bold);
        y += line;
    };
    text(piece.description, true, 7);
    text(piece.material);
    text(QStringLiteral("%1 x %2").arg(piece.length_, piece.width_), true, 7);
    text(QStringLiteral("#%1  Item %2  Cab %3")
             .arg(piece.partNumber, QString::number(piece.item), piece.cabNumber));
    text(QStringLiteral("Sheet %1  Job %2").arg(piece.sheetId).arg(piece.projectId));
    text(piece.note);
    text(piece.job);
    // The area to the right of the text column, after a 1 mm gap.
    const QRectF right(inner.x() + textWidth + 1, inner.y(), inner.width() - textWidth - 1, inner.height());
    if (m_t.barCode) {
        // A bar code that is empty or blank, such as BlankPiece's " ", draws nothing. Text that
        // cannot be encoded also leaves the area empty, with no error.
        if (piece.barCode.trimmed().isEmpty()) return;
        BarModules modules;
        if (EncodeCode128(piece.barCode, modules)) {
            // The bar code is at most 14 mm tall and leaves 4 mm of the area for the 3 mm text
            // line drawn 0.5 mm below the bars.
            const double codeHeight = std::min(right.height() - 4, 14.0);
            PaintBarCode(p, {right.x(), right.y() + 1, right.width(), codeHeight}, modules, 0.33);
            p.text({right.x(), right.y() + 1.5 + codeHeight, right.width(), 3}, piece.barCode,
                   Qt::AlignCenter, 6.5);
        }
    } else {
        // The alternative template's coloured shape: red for parts with dados.
        p.box({right.right() - 8, right.y() + 1, 7, 7}, barColour(piece.dado[1]), Qt::black);
    }
}

// The loop's index picks the piece, and its onPage picks the label's place on the sheet.
bool PartLabels::render(QPagedPaintDevice& device, QString* error) const {
    return paintPages(
        device, int(m_pieces.size()), m_t.perPage, m_family,
        [this](ReportPainter& p, int index, int onPage) {
            paintLabel(p, LabelRect(m_t, onPage), m_pieces[std::size_t(index)]);
        },
        error);
}

// The page size comes from the template's paper, and render supplies the pages.
bool PartLabels::writePdf(const QString& path, QString* error) const {
    return WritePdfFile(
        path, ReportPageSize(m_t.paper), QStringLiteral("Labels"),
        [this](QPagedPaintDevice& device, QString* why) { return render(device, why); }, error);
}

// Any paper other than A4 gets the Letter template.
const CabinetLabelTemplate& CabinetLabelTemplateOf(ReportPaper paper) {
    return paper == ReportPaper::A4 ? kCabinetA4 : kCabinetLetter;
}

// Labels alternate between two columns. For example, index 3 is column 1, row 1, at (left +
// columnWidth, top + labelHeight). The column width is also the label width, so the labels touch.
QRectF CabinetLabelRect(const CabinetLabelTemplate& t, int indexOnPage) {
    const int column = indexOnPage % 2, row = indexOnPage / 2;
    return {t.left + column * t.columnWidth, t.top + row * t.labelHeight, t.columnWidth, t.labelHeight};
}

// The counts are taken in the order doors, drawers, pull-outs, shelves. Zero counts are left out,
// and non-zero counts (negative ones too) are kept. For example, (2, 0, 0, 1) gives "2DO_1SH", and
// all zeros give an empty string.
QString CabinetModelString(int doors, int drawers, int pullouts, int shelves) {
    QStringList parts;
    const std::pair<int, const char*> counts[] = {
        {doors, "DO"}, {drawers, "DR"}, {pullouts, "PU"}, {shelves, "SH"}};
    for (const auto& [n, code] : counts)
        if (n != 0) parts << QString::number(n) + QLatin1String(code);
    return parts.join(QLatin1Char('_'));
}

// Three queries run in order: the project's name for every label's title, the cabinets ordered by
// CabNum, then their parts. Any failed query clears out and reports its error. A missing project
// leaves the title empty. The removed text is taken out wherever it appears in the name.
bool ReadCabinetLabels(const QSqlDatabase& db, int projectId, LengthUnit unit, bool withoutDoors,
                       const QString& libraryFolder, std::vector<CabinetLabel>& out, QString* error) {
    out.clear();
    const auto fail = [&](const QSqlQuery& q) {
        if (error) *error = q.lastError().text();
        out.clear();
        return false;
    };
    QSqlQuery job(db);
    job.prepare(QStringLiteral("SELECT [Name] FROM [Project] WHERE [ProjectID] = ?"));
    job.addBindValue(projectId);
    if (!job.exec()) return fail(job);
    QString title = job.next() ? job.value(0).toString() : QString();
    title.remove(QStringLiteral("_part_list_2"));
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("SELECT [CabNum], [Model], [Width], [Depth], [Height], [Note], [Doors], [Drawers], "
                       "[Pullouts], [Shelves], [ImageLabels], [ImageNoDoorsLabels] FROM [Cabinets] "
                       "WHERE [ProjectID] = ? ORDER BY [CabNum]"));
    q.addBindValue(projectId);
    if (!q.exec()) return fail(q);
    while (q.next()) {
        CabinetLabel c;
        c.cabNum = q.value(0).toInt();
        c.model = q.value(1).toString();
        c.title = title;
        c.dimensions =
            QStringLiteral("%1 x %2 x %3")
                .arg(FormatLength(unit, q.value(2).toDouble()), FormatLength(unit, q.value(3).toDouble()),
                     FormatLength(unit, q.value(4).toDouble()));
        c.note = q.value(5).toString();
        c.modelStr = CabinetModelString(q.value(6).toInt(), q.value(7).toInt(), q.value(8).toInt(),
                                        q.value(9).toInt());
        // The picture is chosen in this order: the picture without doors when asked for and
        // stored, then the picture with doors, then the library file. A stored picture that does
        // not decode stays null, so the next choice is tried.
        const QByteArray doors = q.value(10).toByteArray(), noDoors = q.value(11).toByteArray();
        if (withoutDoors && !noDoors.isEmpty()) c.picture = QImage::fromData(noDoors);
        if (c.picture.isNull() && !doors.isEmpty()) c.picture = QImage::fromData(doors);
        if (c.picture.isNull() && !c.model.isEmpty()) {
            // The model names a picture of the library; it never leaves that folder.
            const QString file =
                QDir(libraryFolder).filePath(safeFileName(c.model + QStringLiteral("_s.png")));
            if (QFile::exists(file)) c.picture = QImage(file);
        }
        out.push_back(std::move(c));
    }
    // SQLite's TOTAL sums the quantities as a real number. Grouping joins parts of the same
    // cabinet, type and size into one line. Each row is added to every label with that CabNum, so
    // parts whose cabinet is not listed are dropped.
    QSqlQuery parts(db);
    parts.prepare(
        QStringLiteral("SELECT TOTAL([Quantity]) AS [Qty], [CabNum], [WD], [HT], [Description] FROM [Parts] "
                       "WHERE [ProjectID] = ? AND [PartType] IN (0,1,2,3,4,5,6,7,11,31,37) "
                       "GROUP BY [CabNum], [PartType], [Width], [Length] "
                       "ORDER BY [ProjectID], [CabNum], [PartType]"));
    parts.addBindValue(projectId);
    if (!parts.exec()) return fail(parts);
    while (parts.next()) {
        const int cabNum = parts.value(1).toInt();
        for (CabinetLabel& c : out)
            if (c.cabNum == cabNum)
                c.parts.push_back({parts.value(0).toDouble(), parts.value(2).toDouble(),
                                   parts.value(3).toDouble(), parts.value(4).toString()});
    }
    return true;
}

// m_t refers to one of the two static cabinet templates.
CabinetLabels::CabinetLabels(ReportPaper paper, std::vector<CabinetLabel> labels, LengthUnit unit,
                             const QString& fontFamily)
    : m_t(CabinetLabelTemplateOf(paper)), m_labels(std::move(labels)), m_unit(unit), m_family(fontFamily) {}

int CabinetLabels::pageCount() const {
    return std::max(1, (int(m_labels.size()) + m_t.perPage - 1) / m_t.perPage);
}

// Each label is inset by 2 mm. The model fills the left 60% and "# number" the right 40%, both in
// 10 pt bold. Below them come a 30 mm picture and a text column 32 mm in, with four 3.6 mm lines
// where the dimensions are bold.
bool CabinetLabels::render(QPagedPaintDevice& device, QString* error) const {
    return paintPages(
        device, int(m_labels.size()), m_t.perPage, m_family,
        [this](ReportPainter& p, int index, int onPage) {
            const CabinetLabel& c = m_labels[std::size_t(index)];
            const QRectF r = CabinetLabelRect(m_t, onPage).adjusted(2, 2, -2, -2);
            const QRectF picture(r.x(), r.y() + 6, 30, 30);
            p.text({r.x(), r.y(), r.width() * 0.6, 5}, c.model, Qt::AlignLeft | Qt::AlignVCenter, 10, true);
            p.text({r.x() + r.width() * 0.6, r.y(), r.width() * 0.4, 5}, QStringLiteral("# %1").arg(c.cabNum),
                   Qt::AlignRight | Qt::AlignVCenter, 10, true);
            if (!c.picture.isNull()) {
                // The image is copied into the lambda, which QImage's implicit sharing keeps
                // cheap, so the drawing does not depend on the label's lifetime.
                const QImage image = c.picture;
                p.picture(picture, QSizeF(image.size()),
                          [image](QPainter& painter) { painter.drawImage(0, 0, image); });
            }
            const double x = r.x() + 32, w = r.width() - 32;
            double y = r.y() + 6;
            for (const QString& s : {c.title, c.dimensions, c.modelStr, c.note}) {
                p.text({x, y, w, 3.6}, s, Qt::AlignLeft | Qt::AlignVCenter, 7, s == c.dimensions);
                y += 3.6;
            }
            // The carcass parts, as many as the label holds.
            y += 0.5;
            for (const CabinetPart& part : c.parts) {
                // A part line is drawn only if it fits completely. On a 50.8 mm label, the inset
                // leaves 46.8 mm. After 6 + 14.4 + 0.5 mm, 25.9 mm remain, which holds eight 3.2
                // mm part lines.
                if (y + 3.2 > r.bottom()) break;
                p.text({x, y, w, 3.2},
                       QStringLiteral("%1 x %2  %3  (%4)")
                           .arg(FormatLength(m_unit, part.wd), FormatLength(m_unit, part.ht),
                                part.description, FormatGeneral(part.qty)),
                       Qt::AlignLeft | Qt::AlignVCenter, 6);
                y += 3.2;
            }
        },
        error);
}

bool CabinetLabels::writePdf(const QString& path, QString* error) const {
    return WritePdfFile(
        path, ReportPageSize(m_t.paper), QStringLiteral("Cabinet Labels"),
        [this](QPagedPaintDevice& device, QString* why) { return render(device, why); }, error);
}
