#pragma once
// A deliberately plain, slow packer written straight from the packing rules, with none of the fast
// packer's caches. Tests compare the two placement by placement.

#include "optimizer/packing_job.h"

#include <vector>

struct RefPlacement {
    int partId, sheet, sequence;
    double x, y, length, width;
    bool turned;
    bool operator==(const RefPlacement&) const = default;
};

struct RefResult {
    std::vector<RefPlacement> placements; // in placement order
    int stockCount = 0;
    int mergeCount = 0;
    bool mendUsed = false; // a placement went to a row only the exact-area mend offers
};

// guardCuttable: refuse placements that would leave a sheet impossible to cut with through cuts (as the
// fast packer does); off gives the unguarded merging rule. exactAreaMend: rows exactly as large as a free
// rectangle that the bisection start leaves out are candidates too (as the fast packer does); off gives
// the plain rule, under which such a row is never placed into that rectangle.
RefResult ReferencePack(const PackingJob& job, const PackSettings& settings, bool guardCuttable,
                        bool exactAreaMend = true);
