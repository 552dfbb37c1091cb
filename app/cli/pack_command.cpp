// voranta-cli pack: packs one instance file and prints its cut plans.
#include "cli_text.h"
#include "commands.h"

#include "optimizer/best_yield.h"
#include "optimizer/instance_file.h"
#include "optimizer/layout_checker.h"
#include "optimizer/packing_job.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <map>

namespace {

struct PackOptions {
    QString file;
    PackSettings settings;
    bool allTrials = false;
    bool yield = false; // "Best Yield": the trials, then the search
    int effort = kDefaultYieldEffort;
    bool json = false;
    int threads = 0;
    int thumbNails = 2;
    double kerf = -1;
    double trim = -1;
};

// Accepts only a whole number from lo to hi, both ends included; for example "--fit 3" fails
// against 0..2. It writes out only on success.
bool parseInt(const QString& text, int lo, int hi, int& out) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < lo || v > hi) return false;
    out = v;
    return true;
}

// The negated comparison rejects negative lengths and also NaN, because every comparison with NaN
// is false. The 1e6 ceiling rejects infinity. As with parseInt, out is written only when the text
// passes.
bool parseLength(const QString& text, double& out) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !(v >= 0) || v > 1e6) return false;
    out = v;
    return true;
}

// Each row gives the option name, the placeholder for its value (nullptr for a flag that takes
// none) and its help text. kPackCommand hands the table to ParseCliArgs.
constexpr CliOption kOptions[] = {
    {"--fit", "0|1|2", "Level 1: cross cut, rip or best area"},
    {"--split", "0..5", "Level 2: the split rule"},
    {"--merge", nullptr, "Level 3: merge free rectangles"},
    {"--sort", "width|length", "the order of the parts"},
    {"--window", "N", "the window of the part list"},
    {"--kerf", "MM", "the saw kerf instead of the file's"},
    {"--trim", "MM", "the trim of each sheet edge instead of the file's"},
    {"--all-trials", nullptr, "runs every trial of the tightest strategy and keeps the winner"},
    {"--strategy", "tightest|yield",
     "tightest: as --all-trials; yield: those trials, then the search for fewer sheets"},
    {"--effort", "N", "search steps of the yield strategy (default 10000)"},
    {"--threads", "N", "threads for the trials (1 to 256)"},
    {"--thumbnails", "0|1|2", "which sheets the text shows"},
    {"--json", nullptr, "prints the plans as JSON"},
};

// Returns an error text, empty when the options are sound.
QString readOptions(const CliArgs& args, PackOptions& o) {
    // The order matters. --all-trials is read before --strategy, so "tightest" can switch
    // allTrials on. "yield" leaves allTrials as it is, and PackCommand then lets the yield run win
    // over it.
    if (args.has("--merge")) o.settings.merge = true;
    o.allTrials = args.has("--all-trials");
    o.json = args.has("--json");
    int n = 0;
    if (args.has("--fit")) {
        if (!parseInt(args.value("--fit"), 0, 2, n)) return "--fit takes 0, 1 or 2";
        // parseInt has already limited n to 0..2, so the dereferenced lookup is only reached with
        // those stored values.
        o.settings.fitRule = *RuleFromStored<FitRule>(n);
    }
    if (args.has("--split")) {
        if (!parseInt(args.value("--split"), 0, 5, n)) return "--split takes 0 to 5";
        o.settings.splitRule = *RuleFromStored<SplitRule>(n);
    }
    if (args.has("--sort")) {
        const QString v = args.value("--sort");
        // Both the word and the stored number are accepted, so "--sort 1" means the same as
        // "--sort length".
        if (v == "width" || v == "0")
            o.settings.sortBy = PartSort::ByWidth;
        else if (v == "length" || v == "1")
            o.settings.sortBy = PartSort::ByLength;
        else
            return "--sort takes width or length";
    }
    if (args.has("--strategy")) {
        // The value is lowered first, so "Yield" and "TIGHTEST" are accepted too.
        const QString v = args.value("--strategy").toLower();
        if (v == "tightest")
            o.allTrials = true;
        else if (v == "yield")
            o.yield = true;
        else
            return "--strategy takes tightest or yield";
    }
    // Without --effort, o.effort keeps kDefaultYieldEffort. With it, the value must lie from 1 to
    // kMaxYieldEffort.
    if (args.has("--effort") && !parseInt(args.value("--effort"), 1, kMaxYieldEffort, o.effort))
        return QStringLiteral("--effort takes a number from 1 to %1").arg(kMaxYieldEffort);
    if (args.has("--window") && !parseInt(args.value("--window"), 0, 1000000, o.settings.window))
        return "--window takes a whole number";
    if (args.has("--threads") && !parseInt(args.value("--threads"), 1, 256, o.threads))
        return "--threads takes a number from 1 to 256";
    if (args.has("--thumbnails") && !parseInt(args.value("--thumbnails"), 0, 2, o.thumbNails))
        return "--thumbnails takes 0, 1 or 2";
    if (args.has("--kerf") && !parseLength(args.value("--kerf"), o.kerf))
        return "--kerf takes a length in millimetres";
    if (args.has("--trim") && !parseLength(args.value("--trim"), o.trim))
        return "--trim takes a length in millimetres";
    // The file name is checked only after every option has passed. Given "a.txt b.txt", the error
    // names b.txt, the first extra file.
    if (args.positional.isEmpty()) return "no instance file given";
    if (args.positional.size() > 1) return QStringLiteral("more than one file: %1").arg(args.positional[1]);
    o.file = args.positional.first();
    return {};
}

// The rules are written as their stored numbers, the same numbers that --fit, --split and --sort
// accept. A printed setting can therefore be fed back on the command line.
QJsonObject settingsJson(const PackSettings& s) {
    return {{"fitRule", StoredRule(s.fitRule)},
            {"splitRule", StoredRule(s.splitRule)},
            {"merge", s.merge},
            {"sortBy", StoredRule(s.sortBy)},
            {"window", s.window}};
}

// Prints a header for the job and its settings, then the sheets chosen by ShownSheets, then a
// one-line summary. yield is non-null only for the yield strategy.
void printText(const InstanceFile& inst, const tPack& run, const PackSettings& s, const LoadRecord& rec,
               const std::vector<tFreeRect*>& sheets, qint64 ms, const YieldOutcome* yield) {
    const PackingJob& job = inst.job;
    std::printf("%s: sheet %g x %g, kerf %g, trim %g%s\n", shown(inst.name).constData(), job.sheetLength,
                job.sheetWidth, job.kerf, job.trim, job.grain ? ", grain" : "");
    std::printf("settings: Level 1 \"%s\", Level 2 \"%s\", Level 3 %s, sort by %s, window %d\n",
                RuleName(s.fitRule), RuleName(s.splitRule), s.merge ? "on" : "off",
                s.sortBy == PartSort::ByWidth ? "width" : "length", s.window);
    if (yield)
        std::printf("Best Yield: %d sheet(s) from the trials' %d, area bound %d, %lld search step(s)%s\n",
                    yield->sheets, yield->seedSheets, yield->lowerBound, static_cast<long long>(yield->steps),
                    yield->timeCapped ? ", stopped by the time cap" : "");
    // Each shown sheet scans the whole part list twice: once to count its parts and once to list
    // them.
    for (const tFreeRect* piece : sheets) {
        int count = 0;
        for (const TPart* p : run.parts)
            count += p->sheet == piece->sheet;
        // The sheet index is printed from 1, so stored sheet 0 appears as "sheet 1".
        std::printf("\nsheet %d%s %g x %g: cut plan %d (x%d), routing plan %d (x%d), %d parts\n",
                    piece->sheet + 1, piece->isOffCut ? " (off cut)" : "", piece->length, piece->width,
                    piece->cutPlan, piece->cutPlanRun, piece->routePlan, piece->routePlanRun, count);
        for (const TPart* p : run.parts) {
            if (p->sheet != piece->sheet) continue;
            std::printf("  #%-4d row %-4d at %8.1f %8.1f  %8.1f x %-8.1f%s\n", p->sequence, p->partId, p->x,
                        p->y, p->length, p->width, p->rotated ? " turned" : "");
        }
    }
    // Counts remaining copies, not rows: one unplaced row with remaining 3 adds 3.
    int unplaced = 0;
    for (const TPart* p : run.parts)
        if (!p->placed()) unplaced += p->remaining;
    // Waste is the share of stock area not covered by parts. For example, stock 1,000,000 mm2 with
    // parts 750,000 mm2 gives 25%. A run with no stock area prints 0 instead of dividing by zero.
    const double waste = run.stockArea > 0 ? (run.stockArea - run.partsArea) / run.stockArea * 100 : 0;
    // Sheets used is stockCount - 1. The JSON output reports the same figure under "sheetsUsed".
    std::printf("\n%d sheet(s), %d part(s) placed, %d unplaced, %d skipped, parts %.0f mm2 on %.0f mm2, "
                "waste %.2f%%, %lld ms\n",
                run.stockCount - 1, run.placements(), unplaced, static_cast<int>(rec.skippedInstances()),
                run.partsArea, run.stockArea, waste, static_cast<long long>(ms));
}

// Writes one compact JSON object holding the job, the settings, the stock, the placed and unplaced
// parts, the skipped rows and the timing. "trials" and "yield" are added only when the matching
// pointer is non-null.
void printJson(const InstanceFile& inst, const tPack& run, const PackSettings& s, const LoadRecord& rec,
               qint64 ms, const std::vector<TrialResult>* trials, const YieldOutcome* yield) {
    const PackingJob& job = inst.job;
    QJsonArray stock, pieces, unplaced, skipped;
    // The loop stops one entry short, so the last entry of run.stock is never listed, matching the
    // stockCount - 1 used for sheetsUsed.
    for (size_t i = 0; i + 1 < run.stock.size(); ++i) {
        const tFreeRect& r = run.stock[i];
        stock.append(QJsonObject{{"sheet", r.sheet},
                                 {"offcut", r.isOffCut},
                                 {"length", r.length},
                                 {"width", r.width},
                                 {"cutPlan", r.cutPlan},
                                 {"routePlan", r.routePlan}});
    }
    // Every part lands in exactly one array. An unplaced part goes to "unplaced" with its
    // remaining count, and a placed part goes to "pieces" with its position.
    for (const TPart* p : run.parts) {
        if (!p->placed()) {
            unplaced.append(QJsonObject{{"row", p->partId}, {"count", p->remaining}});
            continue;
        }
        pieces.append(QJsonObject{{"row", p->partId},
                                  {"sheet", p->sheet},
                                  {"sequence", p->sequence},
                                  {"x", p->x},
                                  {"y", p->y},
                                  {"length", p->length},
                                  {"width", p->width},
                                  {"turned", p->rotated}});
    }
    // s.row is an index into job.rows, and the output shows that row's partId rather than the
    // index.
    for (const SkippedRow& s : rec.skipped)
        skipped.append(QJsonObject{{"row", job.rows[static_cast<size_t>(s.row)].partId}, {"count", s.count}});
    QJsonObject o{{"sheetLength", job.sheetLength},
                  {"sheetWidth", job.sheetWidth},
                  {"kerf", job.kerf},
                  {"trim", job.trim},
                  {"settings", settingsJson(s)},
                  {"stock", stock},
                  {"pieces", pieces},
                  {"unplaced", unplaced},
                  {"skipped", skipped},
                  {"sheetsUsed", run.stockCount - 1},
                  {"partsArea", run.partsArea},
                  {"stockArea", run.stockArea},
                  {"ms", ms}};
    // PackCommand passes trials only for the tightest strategy without yield. Each entry reports
    // its settings and the sheet and parts area of its last sheet.
    if (trials) {
        QJsonArray t;
        for (const TrialResult& r : *trials)
            t.append(QJsonObject{{"settings", settingsJson(r.settings)},
                                 {"lastSheet", r.last.sheet},
                                 {"lastSheetArea", r.last.partsArea}});
        o.insert("trials", t);
    }
    if (yield)
        o.insert("yield", QJsonObject{{"sheets", yield->sheets},
                                      {"seedSheets", yield->seedSheets},
                                      {"lowerBound", yield->lowerBound},
                                      {"steps", static_cast<qint64>(yield->steps)},
                                      {"timeCapped", yield->timeCapped},
                                      {"lastOffcutArea", yield->lastOffcutArea}});
    // The compact form keeps the whole result on one line, ended by the newline below.
    std::fputs(QJsonDocument(o).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
}

} // namespace

// The usage text and option table that ParseCliArgs and CliUsageError use for "pack".
const CliCommand kPackCommand{
    "pack", "[options] FILE",
    "Packs the parts of one instance file onto its sheets and prints the cut plans.", kOptions};

// The exit code is 0 on success. Parse outcomes go through CliParseExit, and bad options through
// CliUsageError. An unreadable file or a failed job check returns 2, and any layout fault returns
// 3. A packing error is only printed and does not change the exit code.
int PackCommand(const QStringList& arguments) {
    CliArgs args;
    if (const CliParse parse = ParseCliArgs(kPackCommand, arguments, args); parse != CliParse::Run)
        return CliParseExit(parse);
    PackOptions o;
    if (const QString err = readOptions(args, o); !err.isEmpty()) return CliUsageError(kPackCommand, err);
    InstanceFile inst;
    QString error;
    if (!ReadInstanceFile(o.file, inst, error)) {
        std::fprintf(stderr, "voranta-cli pack: %s\n", shown(error).constData());
        return 2;
    }
    // -1 means the option was absent, so the file's kerf or trim stays.
    if (o.kerf >= 0) inst.job.kerf = o.kerf;
    if (o.trim >= 0) inst.job.trim = o.trim;
    // The options may have changed kerf and trim: the job is checked again as it will be packed.
    if (const QString fault = CheckPackingJob(inst.job); !fault.isEmpty()) {
        std::fprintf(stderr, "voranta-cli pack: %s: %s\n", shown(o.file).constData(), qPrintable(fault));
        return 2;
    }

    // The timer starts after the file is read and checked, so the printed ms covers only the
    // trials and the packing.
    QElapsedTimer timer;
    timer.start();
    PackSettings settings = o.settings;
    std::vector<TrialResult> trials;
    // Only the tightest strategy runs the trials here. The yield strategy runs its own inside
    // RunBestYield. A winner below 0 leaves the settings given on the command line.
    if (o.allTrials && !o.yield) {
        TrialOptions topt;
        topt.threads = o.threads;
        trials = RunTrials(inst.job, StrategyTrials(Strategy::PackTightest, settings.window), topt);
        const int winner = ChooseWinner(trials);
        if (winner >= 0) settings = trials[winner].settings;
    }
    tPack run;
    LoadRecord rec;
    YieldOutcome yield;
    QString packError;
    // After a yield run the settings shown are the search's seed settings, but the window is put
    // back to the one from the options.
    if (o.yield) {
        YieldOptions yopt;
        yopt.effort = o.effort;
        yopt.threads = o.threads;
        yopt.window = settings.window;
        packError = RunBestYield(run, inst.job, yopt, &yield, &rec);
        settings = yield.seed;
        settings.window = o.settings.window;
    } else {
        packError = RunPack(run, inst.job, settings, &rec);
    }
    // Taken before the layout check, so the check's time is not counted.
    const qint64 ms = timer.elapsed();
    if (!packError.isEmpty())
        std::fprintf(stderr, "voranta-cli pack: packing stopped early: %s\n", shown(packError).constData());

    // The plans are checked from the outside before anyone takes them to a saw.
    const auto faults = CheckLayout(run, inst.job);
    for (const std::string& fault : faults)
        std::fprintf(stderr, "voranta-cli pack: layout check: %s\n", fault.c_str());

    // JSON gets the trial list under the same condition as when the trials ran. The text output
    // instead receives only the sheets chosen by --thumbnails.
    if (o.json)
        printJson(inst, run, settings, rec, ms, o.allTrials && !o.yield ? &trials : nullptr,
                  o.yield ? &yield : nullptr);
    else
        printText(inst, run, settings, rec, run.ShownSheets(o.thumbNails), ms, o.yield ? &yield : nullptr);
    // A run with layout faults still prints its plans but exits with 3.
    return faults.empty() ? 0 : 3;
}
