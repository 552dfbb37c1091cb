// Loading the part rows of a material into packer rows.
#include "optimizer/part_loader.h"

#include "core/units.h"
#include "data/edging_list.h"
#include "rules/cnc_switches.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <unordered_map>

PartPadding PaddingFromSwitches(const CncSwitches& switches) {
    return {switches.number("EditTrimParts"), switches.number("EditSmallArea"),
            switches.number("EditNarrowWidth"), switches.number("EditExtraNarrowWidth")};
}

// A part counts as small when any enabled threshold applies: area at most smallArea, or shorter
// side at most narrow or at most extraNarrow. A zero threshold is off. For example, with padding
// 1.5 and narrow 100, an 800×90 part gets 3, and an 800×200 part gets 0 when smallArea is off.
double PartOversize(const PartPadding& padding, double ht, double wd) {
    const double shorter = std::min(ht, wd);
    const bool small = (padding.smallArea > 0 && ht * wd <= padding.smallArea) ||
                       (padding.narrow > 0 && shorter <= padding.narrow) ||
                       (padding.extraNarrow > 0 && shorter <= padding.extraNarrow);
    return small && padding.padding > 0 ? 2 * padding.padding : 0;
}

// Returns the edging thickness to take off the length and width. The exemption covers part types 1
// to 3 in cabinet types 2, 3 and 6, except part type 3 in cabinet type 3 when edge[3] is positive.
// For example, edges {1,1,0.5,0.5} in cabinet type 1 give length 1 and width 2. In cabinet type 8,
// part type 1 without a first corner gives width √2 ≈ 1.414.
EdgingDeduction EdgingDeductions(int partType, int cabType, const std::array<double, 4>& edge,
                                 double firstCorner) {
    const bool panelPart = partType == 1 || partType == 2 || partType == 3;
    const bool exempt = (cabType == 2 || cabType == 3 || cabType == 6) && panelPart &&
                        !(partType == 3 && cabType == 3 && edge[3] > 0);
    if (exempt) return {};
    EdgingDeduction d;
    d.length = edge[2] + edge[3];
    if ((cabType == 8 || cabType == 9) && panelPart) {
        if (partType == 3)
            d.width = edge[1] + edge[2] + std::sqrt(2.0) * edge[0];
        else if (firstCorner > 0)
            d.width = edge[0];
        else
            d.width = std::sqrt(2.0) * edge[0];
    } else {
        d.width = edge[0] + edge[1];
    }
    return d;
}

// Every slot is zeroed first. A slot whose item is unreadable or not finite stays 0, and items
// past the span's size are ignored.
void SplitNumbers(const QString& list, std::span<double> out) {
    std::fill(out.begin(), out.end(), 0.0);
    if (list.isEmpty()) return;
    const QStringList items = list.split(u',');
    for (size_t i = 0; i < out.size() && i < static_cast<size_t>(items.size()); ++i) {
        double v = 0;
        if (ReadDecimal(items[static_cast<qsizetype>(i)], v) && std::isfinite(v)) out[i] = v;
    }
}

bool IsPositiveSizeText(const QString& text) {
    double v = 0;
    return ReadDecimal(text, v) && std::isfinite(v) && v > 0;
}

namespace {

// The four items of a Stretchers text: count, length, thickness (the row's TH when absent) and kind.
void ReadStretchers(const QString& text, double rowThickness, PartRowExtras& extras) {
    const QStringList items = text.isEmpty() ? QStringList() : text.split(u',');
    auto item = [&](int i, double& v) {
        return i < items.size() && ReadDecimal(items[i], v) && std::isfinite(v);
    };
    double v = 0;
    // The count and kind are cut toward zero by the cast. For example, "2,500" with TH 18 gives
    // count 2, size 500, thickness 18 and kind 0.
    extras.stretcherCount = item(0, v) ? static_cast<int32_t>(v) : 0;
    extras.stretcherSize = item(1, v) ? v : 0;
    extras.stretcherThickness = item(2, v) ? v : rowThickness;
    extras.stretcherKind = item(3, v) ? static_cast<int32_t>(v) : 0;
}

// Each name is bracket-quoted into the SELECT list; values are read back by name, so the order
// here only shapes the query text.
const char* const kColumns[] = {
    "ID",         "Quantity", "PartType",   "CabType",  "Version",     "UserFlag", "Closets",  "Rule",
    "Stretchers", "Corners",  "Drawers",    "Doors",    "Fixed",       "Shelves",  "Pullouts", "Gaps",
    "Tall",       "Legs",     "Hinges",     "Clusters", "Values",      "Handless", "TH",       "WD",
    "HT",         "Edging",   "MoreEdging", "Cabinet",  "Description", "Note",     "Model",    "Job",
    "Rotate",     "Base",     "FrameType",  "PartID",   "Length",      "Width"};

} // namespace

// out is reset before anything is read. A failure to prepare or execute sets *error (when error is
// given) and returns false. Only rows with a positive Quantity and a Flag that is null or 0 are
// read, in ID order, with the project and material bound in that order.
bool LoadMaterialParts(const QSqlDatabase& db, int projectId, int materialId, const EdgingList& edgings,
                       const PartPadding& padding, MaterialParts& out, QString* error) {
    out = {};
    QStringList names;
    for (const char* c : kColumns)
        names << QStringLiteral("[%1]").arg(QLatin1String(c));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT %1 FROM [Parts] WHERE [ProjectID] = ? AND [MaterialID] = ? "
                                       "AND [Quantity] > 0 AND IFNULL([Flag], 0) = 0 ORDER BY [ID]")
                            .arg(names.join(u','));
    if (!q.prepare(sql)) {
        if (error) *error = q.lastError().text();
        return false;
    }
    q.addBindValue(projectId);
    q.addBindValue(materialId);
    if (!q.exec()) {
        if (error) *error = q.lastError().text();
        return false;
    }
    auto text = [&](const char* c) { return q.value(QLatin1String(c)).toString(); };
    auto integer = [&](const char* c) { return q.value(QLatin1String(c)).toInt(); };
    auto real = [&](const char* c) { return q.value(QLatin1String(c)).toDouble(); };

    while (q.next()) {
        // A row is skipped when its Length or Width text is not a positive number, although the
        // packing size itself comes from HT and WD.
        if (!IsPositiveSizeText(text("Length")) || !IsPositiveSizeText(text("Width"))) continue;
        // One details record per row, shared through the pointer by every instance the packer
        // makes of it.
        auto details = std::make_shared<TPartDetails>();
        TPartDetails& d = *details;
        d.Cabinet = CutText(text("Cabinet"), PartTextLimit::Cabinet);
        d.Note = CutText(text("Note"), PartTextLimit::Note);
        d.Model = CutText(text("Model"), PartTextLimit::Model);
        d.Job = CutText(text("Job"), PartTextLimit::Job);
        d.Description = CutText(text("Description"), PartTextLimit::Description);
        d.PartID = CutText(text("PartID"), PartTextLimit::PartID);
        d.UserFlag = CutText(text("UserFlag"), PartTextLimit::UserFlag);
        d.Rule = CutText(text("Rule"), PartTextLimit::Rule);
        d.Edging = CutText(text("Edging"), PartTextLimit::Edging);
        d.MoreEdging = CutText(text("MoreEdging"), PartTextLimit::MoreEdging);
        d.Closets = CutText(text("Closets"), PartTextLimit::Closets);

        // edgeTh keeps each band's thickness for the deduction; an edge whose code is not found
        // deducts 0.
        const EdgeCodes codes = SplitEdging(text("Edging"));
        std::array<double, 4> edgeTh{};
        for (size_t e = 0; e < 4; ++e) {
            const TEdgeDet* band = edgings.find(codes[e]);
            if (!band) continue; // no banding: empty code, colour -1, thickness and symbol 0
            d.edgeCode[e] = CutText(band->code, PartTextLimit::EdgeCode);
            d.edgeColor[e] = band->colour;
            d.edgeThickness[e] = band->thickness;
            d.edgeSymbol[e] = band->symbol;
            edgeTh[e] = band->thickness;
        }
        SplitNumbers(text("Drawers"), d.Drawers);
        SplitNumbers(text("Doors"), d.Doors);
        SplitNumbers(text("Fixed"), d.Fixed);
        SplitNumbers(text("Shelves"), d.Shelves);
        SplitNumbers(text("Pullouts"), d.Pullouts);
        SplitNumbers(text("Gaps"), d.Gaps);
        SplitNumbers(text("Tall"), d.Tall);
        SplitNumbers(text("Legs"), d.Legs);
        SplitNumbers(text("Hinges"), d.Hinges);
        SplitNumbers(text("Clusters"), d.Clusters);
        SplitNumbers(text("Corners"), d.Corners);
        SplitNumbers(text("Values"), d.Values);
        SplitNumbers(text("Handless"), d.Handless);

        const double th = real("TH"), wd = real("WD"), ht = real("HT");
        PartRowExtras extras;
        ReadStretchers(text("Stretchers"), th, extras);
        extras.base = q.value(QStringLiteral("Base")).toBool();

        PartRowInput row;
        row.partId = integer("ID");
        row.quantity = integer("Quantity");
        row.PartType = integer("PartType");
        row.CabType = integer("CabType");
        row.FrameType = integer("FrameType");
        row.version = integer("Version");
        const int storedRotate = integer("Rotate");
        if (const std::optional<RotateRule> rule = RuleFromStored<RotateRule>(storedRotate)) {
            row.rotate = *rule;
        } else {
            // An unknown rule is read as the column's default, the one that keeps grain.
            row.rotate = RotateRule::IfNoGrain;
            out.warnings << QStringLiteral("Part %1 (row %2) has the unknown rotation %3; it turns only "
                                           "when the material has no grain.")
                                .arg(d.PartID)
                                .arg(row.partId)
                                .arg(storedRotate);
        }
        row.thickness = th;
        row.cabinetNumber = CabinetNumber(d.Cabinet);
        row.oversize = PartOversize(padding, ht, wd);
        // The first Corners value is the firstCorner of EdgingDeductions.
        const EdgingDeduction cut = EdgingDeductions(row.PartType, row.CabType, edgeTh, d.Corners[0]);
        // For example, HT 720 and WD 560 with no oversize and edges {1,1,0.5,0.5} in cabinet type
        // 1 give 719×558. The result is not checked here; AddPart refuses a non-positive size.
        row.length = ht + row.oversize - cut.length;
        row.width = wd + row.oversize - cut.width;
        row.details = std::move(details);

        // ids, rows and extras stay parallel: index i of each describes the same row.
        out.ids.push_back(row.partId);
        out.rows.push_back(std::move(row));
        out.extras.push_back(extras);
    }
    // An error that ends the loop empties out, so a partly read material is not returned.
    if (q.lastError().isValid()) {
        if (error) *error = q.lastError().text();
        out = {};
        return false;
    }
    return true;
}

// For duplicate IDs, emplace keeps the first row's index. Every record in run.parts, copies
// included since they keep partId, gets its row's extras; a part whose ID is not listed is left
// unchanged. Both Base slots take the single base value.
void ApplyPartExtras(tPack& run, const MaterialParts& parts) {
    std::unordered_map<int, size_t> rowOfId;
    for (size_t i = 0; i < parts.ids.size(); ++i)
        rowOfId.emplace(parts.ids[i], i);
    for (TPart* p : run.parts) {
        const auto it = rowOfId.find(p->partId);
        if (it == rowOfId.end()) continue;
        const PartRowExtras& e = parts.extras[it->second];
        p->stretcherCount = e.stretcherCount;
        p->stretcherKind = e.stretcherKind;
        p->stretcherSize = e.stretcherSize;
        p->stretcherThickness = e.stretcherThickness;
        p->Base = {e.base, e.base};
    }
}
