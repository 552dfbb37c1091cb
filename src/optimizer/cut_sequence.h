#pragma once
// The saw's cut sequence of a sheet: the through cuts, in the order a panel saw makes them, that free
// every piece at its size and cut the waste off.

#include "optimizer/layout_checker.h"

#include <QString>

#include <cstdint>
#include <vector>

class tPack;

enum class CutAxis : uint8_t {
    X, // across the length: the cut lies at x = at and runs in y from `from` to `to`
    Y, // along the length: the cut lies at y = at and runs in x from `from` to `to`
};

// One through cut. It removes the kerf band from at to at + kerf and runs across the whole rectangle
// it splits. Millimetres on the untrimmed sheet.
struct SawCut {
    int n = 0; // 1-based, in saw order
    CutAxis axis = CutAxis::X;
    double at = 0;
    double from = 0;
    double to = 0;
    bool operator==(const SawCut&) const = default;
};

// A sheet as the saw sees it: untrimmed sides, the trim of every edge and the kerf of the blade.
struct SawSheet {
    double length = 0;
    double width = 0;
    double trim = 0;
    double kerf = 0;
};

// The cuts that free the pieces (boxes on the untrimmed sheet), in saw order:
// - the trim cuts first, when the sheet is trimmed: x at trim - kerf and at length - trim, then y at
//   trim - kerf and at width - trim across what is left;
// - then the rectangle is cut into strips across one axis (the one that gives more strips; x on a tie),
//   every cut of that stage in order, then each strip in turn the same way across the other axis, and
//   so on, until every rectangle is exactly one piece;
// - a strip is freed on both sides at its pieces' extent: waste before it is cut off by a cut at its near
//   edge minus the kerf, and a cut at its far edge frees it from the rest, the offcut after the last strip
//   included. A piece that lies on the edge of the rectangle being cut needs no cut on that side.
// Waste narrower than the kerf (a trim below the kerf, a piece a little shorter than its strip) is sawn
// away whole: that cut's band reaches past the edge of its rectangle by less than the kerf, where there is
// no material (beyond the sheet, or in the band of the cut that made the edge); `at` may then be negative
// or `at + kerf` beyond the sheet. Otherwise a cut's band lies inside the rectangle it splits. No cut
// crosses a piece. The same pieces give the same cuts, in whatever order they come.
// False with the reason when the pieces cannot be freed by through cuts (overlapping, closer than the kerf,
// outside the trimmed sheet, without size, or interlocked).
bool SheetCutSequence(const SawSheet& sheet, const std::vector<LayoutBox>& pieces, std::vector<SawCut>& cuts,
                      QString* error = nullptr);

// The cuts of one stock piece of a run.
struct SheetCuts {
    int32_t sheet = 0; // the stock piece's number in the run (0-based)
    bool offCut = false;
    SawSheet saw; // untrimmed sides
    std::vector<SawCut> cuts;
};

// Every stock piece of a finished run but the reserve sheet, in stock order; a piece without parts has no
// cuts. False with the reason when some sheet cannot be cut.
bool RunCutSequences(const tPack& run, std::vector<SheetCuts>& sheets, QString* error = nullptr);
