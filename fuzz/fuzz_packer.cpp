// Fuzzes the packer with small random jobs: the run reports no failure, the layout checker finds every
// plan sound, and the fast packer places exactly as the plain reference packer does.

#include "fuzz_check.h"
#include "optimizer/layout_checker.h"
#include "optimizer/packing_job.h"
#include "reference_packer.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Sizes stay small so that one input packs in milliseconds, also with the reference packer.
constexpr int kMaxRows = 8;
// Up to three copies of each row are allowed.
constexpr int kMaxQuantity = 3;
// There are at most two offcut lines.
constexpr int kMaxOffcuts = 2;

// A length in tenths of a millimetre, or one that fills a given side exactly (half, a third, the whole
// side less a kerf) so that exact fits, which take their own paths in the packer, come up often.
double Length(FuzzedDataProvider& in, double side, double kerf) {
    // The draw has six outcomes, and 4 and 5 both fall to the default, so free lengths come up
    // twice as often as each exact fit.
    switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0:
        return side;
    case 1:
        // Two parts and one kerf fill the side: side 1000 with kerf 3 gives 498.5.
        return (side - kerf) / 2;
    case 2:
        // Three parts and two kerfs fill the side: (1000 − 6) / 3 gives about 331.33.
        return (side - 2 * kerf) / 3;
    case 3:
        // This falls between 0.1 and 40.0 mm short of the side less one kerf.
        return side - kerf - in.ConsumeIntegralInRange(1, 400) / 10.0;
    default:
        // Up to a little more than the side, so some parts are refused by the sheet-size test.
        return in.ConsumeIntegralInRange(1, int(side * 11)) / 10.0;
    }
}

// The job and settings are printed to stderr before a failing check aborts, so the case can be
// rebuilt; part sizes use %.17g to keep every digit.
void Report(const PackingJob& job, const PackSettings& s) {
    std::fprintf(stderr,
                 "sheet %g x %g kerf %g trim %g grain %d noRotation %d; fit %d split %d sort %d merge %d "
                 "window %d\n",
                 job.sheetLength, job.sheetWidth, job.kerf, job.trim, job.grain, job.noRotation,
                 StoredRule(s.fitRule), StoredRule(s.splitRule), StoredRule(s.sortBy), s.merge, s.window);
    for (const OffcutInput& o : job.offcuts)
        std::fprintf(stderr, "offcut %g %g %d\n", o.length, o.width, o.quantity);
    for (const PartRowInput& r : job.rows)
        std::fprintf(stderr, "part %.17g %.17g %d rotate %d cabinet %d\n", r.length, r.width, r.quantity,
                     StoredRule(r.rotate), r.cabinetNumber);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    PackingJob job;
    // Sheet sizes are whole millimetres, the kerf runs from 0 to 6.0 in steps of 0.1, and the trim
    // is 0, 5, 10 or 15.
    job.sheetLength = in.ConsumeIntegralInRange(200, 3000);
    job.sheetWidth = in.ConsumeIntegralInRange(200, 2000);
    job.kerf = in.ConsumeIntegralInRange(0, 60) / 10.0;
    job.trim = in.ConsumeIntegralInRange(0, 3) * 5.0;
    job.grain = in.ConsumeBool();
    job.noRotation = in.ConsumeBool();
    // The usable sizes inside the trim are read once and serve as the sides that part lengths are
    // drawn against.
    const double stockLength = job.stockLength(), stockWidth = job.stockWidth();

    const int offcuts = in.ConsumeIntegralInRange(0, kMaxOffcuts);
    for (int i = 0; i < offcuts; ++i)
        job.offcuts.push_back({in.ConsumeIntegralInRange(50, int(job.sheetLength)) * 1.0,
                               in.ConsumeIntegralInRange(50, int(job.sheetWidth)) * 1.0,
                               in.ConsumeIntegralInRange(0, 2)});

    PackSettings settings;
    // Each stored index is drawn from 0 to its rule count less one, the range these dereferences
    // rely on.
    settings.fitRule = *RuleFromStored<FitRule>(in.ConsumeIntegralInRange(0, kRuleCount<FitRule> - 1));
    settings.splitRule = *RuleFromStored<SplitRule>(in.ConsumeIntegralInRange(0, kRuleCount<SplitRule> - 1));
    settings.sortBy = *RuleFromStored<PartSort>(in.ConsumeIntegralInRange(0, kRuleCount<PartSort> - 1));
    settings.merge = in.ConsumeBool();
    settings.window = in.ConsumeIntegralInRange(0, 3);

    const int rows = in.ConsumeIntegralInRange(1, kMaxRows);
    // The loop stops when the input runs out of bytes, so a job can have fewer rows than were
    // drawn.
    for (int i = 0; i < rows && in.remaining_bytes() > 0; ++i) {
        PartRowInput row;
        row.partId = i;
        // When alongWidth is set, the part's length is drawn against the stock width and its width
        // against the stock length.
        const bool alongWidth = in.ConsumeBool();
        row.length = Length(in, alongWidth ? stockWidth : stockLength, job.kerf);
        row.width = Length(in, alongWidth ? stockLength : stockWidth, job.kerf);
        row.quantity = in.ConsumeIntegralInRange(1, kMaxQuantity);
        row.rotate = *RuleFromStored<RotateRule>(in.ConsumeIntegralInRange(0, kRuleCount<RotateRule> - 1));
        row.cabinetNumber = in.ConsumeIntegralInRange(0, 3);
        auto details = std::make_shared<TPartDetails>();
        details->PartID = QString::number(i);
        row.details = std::move(details);
        job.rows.push_back(std::move(row));
    }
    // Jobs that CheckPackingJob refuses are skipped, since the fuzzer only tests jobs the packer
    // accepts.
    if (!CheckPackingJob(job).isEmpty()) return 0;

    // The reference packs once, and both runs below must match that same result.
    const RefResult ref = ReferencePack(job, settings, true);
    // The plain scan and the scan of long lists (staircases) alike.
    for (const int32_t staircaseRows : {tPack().staircaseRows, 0}) {
        tPack run;
        run.staircaseRows = staircaseRows;
        const QString failure = RunPack(run, job, settings);
        if (!failure.isEmpty()) {
            Report(job, settings);
            std::fprintf(stderr, "packer failure: %s\n", failure.toLocal8Bit().constData());
        }
        FUZZ_CHECK(failure.isEmpty());

        const std::vector<std::string> faults = CheckLayout(run, job);
        if (!faults.empty()) {
            Report(job, settings);
            std::fprintf(stderr, "layout fault: %s\n", faults.front().c_str());
        }
        FUZZ_CHECK(faults.empty());

        // Placed parts are sorted by sequence so that each one lines up by index with the
        // reference placements.
        std::vector<const TPart*> placed;
        for (const TPart* p : run.parts)
            if (p->placed()) placed.push_back(p);
        std::sort(placed.begin(), placed.end(),
                  [](const TPart* a, const TPart* b) { return a->sequence < b->sequence; });
        // Placement, sheet and merge counts must agree before the parts are compared one by one.
        bool same = placed.size() == ref.placements.size() && run.stockCount == ref.stockCount &&
                    run.mergeCount == ref.mergeCount;
        // The loop stops at the first placement that differs, after printing it.
        for (size_t i = 0; same && i < placed.size(); ++i) {
            const TPart& p = *placed[i];
            same = RefPlacement{p.partId, p.sheet, p.sequence, p.x, p.y, p.length, p.width, p.rotated} ==
                   ref.placements[i];
            if (!same) {
                Report(job, settings);
                std::fprintf(
                    stderr,
                    "placement %zu: part %d sheet %d at %.17g, %.17g; the reference: part %d sheet %d "
                    "at %.17g, %.17g\n",
                    i + 1, p.partId, p.sheet, p.x, p.y, ref.placements[i].partId, ref.placements[i].sheet,
                    ref.placements[i].x, ref.placements[i].y);
            }
        }
        // A difference in placement count gets its own message, since the loop above compared no
        // parts.
        if (!same && placed.size() != ref.placements.size()) {
            Report(job, settings);
            std::fprintf(stderr, "%zu placed, the reference %zu\n", placed.size(), ref.placements.size());
        }
        FUZZ_CHECK(same);
    }
    return 0;
}
