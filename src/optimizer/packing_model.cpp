// Packing model: run bookkeeping, the sheet-size test, stock pieces and result queries.
#include "optimizer/packing_model.h"

#include "optimizer/guillotine_tree.h"
#include "optimizer/packing_tolerance.h"

#include "core/units.h"

#include <algorithm>
#include <cmath>

// Returns at most maxLength characters, cut from the end; a value within the limit comes back
// unchanged.
QString CutText(const QString& value, int maxLength) {
    return value.size() > maxLength ? value.left(maxLength) : value;
}

tPack::tPack() = default;
tPack::~tPack() = default;

// The text is trimmed and read as a whole number. For example, " 12 " gives 12, while "12a" and an
// empty text give 0 because toInt reports failure.
int32_t CabinetNumber(const QString& cabinet) {
    bool ok = false;
    const int32_t n = cabinet.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Empties the run's part, rectangle and per-sheet containers and zeroes its counters and the
// reserve mark, but keeps the settings, so the same tPack can load and pack again. parts holds
// pointers into partStore, so the two are cleared together.
void tPack::Reset() {
    active.clear();
    sorted.clear();
    nodes.clear();
    free.clear();
    deadFree.clear();
    stock.clear();
    parts.clear();
    partStore.clear();
    partsArea = 0;
    stockArea = 0;
    partCount = 0;
    stockCount = 0;
    mergeCount = 0;
    nextRectId = 0;
    nextSheet = 0;
    refusedPlacements = 0;
    m_sequence = 0;
    m_reserve = -1;
    m_remaining = 0;
    m_finished = 0;
    m_windowed = false;
    m_sheetParts.clear();
    m_sheetTrees.clear();
    m_uncuttable.clear();
    m_unfinishedByArea.clear();
    m_memo.clear();
    m_stairs.clear();
    m_liveId.clear();
    m_liveScore.clear();
    m_liveKey.clear();
    m_dirty.clear();
    m_exactArea.clear();
    m_epoch = 0;
}

// Gathers the sheet's live rectangles from free and its buried ones from deadFree. Ids come from
// the pre-incremented nextRectId, so sorting by id gives creation order. A sheet number outside
// deadFree contributes only live rectangles.
std::vector<tFreeRect> tPack::FreeRectsOfSheet(int32_t sheet) const {
    std::vector<tFreeRect> out;
    for (const tFreeRect& f : free)
        if (f.sheet == sheet) out.push_back(f);
    if (sheet >= 0 && static_cast<size_t>(sheet) < deadFree.size())
        out.insert(out.end(), deadFree[sheet].begin(), deadFree[sheet].end());
    std::sort(out.begin(), out.end(), [](const tFreeRect& a, const tFreeRect& b) { return a.id < b.id; });
    return out;
}

// Tests first without orientation, then by the rotate rule. For example, on a 2440×1220 sheet a
// 1300×1250 part fails the first test, because its shorter side exceeds 1220. A 1200×2000 part
// passes it; Never and IfNoGrain then refuse it, since 2000 > 1220, while Must accepts it, because
// 1200 ≤ 1220 and 2000 ≤ 2440.
bool tPack::AcceptPart(double SL, double SW, RotateRule rotate, double pl, double pw) {
    // A part without a positive, finite size cannot be cut; it is refused like an oversized one.
    if (!(pl > 0) || !(pw > 0) || !std::isfinite(pl) || !std::isfinite(pw)) return false;
    const double tol = kFitTolerance;
    // Pairs the shorter part side with the shorter sheet side and the longer with the longer, each
    // allowed kFitTolerance of rounding noise.
    if (std::min(pl, pw) > std::min(SL, SW) + tol || std::max(pl, pw) > std::max(SL, SW) + tol) return false;
    // Must is tested only turned, and IfNoGrain only as the part lies, whatever freeRotate says.
    // Allowed has already passed the orientation-free test.
    switch (rotate) {
    case RotateRule::Must:
        return !(pl > SW + tol || pw > SL + tol);
    case RotateRule::IfNoGrain:
    case RotateRule::Never:
        return !(pl > SL + tol || pw > SW + tol);
    case RotateRule::Allowed:
        return true;
    }
    // Reached only for a value outside the listed enumerators, which is accepted.
    return true;
}

// A quantity below 1 is refused before any record is made. Each accepted row gets one record in
// the deque partStore, whose emplace_back leaves earlier elements in place, so the pointers in
// parts stay valid. partsArea counts every instance; for example, 3 of 600×400 add 720000.
bool tPack::AddPart(const PartRowInput& row) {
    if (row.quantity < 1 || !AcceptPart(row.rotate, row.length, row.width)) return false;
    TPart& p = partStore.emplace_back();
    p.oversize = row.oversize;
    p.length = row.length;
    p.width = row.width;
    p.thickness = row.thickness;
    p.area = row.length * row.width;
    p.remaining = row.quantity;
    p.partId = row.partId;
    p.version = row.version;
    p.quantity = row.quantity;
    p.originalLength = row.length;
    p.originalWidth = row.width;
    p.cabinetNumber = row.cabinetNumber;
    p.Rotate = row.rotate;
    p.PartType = row.PartType;
    p.CabType = row.CabType;
    p.FrameType = row.FrameType;
    // Only Never sets noRotate; Must does not.
    p.noRotate = row.rotate == RotateRule::Never;
    p.details = row.details;
    parts.push_back(&p);
    partCount += row.quantity;
    partsArea += row.quantity * p.area;
    return true;
}

// The piece takes the next sheet number and a fresh id, the first being 1. Its extents are
// trimmed, so area adds the trim back on both sides; for example, 2420×1200 with trim 10 gives
// 2440×1220. The per-sheet arrays are grown to cover the new number and are never shrunk here.
int32_t tPack::AddStock(double length, double width, bool isOffCut) {
    tFreeRect r;
    r.sheet = nextSheet++;
    r.id = ++nextRectId;
    r.isStock = true;
    r.isOffCut = isOffCut;
    r.length = length;
    r.width = width;
    r.area = (length + 2 * trim) * (width + 2 * trim);
    stock.push_back(r);
    ++stockCount;
    if (static_cast<size_t>(r.sheet) >= m_sheetParts.size()) {
        m_sheetParts.resize(r.sheet + 1);
        m_sheetTrees.resize(r.sheet + 1);
        deadFree.resize(r.sheet + 1);
    }
    // Stock pieces are added in piece order, so appending keeps either scan order. Before packing
    // starts nothing is known to be unplaceable, so every piece enters the scan.
    free.push_back(r);
    return r.sheet;
}

// noRotation overrides every rule. IfNoGrain turns only when freeRotate is set.
bool tPack::MayTurn(const TPart& p) const {
    if (noRotation) return false;
    switch (p.Rotate) {
    case RotateRule::IfNoGrain:
        return freeRotate;
    case RotateRule::Never:
        return false;
    case RotateRule::Allowed:
    case RotateRule::Must:
        return true;
    }
    return true;
}

// The full sheets added first give every piece number up to lastSheet a stock entry. rows is taken
// before any copy is appended, so row indices address only the loaded rows. Entries applied before
// a rejected entry stay in place when the error text is returned.
QString tPack::PlaceFixed(const std::vector<FixedPlacement>& placements, int32_t lastSheet) {
    while (nextSheet <= lastSheet)
        AddStock(stockLength, stockWidth, false);
    const size_t rows = parts.size();
    std::vector<int32_t> used(rows, 0);
    m_sequence = 0;
    for (const FixedPlacement& f : placements) {
        if (f.row < 0 || static_cast<size_t>(f.row) >= rows)
            return QStringLiteral("a placement names row %1 of %2").arg(f.row).arg(rows);
        if (f.sheet < 0 || f.sheet > lastSheet)
            return QStringLiteral("a placement names piece %1 of %2").arg(f.sheet).arg(lastSheet + 1);
        TPart* row = parts[static_cast<size_t>(f.row)];
        if (used[static_cast<size_t>(f.row)] >= row->quantity)
            return QStringLiteral("row %1 is placed more than %2 times").arg(f.row).arg(row->quantity);
        // The row itself is its first instance; every further one is a copy, as the packer makes them.
        TPart* inst = row;
        // The first use of a row places the row record itself. Each later use copies it, sharing
        // its details, and appends the copy to parts.
        if (used[static_cast<size_t>(f.row)]++ > 0) {
            inst = &partStore.emplace_back(*row);
            inst->length = row->originalLength;
            inst->width = row->originalWidth;
            parts.push_back(inst);
        }
        // Each placed instance stands for exactly one part, so its remaining is 1.
        inst->remaining = 1;
        inst->x = f.x;
        inst->y = f.y;
        // A turned instance swaps the original extents; for example, a 600×400 row lies 400 long
        // and 600 wide.
        inst->length = f.turned ? row->originalWidth : row->originalLength;
        inst->width = f.turned ? row->originalLength : row->originalWidth;
        inst->rotated = f.turned;
        inst->sheet = f.sheet;
        // Sequences run from 1 in entry order, and SortResults orders each sheet's instances by
        // them.
        inst->sequence = ++m_sequence;
        m_sheetParts[static_cast<size_t>(f.sheet)].push_back(inst);
    }
    // A row not placed in full keeps its unplaced rest on the row record, as the packer leaves it.
    for (size_t r = 0; r < rows; ++r) {
        TPart* row = parts[r];
        if (used[r] < row->quantity && used[r] > 0) {
            TPart& rest = partStore.emplace_back(*row);
            rest.length = row->originalLength;
            rest.width = row->originalWidth;
            rest.rotated = false;
            rest.sheet = -1;
            rest.sequence = -1;
            rest.remaining = row->quantity - used[r];
            parts.push_back(&rest);
        } else if (used[r] == 0) {
            row->remaining = row->quantity;
        }
    }
    // The reserve sheet is the last stock entry, which NumberPlans and ShownSheets leave out.
    // Clearing free then takes every piece's rectangle out of the scan, the reserve's included.
    m_reserve = AddStock(stockLength, stockWidth, false);
    free.clear();
    return {};
}

// Unplaced records have sheet -1 and so come first. Stability keeps list order among equal keys,
// which matters for the unplaced records, whose sequence is -1.
void tPack::SortResults() {
    std::stable_sort(parts.begin(), parts.end(), [](const TPart* a, const TPart* b) {
        if (a->sheet != b->sheet) return a->sheet < b->sheet;
        return a->sequence < b->sequence;
    });
}

LastSheetInfo tPack::LastSheet() const {
    LastSheetInfo info;
    if (parts.empty()) return info;
    // The last used piece is taken as the one before the reserve, counted by stockCount; with 4
    // stock entries it is sheet 2. Its partsArea sums each instance's area, and is 0 when nothing
    // lies there.
    info.sheet = stockCount - 2;
    for (const TPart* p : parts)
        if (p->sheet == info.sheet) info.partsArea += p->area;
    return info;
}

// Needs the SortResults order, so that each sheet's instances are contiguous and in sequence
// order. The plan numbers are cleared first, so pieces that no run numbers are filled in from
// their neighbours below.
void tPack::NumberPlans() {
    for (tFreeRect& s : stock) {
        s.cutPlan = s.routePlan = s.cutPlanRun = s.routePlanRun = 0;
    }
    stockArea = 0;
    if (stock.empty()) return;

    // Runs of placed parts on the same piece, in result order.
    struct Run {
        size_t begin, end;
        int32_t sheet;
    };
    std::vector<Run> runs;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i]->sheet < 0) continue;
        // A new run starts whenever the sheet differs from the first part of the current run.
        if (runs.empty() || parts[runs.back().begin]->sheet != parts[i]->sheet)
            runs.push_back({i, i + 1, parts[i]->sheet});
        else
            runs.back().end = i + 1;
    }

    auto pieceIndex = [this](int32_t sheet) -> tFreeRect* {
        for (tFreeRect& s : stock)
            if (s.sheet == sheet) return &s;
        return nullptr;
    };

    // The numbering starts at 1 on the first stock entry; each later run gets a new number only
    // where it differs from the run before it.
    stock.front().cutPlan = 1;
    stock.front().routePlan = 1;
    int32_t nextCut = 1, nextRoute = 1;
    for (size_t r = 1; r < runs.size(); ++r) {
        const Run& a = runs[r - 1];
        const Run& b = runs[r];
        bool sizesDiffer = (a.end - a.begin) != (b.end - b.begin);
        // A different layout is also a different routing plan, so namesDiffer starts from
        // sizesDiffer. The loop stops comparing once sizes differ. For example, two runs with the
        // same sizes in the same order but another PartID keep the cut plan and get a new route
        // plan.
        bool namesDiffer = sizesDiffer;
        for (size_t i = 0; !sizesDiffer && i < a.end - a.begin; ++i) {
            const TPart* pa = parts[a.begin + i];
            const TPart* pb = parts[b.begin + i];
            if (pa->length != pb->length || pa->width != pb->width) sizesDiffer = namesDiffer = true;
            const QString ida = pa->details ? pa->details->PartID : QString();
            const QString idb = pb->details ? pb->details->PartID : QString();
            if (ida != idb) namesDiffer = true;
        }
        // The new number goes to the later run's piece; a run whose piece number is not in the
        // stock list is skipped.
        tFreeRect* piece = pieceIndex(b.sheet);
        if (!piece) continue;
        if (sizesDiffer) piece->cutPlan = ++nextCut;
        if (namesDiffer) piece->routePlan = ++nextRoute;
    }

    // Unnumbered pieces continue the series of the piece before them; every piece learns the length of
    // its series.
    const size_t used = stock.size() - 1; // the reserve sheet is not part of the result
    for (size_t i = 0; i < used; ++i) {
        stockArea += stock[i].area;
        // Zeros inherit from the previous piece, so cut plans 1,0,0,2 become 1,1,1,2.
        if (i > 0 && stock[i].cutPlan == 0) stock[i].cutPlan = stock[i - 1].cutPlan;
        if (i > 0 && stock[i].routePlan == 0) stock[i].routePlan = stock[i - 1].routePlan;
    }
    // Each maximal stretch of equal numbers writes its own length to every member; for example,
    // 1,1,1,2 gives runs 3,3,3,1.
    auto runLengths = [&](auto number, auto setRun) {
        size_t i = 0;
        while (i < used) {
            size_t j = i;
            while (j < used && number(stock[j]) == number(stock[i]))
                ++j;
            for (size_t k = i; k < j; ++k)
                setRun(stock[k], static_cast<int32_t>(j - i));
            i = j;
        }
    };
    runLengths([](const tFreeRect& s) { return s.cutPlan; },
               [](tFreeRect& s, int32_t n) { s.cutPlanRun = n; });
    runLengths([](const tFreeRect& s) { return s.routePlan; },
               [](tFreeRect& s, int32_t n) { s.routePlanRun = n; });
}

// Modes 0 and 1 show a piece only when its plan number is above every number shown before it, so
// numbers 1,1,1,2 show the first and fourth pieces, and a 0 is never shown. Any other value shows
// every piece but the reserve. The returned pointers are invalidated by any change to stock.
std::vector<tFreeRect*> tPack::ShownSheets(int thumbNails) {
    std::vector<tFreeRect*> shown;
    int32_t highest = 0;
    for (size_t i = 0; i + 1 < stock.size(); ++i) {
        tFreeRect& s = stock[i];
        if (thumbNails == 0 || thumbNails == 1) {
            int32_t n = thumbNails == 0 ? s.cutPlan : s.routePlan;
            if (n <= highest) continue;
            highest = n;
        }
        shown.push_back(&s);
    }
    return shown;
}

// Appends to out without clearing it.
void tPack::PartsOfSheet(int32_t sheet, std::vector<TPart*>& out) const {
    for (TPart* p : parts)
        if (p->sheet == sheet) out.push_back(p);
}

// Searches by piece number, not by position in stock, since DropStock can make the two differ.
const tFreeRect* tPack::StockPiece(int32_t sheet) const {
    for (const tFreeRect& s : stock)
        if (s.sheet == sheet) return &s;
    return nullptr;
}

// Unplaced instances are skipped, and so are instances whose piece is no longer in the stock list.
void tPack::VisitPlaced(const std::function<void(TPart&, const tFreeRect&)>& visit) {
    for (TPart* p : parts) {
        if (p->sheet < 0) continue;
        if (const tFreeRect* s = StockPiece(p->sheet)) visit(*p, *s);
    }
}

// Copies keep the row's partId, so this returns the first match in the current order of parts;
// PartsById returns every instance.
TPart* tPack::FindPart(int32_t partId) {
    for (TPart* p : parts)
        if (p->partId == partId) return p;
    return nullptr;
}

std::vector<TPart*> tPack::PartsById(int32_t partId) {
    std::vector<TPart*> out;
    for (TPart* p : parts)
        if (p->partId == partId) out.push_back(p);
    return out;
}

// index is a position in stock, not a piece number; an out-of-range position is ignored. nextSheet
// and the per-sheet arrays are left unchanged, so the other pieces keep their numbers.
void tPack::DropStock(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= stock.size()) return;
    stock.erase(stock.begin() + index);
    --stockCount;
}
