// The printed reports laid out band by band.
#include "reports/reports.h"

#include "core/safe_name.h"
#include "data/part_model.h"
#include "optimizer/cut_sequence.h"
#include "optimizer/material.h"

#include <QDir>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>
#include <map>
#include <memory>

namespace {

using namespace report_text;

QString number(double x, std::string_view pattern = "0.00") {
    return FormatNumberPattern(x, pattern);
}

QString money(double x) {
    return FormatNumberPattern(x, "#,##0.00");
}

QString percent(double fraction) {
    return FormatNumberPattern(fraction * 100, "#0.0") + QLatin1Char('%');
}

// A line of text across the report.
void addText(ReportLayout& layout, const QString& text, double points = 8, bool bold = false,
             double height = 5) {
    // Each call both paints and records: the band draws the line on the page, and the ReportText
    // entry carries the same words to the HTML, CSV and RTF output. The lambda captures text, size
    // and weight by value because the layout keeps the band and paints it later.
    layout.addBand(height, [text, points, bold](ReportPainter& p, const QRectF& r) {
        p.text(r, text, Qt::AlignLeft | Qt::AlignVCenter, points, bold);
    });
    // Only cells, bold and points are set here, so the entry keeps its default Text kind, no table
    // and black colour.
    layout.addText({.cells = {text}, .bold = bold, .points = points});
}

// A band with no paint function, used only to push the next band down. Nothing is added to the
// texts, so the text files show no gap here.
void addGap(ReportLayout& layout, double height = 3) {
    layout.addBand(height, {});
}

// Always returns false, so a bool function can return it directly. The optional-returning reports
// use it with the comma operator and then return std::nullopt. The error is written only when the
// caller passed a pointer.
bool queryFailed(const QSqlQuery& q, QString* error) {
    if (error) *error = q.lastError().text();
    return false;
}

QString lengthOf(const ReportContext& c, const QVariant& mm) {
    return FormatLength(c.unit, mm.toDouble());
}

} // namespace

// QString::remove drops every occurrence of the suffix, not only a trailing one. For example,
// "Kitchen_part_list_2" becomes "Kitchen".
QString ReportTitle(const QString& jobName) {
    QString title = jobName;
    title.remove(QStringLiteral("_part_list_2"));
    return title;
}

QString ReportTime(const QDateTime& time) {
    // The C locale keeps the month abbreviation in English whatever the system locale is.
    return QLocale::c().toString(time, QStringLiteral("MMM d, yyyy hh:mm"));
}

QString ReportContext::tr(const char* english) const {
    const QString text = QString::fromLatin1(english);
    // Without a translate function, the English text is returned unchanged.
    return translate ? translate(text) : text;
}

ReportHeaderValues ReportContext::header(const char* caption) const {
    // The note is left empty; a report that wants one, such as the assembly list, sets it on the
    // returned copy.
    ReportHeaderValues h;
    h.title = ReportTitle(jobName);
    h.reportName = tr(caption);
    h.currentTime = ReportTime(now);
    h.pageWord = tr(kPage);
    return h;
}

QString ReportContext::areaUnit() const {
    // The same squareFeet flag chooses feet over metres in linearUnit, so area and cut-length
    // captions always use the same system.
    return tr(squareFeet ? units_text::kSquareFeet : units_text::kSquareMetres);
}

QString ReportContext::codeDescCaption() const {
    return tr(useCode ? kCode : kDescription);
}

QString ReportContext::linearUnit() const {
    return tr(squareFeet ? units_text::kFeet : units_text::kMetres);
}

QString ReportFilePath(const QString& jobsFolder, const QString& jobName, const QString& outputName,
                       const QString& suffix) {
    // Both the job folder name and the file name pass through safeFileName. The suffix is joined
    // before cleaning, so the dot is subject to the same rules. The folder is not created here.
    return QDir(QDir(jobsFolder).filePath(safeFileName(jobName)))
        .filePath(safeFileName(outputName + QLatin1Char('.') + suffix));
}

std::optional<ReportLayout> CutPlanReport(const ReportContext& c, const PrintTables& tables,
                                          const CutPlanOptions& options, QString* error) {
    // No sheets gives no report, and error is left untouched.
    if (tables.sheets.empty()) return std::nullopt;
    ReportLayout layout(c.paper, c.fontFamily);
    layout.setHeader(c.header(kCutPlans));
    const double width = layout.contentWidth();
    // The picture spans the content width and keeps the aspect ratio of kPlanPictureSize. For
    // example, a 190 mm width with a source twice as wide as it is high gives a 95 mm tall
    // picture.
    const double pictureHeight = width * kPlanPictureSize.height() / kPlanPictureSize.width();
    // Cut sequences are computed once per material and reused for every sheet of that material.
    std::map<const TMaterial*, std::vector<SheetCuts>> cutsOf;
    const PlanMaterialRow* materialRow = nullptr;
    for (const SheetRow& sheet : tables.sheets) {
        const TMaterial& m = *sheet.material;
        for (const PlanMaterialRow& mr : tables.materials)
            if (mr.material == sheet.material) materialRow = &mr;
        const tPack& run = *m.run;
        std::vector<const TPart*> pieces = PiecesOfSheet(m, *sheet.stock);
        const std::vector<SawCut>* cuts = nullptr;
        if (options.showCuts) {
            auto found = cutsOf.find(&m);
            if (found == cutsOf.end()) {
                std::vector<SheetCuts> sheets;
                // A failing sequence run aborts the whole report, with the error pointer passed
                // straight through.
                if (!RunCutSequences(run, sheets, error)) return std::nullopt;
                found = cutsOf.emplace(&m, std::move(sheets)).first;
            }
            for (const SheetCuts& sc : found->second)
                if (sc.sheet == sheet.stock->sheet) cuts = &sc.cuts;
        }
        // The panel's heading and the picture are one band, so they stay on one page.
        const QString panel = sheet.panel, planNumber = sheet.planNumber;
        // Copied into locals so the [=] lambdas below hold their own values. The layout stores
        // these lambdas and calls them at render time, after this function has returned.
        const double kerf = run.kerf, trim = run.trim;
        const tFreeRect stock = *sheet.stock;
        const CutPlanOptions o = options;
        std::vector<SawCut> cutList = cuts ? *cuts : std::vector<SawCut>{};
        // One painting function serves both the page band, through p.picture, and the Picture
        // text, so both outputs draw the same plan.
        const auto paintPlan = [=](QPainter& painter) {
            SheetDrawing drawing;
            drawing.geometry = PlanPictureGeometry(stock.length, stock.width, trim, kerf);
            drawing.layout = o.layout;
            drawing.kerf = kerf;
            drawing.parts = pieces;
            PaintPlanPicture(painter, drawing, o.style, {o.color, true});
            if (!cutList.empty())
                PaintCuts(painter, drawing.geometry, drawing.layout, kerf, cutList, o.style);
        };
        // The band is 6 mm of heading plus the picture height, so the heading can never be
        // separated from its plan by a page break.
        layout.addBand(6 + pictureHeight, [=](ReportPainter& p, const QRectF& r) {
            // The heading row is split 80/20: the panel name on the left and the plan number
            // right-aligned, both 10 point bold.
            p.text({r.x(), r.y(), r.width() * 0.8, 6}, panel, Qt::AlignLeft | Qt::AlignVCenter, 10, true);
            p.text({r.x() + r.width() * 0.8, r.y(), r.width() * 0.2, 6}, planNumber,
                   Qt::AlignRight | Qt::AlignVCenter, 10, true);
            p.picture(QRectF(r.x(), r.y() + 6, r.width(), pictureHeight), QSizeF(kPlanPictureSize),
                      paintPlan);
        });
        // In the text files the two heading parts become one bold line, joined by two spaces.
        layout.addText({.cells = {panel + QStringLiteral("  ") + planNumber}, .bold = true, .points = 10});
        layout.addText(
            {.kind = ReportText::Kind::Picture, .source = QSizeF(kPlanPictureSize), .paint = paintPlan});
        addText(layout, sheet.summary, 8, true);
        if (materialRow) addText(layout, materialRow->summary, 7);
        if (cuts && !cuts->empty()) {
            // The saw's cuts in order, four to a line.
            QStringList line;
            // Emits the gathered cuts as one 4 mm line joined by five spaces. It does nothing when
            // the line is empty, so the final flush after an exact multiple of four adds no blank
            // line.
            const auto flush = [&] {
                if (line.isEmpty()) return;
                addText(layout, line.join(QStringLiteral("     ")), 7, false, 4);
                line.clear();
            };
            addText(layout, c.tr(kCuts), 8, true, 4.5);
            for (const SawCut& cut : *cuts) {
                // A cut numbered 3 along X reads "3. X", then its position and its from-to span in
                // parentheses, each length in FormatLength's form for the report's unit.
                line << QStringLiteral("%1. %2 %3 (%4 - %5)")
                            .arg(cut.n)
                            .arg(cut.axis == CutAxis::X ? QLatin1Char('X') : QLatin1Char('Y'))
                            .arg(FormatLength(c.unit, cut.at), FormatLength(c.unit, cut.from),
                                 FormatLength(c.unit, cut.to));
                // With ten cuts, the loop flushes lines of four and four, and the last two wait
                // for the final flush.
                if (line.size() == 4) flush();
            }
            flush();
        }
        // The pieces in three columns: Width, Length, CodeDesc, Cab and Note each.
        std::vector<ReportColumn> columns;
        // There are three groups of five columns, fifteen in all. The fixed widths total 3 × 33 =
        // 99 mm, and the shares total 3 × 5 = 15. On a 190 mm width, the 91 mm left gives one
        // share about 6.07 mm, so each CodeDesc column gets about 18.2 mm and each Note column
        // about 12.1 mm.
        for (int i = 0; i < 3; ++i) {
            columns.push_back({c.tr(kWidth), 13, Qt::AlignRight});
            columns.push_back({c.tr(kLength), 13, Qt::AlignRight});
            columns.push_back({c.codeDescCaption(), -3});
            columns.push_back({c.tr(kCab), 7});
            columns.push_back({c.tr(kNote), -2});
        }
        ReportTable table(layout, columns);
        // The header is added before any row so that rows carried to a new page repeat it.
        table.addHeader();
        std::vector<const PieceRow*> rows;
        // Blank pieces are skipped, and pieces are matched to the sheet by sheetId.
        for (const PieceRow& piece : tables.pieces)
            if (!piece.blank && piece.sheetId == sheet.sheetId) rows.push_back(&piece);
        // Three pieces share a row. With seven pieces, the rows hold 3, 3 and 1 pieces, and the
        // last row has only five cells.
        for (std::size_t i = 0; i < rows.size(); i += 3) {
            QStringList cells;
            for (std::size_t k = i; k < i + 3 && k < rows.size(); ++k) {
                const PieceRow& r = *rows[k];
                // Each caption over its own dimension (see the report notes in docs/architecture.md).
                cells << r.width_ << r.length_ << r.codeDesc << r.cabNumber << r.note;
            }
            table.addRow(cells);
        }
        // A 4 mm gap separates one sheet's block from the next.
        addGap(layout, 4);
    }
    return layout;
}

std::optional<ReportLayout> SummaryReport(const ReportContext& c, const std::vector<SummaryRow>& rows) {
    // No rows gives no report.
    if (rows.empty()) return std::nullopt;
    ReportLayout layout(c.paper, c.fontFamily);
    layout.setHeader(c.header(kMaterialSummary));
    const std::vector<ReportColumn> columns = {
        {c.tr(kDescription), -3},
        {c.tr(kLength), 14, Qt::AlignRight},
        {c.tr(kThickness), 17, Qt::AlignRight},
        {c.tr(kWidth), 14, Qt::AlignRight},
        {c.tr(kArea) + QLatin1Char(' ') + c.areaUnit(), 20, Qt::AlignRight},
        {c.tr(kWaste), 12, Qt::AlignRight},
        {c.tr(kCutLength) + QLatin1Char(' ') + c.linearUnit(), 27, Qt::AlignRight},
        {c.tr(kCost), 15, Qt::AlignRight},
        {c.tr(kParts), 10, Qt::AlignRight},
        {c.tr(kSheets), 13, Qt::AlignRight},
        {c.tr(kWasteCost), 19, Qt::AlignRight},
    };
    // Converts square millimetres to the report's area unit. For example, 2,500,000 mm² becomes
    // 2.50 in square metres.
    const auto area = [&](double mm2) {
        return number(c.squareFeet ? mm2 / SquareMillimetresPerSquareFoot : mm2 / 1e6);
    };
    // 304.8 mm make one foot. For example, 3048 mm prints as 10.00 in feet or 3.05 in metres.
    const auto cutLength = [&](double mm) { return number(c.squareFeet ? mm / 304.8 : mm / 1000); };
    // The Total label takes the description column. Length, thickness and width are left blank,
    // and the sheets column reads "lines (sheets)".
    const auto totalsCells = [&](const SummaryTotals& t) {
        return QStringList{c.tr(kTotal),
                           {},
                           {},
                           {},
                           area(t.partsArea),
                           percent(t.waste),
                           cutLength(t.perimeter),
                           money(t.sheetCost),
                           QString::number(t.parts),
                           QStringLiteral("%1 (%2)").arg(t.lines).arg(t.sheets),
                           money(t.wasteCost)};
    };
    // Grouped by thickness and material name, in the order the groups first come.
    std::vector<QString> order;
    // The std::map sorts its keys, so the order vector is what keeps the groups in
    // first-appearance order. The key joins the formatted thickness with the description, so one
    // material in two thicknesses forms two groups.
    std::map<QString, std::vector<const SummaryRow*>> groups;
    for (const SummaryRow& r : rows) {
        const QString key = FormatLength(c.unit, r.thickness) + QLatin1Char(' ') + r.description;
        // count is checked before operator[], which would insert the key and hide that it is new.
        if (!groups.count(key)) order.push_back(key);
        groups[key].push_back(&r);
    }
    for (const QString& key : order) {
        // Each group gets a 9 point bold heading, then its own table with its own column header.
        addText(layout, key, 9, true, 6);
        ReportTable table(layout, columns);
        table.addHeader();
        // Copies of the group's rows are gathered for SumSummary, which takes a vector of rows
        // rather than pointers.
        std::vector<SummaryRow> groupRows;
        int line = 0;
        for (const SummaryRow* r : groups[key]) {
            groupRows.push_back(*r);
            ++line;
            // The line number counts within the group, with the sheet count appended when it is
            // not 1. For example, the third row using four sheets reads "3 (4)".
            const QString lineText = r->sheetCount == 1
                                         ? QString::number(line)
                                         : QStringLiteral("%1 (%2)").arg(line).arg(r->sheetCount);
            table.addRow({r->description, FormatLength(c.unit, r->length), FormatLength(c.unit, r->thickness),
                          FormatLength(c.unit, r->width), area(r->partsArea), percent(r->waste),
                          cutLength(r->perimeter), money(r->sheetCost), QString::number(r->partsCount),
                          lineText, money(r->wasteCost)});
        }
        // Each group ends with its own totals line.
        table.addTotals(totalsCells(SumSummary(groupRows)));
        addGap(layout);
    }
    // The grand total has a heading but no column header band, only the totals line. Its sums come
    // from SumSummary over every row, not from adding up the group totals.
    addText(layout, c.tr(kTotal), 9, true, 6);
    ReportTable grand(layout, columns);
    grand.addTotals(totalsCells(SumSummary(rows)));
    return layout;
}

std::optional<ReportLayout> EdgingSummaryReport(const ReportContext& c,
                                                const std::vector<EdgingSummaryRow>& rows) {
    // No rows gives no report.
    if (rows.empty()) return std::nullopt;
    ReportLayout layout(c.paper, c.fontFamily);
    layout.setHeader(c.header(kEdgingSummary));
    ReportTable table(layout, {{c.tr(kCode), 25},
                               {c.tr(kFullName), -3},
                               {c.tr(kThickness), 20, Qt::AlignRight},
                               {c.tr(kLength) + QLatin1Char(' ') + c.linearUnit(), 25, Qt::AlignRight},
                               {c.tr(kStrips), 15, Qt::AlignRight},
                               {c.tr(kCost), 25, Qt::AlignRight}});
    table.addHeader();
    // Running sums for the totals line, accumulated as the rows are added.
    double length = 0, cost = 0;
    int strips = 0;
    for (const EdgingSummaryRow& r : rows) {
        table.addRow({r.Code, r.FullName, r.Thickness, number(r.TotalLength), QString::number(r.Strips),
                      money(r.TotalCost)});
        length += r.TotalLength;
        cost += r.TotalCost;
        strips += r.Strips;
    }
    // The first three columns are blank. Length, strips and cost carry the sums, formatted the
    // same way as the rows above.
    table.addTotals({{}, {}, {}, number(length), QString::number(strips), money(cost)});
    return layout;
}

bool ReadHardwareSummary(const ReportContext& c, std::vector<HardwareRow>& rows, QString* error) {
    // Cleared first, so on a failed query the caller gets an empty vector along with the false
    // result.
    rows.clear();
    QSqlQuery q(c.db);
    // SQLite's TOTAL returns a floating value, 0.0 when there is nothing to add, so the quantity
    // is read as a double.
    q.prepare(
        QStringLiteral("SELECT TOTAL([Quantity]) AS Qty, [Assembly], [Item], [Attribute] FROM [Hardware] "
                       "WHERE [ProjectID] = ? GROUP BY [Assembly], [Item], [Attribute]"));
    q.addBindValue(c.projectId);
    if (!q.exec()) return queryFailed(q, error);
    // Values are read by index in the SELECT's order: quantity, assembly, item and attribute.
    while (q.next())
        rows.push_back(
            {q.value(0).toDouble(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return true;
}

std::optional<ReportLayout> HardwareReport(const ReportContext& c, const std::vector<HardwareRow>& rows) {
    // An empty list gives no report.
    if (rows.empty()) return std::nullopt;
    ReportLayout layout(c.paper, c.fontFamily);
    layout.setHeader(c.header(kHardwareSummary));
    ReportTable table(layout, {{c.tr(kQuantity), 20, Qt::AlignRight},
                               {c.tr(kAssemblyCol), -2},
                               {c.tr(kItem), -3},
                               {c.tr(kAttribute), -2}});
    table.addHeader();
    for (const HardwareRow& r : rows)
        table.addRow({FormatGeneral(r.quantity), r.assembly, r.item, r.attribute});
    return layout;
}

std::optional<ReportLayout> PartsReport(const ReportContext& c, const PartModel& parts) {
    // A model with no rows gives no report.
    if (parts.rowCount() == 0) return std::nullopt;
    ReportLayout layout(c.paper, c.fontFamily);
    layout.setHeader(c.header(kPartsList));
    struct Field {
        const char* name;
        const char* caption;
        double width;
        Qt::Alignment align;
    };
    // Each entry gives the model column to read, the caption constant, the width (negative values
    // are shares) and the alignment. The entries' order sets both the column order and the cell
    // order.
    static const Field fields[] = {
        {"PartID", kPartId, 12, Qt::AlignLeft},         {"Quantity", kQty, 8, Qt::AlignRight},
        {"Thickness_", kThickness, 15, Qt::AlignRight}, {"Width_", kWidth, 13, Qt::AlignRight},
        {"Length_", kLength, 13, Qt::AlignRight},       {"Description", kDescription, -3, Qt::AlignLeft},
        {"Material", kMaterial, -3, Qt::AlignLeft},     {"Status", kStatus, 10, Qt::AlignCenter},
        {"Cabinet", kCabinet, 12, Qt::AlignLeft},       {"Note", kNote, -4, Qt::AlignLeft},
        {"Edging", kEdging, 16, Qt::AlignLeft},         {"Model", kModel, -2, Qt::AlignLeft},
    };
    std::vector<ReportColumn> columns;
    std::vector<int> modelColumns;
    for (const Field& f : fields) {
        columns.push_back({c.tr(f.caption), f.width, f.align});
        // The model column of each field is looked up once. A negative index is printed as a blank
        // cell in every row.
        modelColumns.push_back(parts.columnOf(QString::fromLatin1(f.name)));
    }
    ReportTable table(layout, columns);
    // Set before addHeader so that the header and every row use 7 points.
    table.setPoints(7);
    table.addHeader();
    const int status = parts.columnOf(u"Status");
    for (int row = 0; row < parts.rowCount(); ++row) {
        QStringList cells;
        for (const int column : modelColumns)
            cells << (column >= 0 ? parts.data(parts.index(row, column)).toString() : QString());
        // A part the last optimization did not place prints red.
        const bool placed =
            status >= 0 && parts.data(parts.index(row, status)).toString() == QLatin1String("*");
        table.addRow(cells, placed ? QColor(Qt::black) : QColor(Qt::red));
    }
    return layout;
}

std::optional<ReportLayout> MaterialsReport(const ReportContext& c, QString* error) {
    QSqlQuery q(c.db);
    // The inventory is not filtered by project. A failed query fills error and gives no report.
    if (!q.exec(
            QStringLiteral("SELECT [MaterialID], [Material], [TH], [WD], [HT], [HasGrain] FROM [Material] "
                           "ORDER BY [Material], [TH]")))
        return queryFailed(q, error), std::nullopt;
    ReportLayout layout(c.paper, c.fontFamily);
    ReportHeaderValues header = c.header(kSheetsList);
    // The caption becomes "<sheets list> - <inventory>", both parts translated.
    header.reportName += QStringLiteral(" - ") + c.tr(kInventory);
    layout.setHeader(header);
    ReportTable sheets(layout, {{c.tr(kMaterial), -3},
                                {c.tr(kThickness), 20, Qt::AlignRight},
                                {c.tr(kWidth), 22, Qt::AlignRight},
                                {c.tr(kLength), 22, Qt::AlignRight},
                                {c.tr(kGrain), 16, Qt::AlignCenter}});
    sheets.addHeader();
    // Tracks whether any material row came back. The layout is built before that is known, and it
    // is dropped when nothing was read.
    bool any = false;
    while (q.next()) {
        any = true;
        // Each material prints as a bold line with thickness, width and length. The grain column
        // reads the translated yes when HasGrain is set and is otherwise empty.
        sheets.addRow({q.value(1).toString(), lengthOf(c, q.value(2)), lengthOf(c, q.value(3)),
                       lengthOf(c, q.value(4)), q.value(5).toBool() ? c.tr(kYes) : QString()},
                      Qt::black, true);
        // A fresh query per material runs while the outer query is still being stepped. Any
        // failure abandons the whole report.
        QSqlQuery o(c.db);
        o.prepare(QStringLiteral(
            "SELECT [WD], [HT], [Quantity] FROM [Partial] WHERE [MaterialID] = ? ORDER BY [ID]"));
        o.addBindValue(q.value(0));
        if (!o.exec()) return queryFailed(o, error), std::nullopt;
        while (o.next()) {
            // Off-cut lines are indented by four spaces and leave the thickness cell empty. The
            // grain column carries the count instead, so a quantity of 3 reads "x 3".
            const QString offCut = QStringLiteral("    %1").arg(c.tr(kOffCuts));
            sheets.addRow({offCut, QString(), lengthOf(c, o.value(0)), lengthOf(c, o.value(1)),
                           QStringLiteral("x %1").arg(o.value(2).toInt())});
        }
    }
    if (!any) return std::nullopt;
    return layout;
}

std::optional<ReportLayout> EdgingListReport(const ReportContext& c, QString* error) {
    QSqlQuery q(c.db);
    // A failed query fills error and gives no report.
    if (!q.exec(
            QStringLiteral("SELECT [Code], [Description], [FullName], [Cost], [TH], [Color] FROM [Edging] "
                           "ORDER BY [Code]")))
        return queryFailed(q, error), std::nullopt;
    ReportLayout layout(c.paper, c.fontFamily);
    layout.setHeader(c.header(kEdgingList));
    ReportTable table(layout, {{c.tr(kCode), 22},
                               {c.tr(kDescription), -3},
                               {c.tr(kFullName), -3},
                               {c.tr(kCost), 20, Qt::AlignRight},
                               {c.tr(kThickness), 20, Qt::AlignRight},
                               {c.tr(kColour), 16}});
    table.addHeader();
    // The left offset of the last (colour) column. The table starts at x 0, so it is added to the
    // band's left edge below.
    const double colourX = table.columnX().back();
    bool any = false;
    while (q.next()) {
        any = true;
        // The sixth cell is left empty: on the page the colour box is drawn there, and in the
        // files it is filled with the colour's name.
        table.addRow({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                      FormatCost(q.value(3).toLongLong()), lengthOf(c, q.value(4)), QString()});
        // The colour box over the last cell of the row just added; the files name the colour there.
        const QColor colour = StoredColor(q.value(5).toDouble());
        if (colour.isValid()) layout.lastText().cells.last() = colour.name();
        // The band just appended for this row is the last in the list.
        ReportBand& row = layout.band(int(layout.bands().size()) - 1);
        // The row's own painter is copied before being replaced. The new lambda calls that copy
        // first, so it cannot end up calling itself.
        const BandPaint cells = row.paint;
        row.paint = [cells, colour, colourX](ReportPainter& p, const QRectF& r) {
            cells(p, r);
            // The box is 10 mm wide, starts 1 mm into the column and is inset 0.6 mm top and
            // bottom; a 4.6 mm row gives a 3.4 mm box. Without a valid colour it is white with a
            // black frame.
            p.box({r.x() + colourX + 1, r.y() + 0.6, 10, r.height() - 1.2},
                  colour.isValid() ? colour : Qt::white, colour.isValid() ? colour : QColor(Qt::black));
        };
    }
    if (!any) return std::nullopt;
    return layout;
}

std::optional<ReportLayout> AssemblyReport(const ReportContext& c, int sections, QString* error) {
    QSqlQuery cabinets(c.db);
    cabinets.prepare(QStringLiteral("SELECT [CabNum], [Quantity], [Category], [Doors], [Drawers], [Shelves], "
                                    "[Pullouts], [Dividers], [Model], [Height], [Width], [Depth], [Price], "
                                    "[ImageDoors], [ImageNoDoors], [Cabinet] FROM [Cabinets] "
                                    "WHERE [ProjectID] = ? ORDER BY [CabNum]"));
    cabinets.addBindValue(c.projectId);
    // A failed cabinet query fills error and gives no report.
    if (!cabinets.exec()) return queryFailed(cabinets, error), std::nullopt;
    ReportLayout layout(c.paper, c.fontFamily);
    ReportHeaderValues header = c.header(kAssembly);
    // The header note reads "Note: <job note>    ID: <project id>".
    header.note = QStringLiteral("%1: %2    %3: %4").arg(c.tr(kNote), c.jobNote, c.tr(kId)).arg(c.projectId);
    layout.setHeader(header);
    // The detail sections read only; a job without doors, boxes or hardware simply has none to list.
    const auto detail = [&](const QString& sql, int cabNum, QSqlQuery& q) {
        // The shared query is replaced by a fresh one each time, bound to the project and then the
        // cabinet number, matching the two placeholders in that order.
        q = QSqlQuery(c.db);
        q.prepare(sql);
        q.addBindValue(c.projectId);
        q.addBindValue(cabNum);
        return q.exec();
    };
    // A section with rows: its heading, column header and rows; a section without rows is left out.
    const auto section = [&](const char* heading, std::vector<ReportColumn> columns,
                             const std::function<QStringList()>& row, QSqlQuery& q) {
        // Rows are gathered before anything is added, so the heading and table appear only when
        // the section has rows. The row function reads q's current record, so it must run right
        // after each next().
        std::vector<QStringList> rows;
        while (q.next())
            rows.push_back(row());
        if (rows.empty()) return;
        addText(layout, c.tr(heading), 8, true, 4.5);
        // The section table starts 8 mm in from the left, under its heading.
        ReportTable t(layout, std::move(columns), 8);
        t.addHeader();
        for (const QStringList& r : rows)
            t.addRow(r);
    };
    bool any = false;
    while (cabinets.next()) {
        any = true;
        const int cabNum = cabinets.value(0).toInt();
        QStringList values;
        // Collects the fields from Quantity through Model, which match the eight captions below in
        // order. values[7] is the model, used in the title.
        for (int i = 1; i <= 8; ++i)
            values << cabinets.value(i).toString();
        const QString size = QStringLiteral("%1 x %2 x %3")
                                 .arg(lengthOf(c, cabinets.value(9)), lengthOf(c, cabinets.value(10)),
                                      lengthOf(c, cabinets.value(11)));
        const QString price = cabinets.value(12).toString();
        // The decoded images are shared between the page band and the Picture texts. Empty or
        // undecodable data gives a null image, which is framed but not drawn.
        auto withDoors = std::make_shared<QImage>(QImage::fromData(cabinets.value(13).toByteArray()));
        auto noDoors = std::make_shared<QImage>(QImage::fromData(cabinets.value(14).toByteArray()));
        const QString title = QStringLiteral("%1 %2 - %3").arg(c.tr(kCabinet)).arg(cabNum).arg(values[7]);
        const QStringList captions = {c.tr(kQuantity), c.tr(kCategory), c.tr(kDoors),    c.tr(kDrawers),
                                      c.tr(kShelves),  c.tr(kPullouts), c.tr(kDividers), c.tr(kModel)};
        const QString sizeCaption =
            QStringLiteral("%1 x %2 x %3").arg(c.tr(kHeight), c.tr(kWidth), c.tr(kDepth));
        const QString priceCaption = c.tr(kPrice);
        // The 40 mm band holds a 6 mm title, then two 30 mm picture boxes from 7 mm down (ending
        // at 37 mm), with the captioned values to their right.
        layout.addBand(40, [=](ReportPainter& p, const QRectF& r) {
            p.text({r.x(), r.y(), r.width(), 6}, title, Qt::AlignLeft | Qt::AlignVCenter, 10, true);
            const QRectF pic1(r.x(), r.y() + 7, 30, 30), pic2(r.x() + 32, r.y() + 7, 30, 30);
            for (const auto& pair : {std::pair{withDoors, pic1}, std::pair{noDoors, pic2}}) {
                const std::shared_ptr<QImage> image = pair.first;
                p.box(pair.second, QColor(), QColor(200, 200, 200));
                if (!image->isNull())
                    p.picture(pair.second, QSizeF(image->size()),
                              [image](QPainter& painter) { painter.drawImage(0, 0, *image); });
            }
            double y = r.y() + 7;
            for (int i = 0; i < captions.size(); ++i) {
                // Captions are laid out in two columns, 66 mm and 126 mm from the left, stepping
                // down 4.5 mm after each second one. Eight captions take four rows, so size lands
                // 25 mm down and price 29.5 mm down.
                const double x = r.x() + 66 + (i % 2) * 60;
                p.text({x, y, 24, 4}, captions[i] + QLatin1Char(':'), Qt::AlignLeft | Qt::AlignVCenter, 8,
                       true);
                p.text({x + 24, y, 34, 4}, values[i]);
                if (i % 2 == 1) y += 4.5;
            }
            p.text({r.x() + 66, y, 40, 4}, sizeCaption + QLatin1Char(':'), Qt::AlignLeft | Qt::AlignVCenter,
                   8, true);
            p.text({r.x() + 106, y, 60, 4}, size);
            y += 4.5;
            p.text({r.x() + 66, y, 24, 4}, priceCaption + QLatin1Char(':'), Qt::AlignLeft | Qt::AlignVCenter,
                   8, true);
            p.text({r.x() + 90, y, 40, 4}, price);
        });
        layout.addText({.cells = {title}, .bold = true, .points = 10});
        // Only pictures that decoded go to the files.
        for (const auto& image : {withDoors, noDoors})
            if (!image->isNull())
                layout.addText({.kind = ReportText::Kind::Picture,
                                .source = QSizeF(image->size()),
                                .paint = [image](QPainter& painter) { painter.drawImage(0, 0, *image); }});
        {
            // The cabinet's values as a table of two columns in the files.
            const int table = layout.newTable();
            // Rows sharing this table number, with no Header entry, make a two-column caption and
            // value table in the files.
            for (int i = 0; i < captions.size(); ++i)
                layout.addText(
                    {.kind = ReportText::Kind::Row, .cells = {captions[i], values[i]}, .table = table});
            layout.addText({.kind = ReportText::Kind::Row, .cells = {sizeCaption, size}, .table = table});
            layout.addText({.kind = ReportText::Kind::Row, .cells = {priceCaption, price}, .table = table});
        }
        // One query object is reused by every section; each call to detail replaces it.
        QSqlQuery q(c.db);
        // Each section is included only when its bit is set in sections.
        if (sections & kAssemblyDoors) {
            if (!detail(
                    QStringLiteral("SELECT IFNULL(TOTAL([Quantity]), 0.0) AS Qty, [Description], [Category], "
                                   "[Template], [Height], [Width], [Depth], [Hinged] FROM [Doors] "
                                   "WHERE [ProjectID] = ? AND [CabNum] = ? "
                                   "GROUP BY [CabNum], [Hinged], [Template], [Width], [Depth], [Height]"),
                    cabNum, q))
                return queryFailed(q, error), std::nullopt;
            section(
                kDoorsAndFronts,
                {{c.tr(kQty), 10, Qt::AlignRight},
                 {c.tr(kDescription), -3},
                 {c.tr(kCategory), -2},
                 {c.tr(kTemplate), -2},
                 {c.tr(kHeight), 16, Qt::AlignRight},
                 {c.tr(kWidth), 16, Qt::AlignRight},
                 {c.tr(kDepth), 16, Qt::AlignRight},
                 {c.tr(kHinged), 14}},
                [&] {
                    return QStringList{FormatGeneral(q.value(0).toDouble()),
                                       q.value(1).toString(),
                                       q.value(2).toString(),
                                       q.value(3).toString(),
                                       lengthOf(c, q.value(4)),
                                       lengthOf(c, q.value(5)),
                                       lengthOf(c, q.value(6)),
                                       q.value(7).toString()};
                },
                q);
        }
        if (sections & kAssemblyDrawerBoxes) {
            if (!detail(QStringLiteral(
                            "SELECT IFNULL(TOTAL([Quantity]), 0.0) AS Qty, [Category], [Width], [Depth], "
                            "[Height], [System], [Code] FROM [DrawerBox] "
                            "WHERE [ProjectID] = ? AND [CabNum] = ? "
                            "GROUP BY [CabNum], [System], [Code], [Width], [Depth], [Height]"),
                        cabNum, q))
                return queryFailed(q, error), std::nullopt;
            section(
                kDrawerBoxes,
                {{c.tr(kQty), 10, Qt::AlignRight},
                 {c.tr(kCategory), -2},
                 {c.tr(kWidth), 16, Qt::AlignRight},
                 {c.tr(kDepth), 16, Qt::AlignRight},
                 {c.tr(kHeight), 16, Qt::AlignRight},
                 {c.tr(kSystem), -2},
                 {c.tr(kCode), -2}},
                [&] {
                    return QStringList{FormatGeneral(q.value(0).toDouble()),
                                       q.value(1).toString(),
                                       lengthOf(c, q.value(2)),
                                       lengthOf(c, q.value(3)),
                                       lengthOf(c, q.value(4)),
                                       q.value(5).toString(),
                                       q.value(6).toString()};
                },
                q);
        }
        if (sections & kAssemblyParts) {
            // A failed section query abandons the whole report with the error filled in.
            if (!detail(QStringLiteral("SELECT TOTAL([Quantity]) AS Qty, [Description], [HT], [WD], [TH], "
                                       "[SavedMaterial] FROM [Parts] WHERE [ProjectID] = ? AND [CabNum] = ? "
                                       "GROUP BY [CabNum], [PartType], [Width], [Length]"),
                        cabNum, q))
                return queryFailed(q, error), std::nullopt;
            section(
                kParts,
                {{c.tr(kQty), 10, Qt::AlignRight},
                 {c.tr(kDescription), -3},
                 {c.tr(kLength), 16, Qt::AlignRight},
                 {c.tr(kWidth), 16, Qt::AlignRight},
                 {c.tr(kThickness), 16, Qt::AlignRight},
                 {c.tr(kMaterial), -3}},
                [&] {
                    return QStringList{FormatGeneral(q.value(0).toDouble()),
                                       q.value(1).toString(),
                                       lengthOf(c, q.value(2)),
                                       lengthOf(c, q.value(3)),
                                       lengthOf(c, q.value(4)),
                                       q.value(5).toString()};
                },
                q);
        }
        if (sections & kAssemblyHardware) {
            if (!detail(QStringLiteral("SELECT IFNULL(TOTAL([Quantity]), 0.0) AS Qty, [Assembly], [Item], "
                                       "[Attribute] FROM [Hardware] WHERE [ProjectID] = ? AND [CabNum] = ? "
                                       "GROUP BY [CabNum], [Assembly], [Item], [Attribute]"),
                        cabNum, q))
                return queryFailed(q, error), std::nullopt;
            section(
                kHardware,
                {{c.tr(kQty), 10, Qt::AlignRight},
                 {c.tr(kAssemblyCol), -2},
                 {c.tr(kItem), -3},
                 {c.tr(kAttribute), -2}},
                [&] {
                    return QStringList{FormatGeneral(q.value(0).toDouble()), q.value(1).toString(),
                                       q.value(2).toString(), q.value(3).toString()};
                },
                q);
        }
        // A 5 mm gap separates one cabinet from the next.
        addGap(layout, 5);
    }
    // A project with no cabinets gives no report, and error is left untouched.
    if (!any) return std::nullopt;
    return layout;
}
