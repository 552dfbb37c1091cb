// The print tables built from the optimized materials.
#include "reports/print_tables.h"

#include "data/edging_list.h"
#include "data/part_values.h"
#include "optimizer/material.h"
#include "optimizer/pack_rules.h"
#include "plan/plan_painter.h"

#include <algorithm>

namespace {

// The options' translate callback is used when set. Otherwise the English text is returned.
QString tr(const PrintTableOptions& o, const char* text) {
    const QString english = QString::fromLatin1(text);
    return o.translate ? o.translate(english) : english;
}

// The material's stated sheet area is used when positive. Otherwise it is length times width.
double fullSheetArea(const TMaterial& m) {
    return m.sheetArea > 0 ? m.sheetArea : m.sheetLength * m.sheetWidth;
}

// How many sheets one printed plan stands for. Mode 2 always gives 1. Mode 1 uses the route-plan
// run, and other modes use the cut-plan run, never below 1.
int seriesOf(const tFreeRect& s, int thumbNails) {
    if (thumbNails == 2) return 1;
    return std::max(1, thumbNails == 1 ? s.routePlanRun : s.cutPlanRun);
}

// The strategy is empty when the material has none set.
QString materialSummary(const TMaterial& m) {
    const QString strategy = m.strategy ? QString::fromLatin1(RuleName(*m.strategy)) : QString();
    return QStringLiteral("Strategy(%1)  -  Sliding Window(%2)  -  Level 3(%3)  -  Sort Parts(%4)  -  "
                          "Level 1(%5)  -  Level 2(%6)")
        .arg(strategy)
        .arg(m.window)
        .arg(m.merge ? QStringLiteral("Checked") : QStringLiteral("Un Checked"),
             QString::fromLatin1(RuleName(m.sortBy)), QString::fromLatin1(RuleName(m.fitRule)),
             QString::fromLatin1(RuleName(m.splitRule)));
}

// Sizes come from the part's original length and width, not its extents on the sheet. A part
// without details keeps default texts and gets edges of -1, which EdgeBarColour shows as light
// grey. A disabled bar code becomes " ", which labels skip. Length texts are filled only for a
// positive length.
PieceRow pieceRow(const TMaterial& m, const TPart& p, int sheetId, int item, const PrintTableOptions& o) {
    PieceRow r;
    r.id = p.partId;
    r.sheetId = sheetId;
    r.material = m.name;
    r.partType = p.PartType;
    r.projectId = o.projectId;
    r.item = item;
    // The part's own sizes as cut: a turned piece's extents on the sheet are exchanged.
    r.length = p.originalLength;
    r.width = p.originalWidth;
    if (p.details) {
        const TPartDetails& d = *p.details;
        r.description = d.Description;
        r.partId = d.PartID;
        r.cabinet = d.Cabinet;
        r.job = d.Job;
        r.note = d.Note;
        r.model = d.Model;
        r.codeDesc = PartName(p, {.useCode = o.useCode, .partCode = o.partCode});
        for (int i = 0; i < 4; ++i)
            r.edge[std::size_t(i)] = d.edgeColor[std::size_t(i)];
    } else {
        r.edge = {-1, -1, -1, -1};
    }
    r.dado = {-1, double(PartDadoColour(p.PartType)), -1, -1};
    r.barCode = o.barCode ? PartBarCode(r.partId, p.PartType) : QStringLiteral(" ");
    if (r.length > 0) {
        r.length_ = FormatLength(o.unit, r.length);
        r.width_ = FormatLength(o.unit, r.width);
    }
    // Numeric text is rewritten as a plain number, so " 007" becomes "7". Non-numeric text such as
    // "A7" is kept as it is.
    bool ok = false;
    const int cab = r.cabinet.trimmed().toInt(&ok);
    r.cabNumber = ok ? QString::number(cab) : r.cabinet;
    const int number = r.partId.trimmed().toInt(&ok);
    r.partNumber = ok ? QString::number(number) : r.partId;
    return r;
}

// Unchecked materials are skipped and use no sheet numbers. sheetNumber is shared across calls, so
// sheet IDs run 1, 2, 3… across all materials. m.run must be set. Each printed plan adds its
// series count to the material's sheet total, and its plan number reads like "3(2)" for sheet 3
// standing for two sheets.
void addMaterial(PrintTables& t, const TMaterial& m, const PrintTableOptions& o, int& sheetNumber) {
    if (!m.checked) return;
    const tPack& run = *m.run;
    const std::vector<const tFreeRect*> printed = PrintedSheets(m, o.thumbNails);
    PlanMaterialRow mr;
    mr.material = &m;
    mr.id = m.materialId;
    mr.name = m.name;
    mr.thickness = m.thickness;
    mr.width = m.sheetWidth;
    mr.height = m.sheetLength;
    mr.description = QStringLiteral("%1 - %2 - %3 x %4")
                         .arg(FormatLength(o.unit, m.thickness), m.name, FormatLength(o.unit, m.sheetWidth),
                              FormatLength(o.unit, m.sheetLength));
    mr.summary = materialSummary(m);
    mr.plans = int(printed.size());
    for (const tFreeRect* s : printed) {
        const std::vector<const TPart*> pieces = PiecesOfSheet(m, *s);
        SheetRow sr;
        sr.material = &m;
        sr.stock = s;
        sr.materialId = m.materialId;
        sr.sheetId = ++sheetNumber;
        sr.sheets = seriesOf(*s, o.thumbNails);
        mr.sheets += sr.sheets;
        sr.planNumber = QStringLiteral("%1(%2)").arg(sr.sheetId).arg(sr.sheets);
        sr.parts = int(pieces.size());
        for (const TPart* p : pieces)
            sr.area += p->length * p->width;
        sr.length = s->length + 2 * run.trim;
        sr.width = s->width + 2 * run.trim;
        // Waste is measured against the trimmed stock. For example, 2 m² of parts on 2440 × 1220
        // stock (2.9768 m²) gives a waste of about 0.328.
        const double stockArea = sr.length * sr.width;
        sr.waste = stockArea > 0 ? 1 - sr.area / stockArea : 0;
        sr.length_ = FormatLength(o.unit, sr.length);
        sr.width_ = FormatLength(o.unit, sr.width);
        // Part area in square feet, or in square metres by dividing square millimetres by 1e6.
        const double area = o.squareFeet ? sr.area / SquareMillimetresPerSquareFoot : sr.area / 1e6;
        sr.summary = QStringLiteral("%1(%2) -  %3(%4) -  %5(%6) -  %7(%8) -  %9(%10 %11) - %12(%13%)")
                         .arg(tr(o, print_table_text::kSheet))
                         .arg(sr.sheetId)
                         .arg(tr(o, print_table_text::kWidth), sr.width_, tr(o, print_table_text::kLength),
                              sr.length_, tr(o, print_table_text::kParts))
                         .arg(sr.parts)
                         .arg(tr(o, print_table_text::kArea), FormatPercent(area),
                              tr(o, o.squareFeet ? print_table_text::kSqFt : print_table_text::kSqM),
                              tr(o, print_table_text::kWaste), FormatPercent(sr.waste * 100));
        // An off cut shows its own size with the trim; a full sheet the material's sheet size.
        const double panelWidth = s->isOffCut ? sr.width : m.sheetWidth;
        const double panelLength = s->isOffCut ? sr.length : m.sheetLength;
        sr.panel = QStringLiteral("%1 - %2 - %3 x %4")
                       .arg(FormatLength(o.unit, m.thickness), m.name, FormatLength(o.unit, panelWidth),
                            FormatLength(o.unit, panelLength));
        // Item numbers restart at 1 on each sheet and follow the sequence order from
        // PiecesOfSheet. Pieces are added once per printed plan, not once per sheet in its series.
        int item = 0;
        for (const TPart* p : pieces)
            t.pieces.push_back(pieceRow(m, *p, sr.sheetId, ++item, o));
        t.sheets.push_back(std::move(sr));
    }
    t.materials.push_back(std::move(mr));
}

} // namespace

// stable_sort keeps parts with equal sequence in the order the run gave them.
std::vector<const TPart*> PiecesOfSheet(const TMaterial& material, const tFreeRect& stock) {
    std::vector<TPart*> parts;
    material.run->PartsOfSheet(stock.sheet, parts);
    std::stable_sort(parts.begin(), parts.end(),
                     [](const TPart* a, const TPart* b) { return a->sequence < b->sequence; });
    return {parts.begin(), parts.end()};
}

// The last entry of run.stock is never considered. In modes 0 and 1, only a sheet whose plan
// number is above every number seen before is kept. Plan numbers 1, 1, 2 keep the first and third
// sheets, and numbers of 0 or less are never kept. Every kept sheet must hold a part.
std::vector<const tFreeRect*> PrintedSheets(const TMaterial& material, int thumbNails) {
    std::vector<const tFreeRect*> out;
    const tPack& run = *material.run;
    int32_t highest = 0;
    for (std::size_t i = 0; i + 1 < run.stock.size(); ++i) {
        const tFreeRect& s = run.stock[i];
        if (thumbNails == 0 || thumbNails == 1) {
            const int32_t n = thumbNails == 0 ? s.cutPlan : s.routePlan;
            if (n <= highest) continue;
            highest = n;
        }
        bool holdsPart = false;
        for (const TPart* p : run.parts)
            if (p->sheet == s.sheet) {
                holdsPart = true;
                break;
            }
        if (holdsPart) out.push_back(&s);
    }
    return out;
}

// The edging totals are reset first, so each call counts afresh. Unlike PrintedSheets, every stock
// sheet holding parts gets a row, except the last entry of run.stock. Edging is added using the
// parts' original sizes.
std::vector<SummaryRow> BuildSummaryRows(const std::vector<const TMaterial*>& materials, double trim,
                                         EdgingList* edging) {
    std::vector<SummaryRow> rows;
    if (edging) edging->ResetEdgingTotals();
    for (const TMaterial* m : materials) {
        if (!m || !m->checked) continue;
        const tPack& run = *m->run;
        const double t = m->checked ? run.trim : trim;
        const double fullArea = fullSheetArea(*m);
        for (std::size_t i = 0; i + 1 < run.stock.size(); ++i) {
            const tFreeRect& s = run.stock[i];
            const std::vector<const TPart*> pieces = PiecesOfSheet(*m, s);
            if (pieces.empty()) continue;
            SummaryRow r;
            r.description = m->name;
            r.thickness = m->thickness;
            r.width = s.width + 2 * t;
            r.length = s.length + 2 * t;
            r.sheetArea = r.width * r.length;
            r.partsCount = int(pieces.size());
            for (const TPart* p : pieces) {
                r.partsArea += p->length * p->width;
                r.perimeter += 2 * (p->length + p->width);
                if (edging && p->details)
                    edging->AddPartEdging(p->details->Edging, p->originalLength, p->originalWidth);
            }
            r.fullArea = fullArea;
            // Cost is shared out by area and scaled by 0.01. A cost of 4000 with the stock equal
            // to the full sheet gives 40, and waste 0.25 then gives a waste cost of 10.
            r.sheetCost = fullArea > 0 ? m->cost * r.sheetArea / fullArea * 0.01 : 0;
            r.waste = r.sheetArea > 0 ? 1 - r.partsArea / r.sheetArea : 0;
            r.wasteCost = r.waste * r.sheetCost;
            rows.push_back(r);
        }
    }
    return rows;
}

SummaryTotals SumSummary(const std::vector<SummaryRow>& rows) {
    SummaryTotals t;
    for (const SummaryRow& r : rows) {
        t.partsArea += r.partsArea;
        t.sheetArea += r.sheetArea;
        t.wasteCost += r.wasteCost;
        t.sheetCost += r.sheetCost;
        t.perimeter += r.perimeter;
        t.sheets += r.sheetCount;
        t.parts += r.partsCount;
        ++t.lines;
    }
    // Waste is recomputed from the summed areas, not averaged. Rows of 0.5 parts on 1 m² and 3
    // parts on 3 m² give 1 − 3.5 / 4 = 0.125, not 0.25.
    t.waste = t.sheetArea > 0 ? 1 - t.partsArea / t.sheetArea : 0;
    return t;
}

// A blank piece has part type -1 and single-space texts. Its bar code of " " draws nothing on a
// label.
PieceRow BlankPiece() {
    PieceRow r;
    r.blank = true;
    r.partType = -1;
    const QString blank = QStringLiteral(" ");
    r.description = r.material = r.partId = r.cabinet = r.barCode = r.job = r.note = r.model = r.codeDesc =
        blank;
    r.cabNumber = r.partNumber = blank;
    return r;
}

// Blank pieces come first, so real labels start after the skipped places. With 5 blanks, the first
// part prints on the sixth label. Null materials are skipped. Sheet numbering starts at 1.
PrintTables FillPrintTables(const std::vector<const TMaterial*>& materials, const PrintTableOptions& options,
                            int blankPieces) {
    PrintTables t;
    for (int i = 0; i < blankPieces; ++i)
        t.pieces.push_back(BlankPiece());
    int sheetNumber = 0;
    for (const TMaterial* m : materials)
        if (m) addMaterial(t, *m, options, sheetNumber);
    return t;
}

// Only the pieces table is filled. The sheet ID is sheet.sheet + 1, and a repeat below 1 counts as
// 1. Each repeat restarts item numbers, so 4 pieces repeated 3 times give 12 rows numbered 1–4
// three times.
PrintTables FillOnePlan(const TMaterial& material, const tFreeRect& sheet, int repeat,
                        const PrintTableOptions& options, int blankPieces) {
    PrintTables t;
    for (int i = 0; i < blankPieces; ++i)
        t.pieces.push_back(BlankPiece());
    const std::vector<const TPart*> pieces = PiecesOfSheet(material, sheet);
    for (int n = 0; n < std::max(1, repeat); ++n) {
        int item = 0;
        for (const TPart* p : pieces)
            t.pieces.push_back(pieceRow(material, *p, sheet.sheet + 1, ++item, options));
    }
    return t;
}
