// voranta-cli pack: packs one instance file and prints its cut plans.
#include "commands.h"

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
    bool json = false;
    int threads = 0;
    int thumbNails = 2;
    double kerf = -1;
    double trim = -1;
};

bool parseInt(const QString& text, int lo, int hi, int& out) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool parseLength(const QString& text, double& out) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !(v >= 0) || v > 1e6) return false;
    out = v;
    return true;
}

// Returns an error text, empty when the options are sound.
QString parseOptions(const QStringList& args, PackOptions& o) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](QString& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        QString v;
        if (a == "--merge") {
            o.settings.merge = true;
        } else if (a == "--all-trials") {
            o.allTrials = true;
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--fit") {
            int n = 0;
            if (!value(v) || !parseInt(v, 0, 2, n)) return "--fit takes 0, 1 or 2";
            o.settings.fitRule = *RuleFromStored<FitRule>(n);
        } else if (a == "--split") {
            int n = 0;
            if (!value(v) || !parseInt(v, 0, 5, n)) return "--split takes 0 to 5";
            o.settings.splitRule = *RuleFromStored<SplitRule>(n);
        } else if (a == "--sort") {
            if (!value(v)) return "--sort takes width or length";
            if (v == "width" || v == "0")
                o.settings.sortBy = PartSort::ByWidth;
            else if (v == "length" || v == "1")
                o.settings.sortBy = PartSort::ByLength;
            else
                return "--sort takes width or length";
        } else if (a == "--window") {
            if (!value(v) || !parseInt(v, 0, 1000000, o.settings.window))
                return "--window takes a whole number";
        } else if (a == "--threads") {
            if (!value(v) || !parseInt(v, 1, 256, o.threads)) return "--threads takes a number from 1 to 256";
        } else if (a == "--thumbnails") {
            if (!value(v) || !parseInt(v, 0, 2, o.thumbNails)) return "--thumbnails takes 0, 1 or 2";
        } else if (a == "--kerf") {
            if (!value(v) || !parseLength(v, o.kerf)) return "--kerf takes a length in millimetres";
        } else if (a == "--trim") {
            if (!value(v) || !parseLength(v, o.trim)) return "--trim takes a length in millimetres";
        } else if (a.startsWith("--")) {
            return QStringLiteral("unknown option %1").arg(a);
        } else if (o.file.isEmpty()) {
            o.file = a;
        } else {
            return QStringLiteral("more than one file: %1").arg(a);
        }
    }
    if (o.file.isEmpty()) return "no instance file given";
    return {};
}

QJsonObject settingsJson(const PackSettings& s) {
    return {{"fitRule", StoredRule(s.fitRule)},
            {"splitRule", StoredRule(s.splitRule)},
            {"merge", s.merge},
            {"sortBy", StoredRule(s.sortBy)},
            {"window", s.window}};
}

void printText(const InstanceFile& inst, const tPack& run, const PackSettings& s, const LoadRecord& rec,
               const std::vector<tFreeRect*>& shown, qint64 ms) {
    const PackingJob& job = inst.job;
    std::printf("%s: sheet %g x %g, kerf %g, trim %g%s\n", qPrintable(inst.name), job.sheetLength,
                job.sheetWidth, job.kerf, job.trim, job.grain ? ", grain" : "");
    std::printf("settings: Level 1 \"%s\", Level 2 \"%s\", Level 3 %s, sort by %s, window %d\n",
                RuleName(s.fitRule), RuleName(s.splitRule), s.merge ? "on" : "off",
                s.sortBy == PartSort::ByWidth ? "width" : "length", s.window);
    for (const tFreeRect* piece : shown) {
        int count = 0;
        for (const TPart* p : run.parts)
            count += p->sheet == piece->sheet;
        std::printf("\nsheet %d%s %g x %g: cut plan %d (x%d), routing plan %d (x%d), %d parts\n",
                    piece->sheet + 1, piece->isOffCut ? " (off cut)" : "", piece->length, piece->width,
                    piece->cutPlan, piece->cutPlanRun, piece->routePlan, piece->routePlanRun, count);
        for (const TPart* p : run.parts) {
            if (p->sheet != piece->sheet) continue;
            std::printf("  #%-4d row %-4d at %8.1f %8.1f  %8.1f x %-8.1f%s\n", p->sequence, p->partId, p->x,
                        p->y, p->length, p->width, p->rotated ? " turned" : "");
        }
    }
    int unplaced = 0;
    for (const TPart* p : run.parts)
        if (!p->placed()) unplaced += p->remaining;
    const double waste = run.stockArea > 0 ? (run.stockArea - run.partsArea) / run.stockArea * 100 : 0;
    std::printf("\n%d sheet(s), %d part(s) placed, %d unplaced, %d skipped, parts %.0f mm2 on %.0f mm2, "
                "waste %.2f%%, %lld ms\n",
                run.stockCount - 1, run.placements(), unplaced, static_cast<int>(rec.skippedInstances()),
                run.partsArea, run.stockArea, waste, static_cast<long long>(ms));
}

void printJson(const InstanceFile& inst, const tPack& run, const PackSettings& s, const LoadRecord& rec,
               qint64 ms, const std::vector<TrialResult>* trials) {
    const PackingJob& job = inst.job;
    QJsonArray stock, pieces, unplaced, skipped;
    for (size_t i = 0; i + 1 < run.stock.size(); ++i) {
        const tFreeRect& r = run.stock[i];
        stock.append(QJsonObject{{"sheet", r.sheet},
                                 {"offcut", r.isOffCut},
                                 {"length", r.length},
                                 {"width", r.width},
                                 {"cutPlan", r.cutPlan},
                                 {"routePlan", r.routePlan}});
    }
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
    if (trials) {
        QJsonArray t;
        for (const TrialResult& r : *trials)
            t.append(QJsonObject{{"settings", settingsJson(r.settings)},
                                 {"lastSheet", r.last.sheet},
                                 {"lastSheetArea", r.last.partsArea}});
        o.insert("trials", t);
    }
    std::fputs(QJsonDocument(o).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
}

} // namespace

int PackCommand(const QStringList& args) {
    PackOptions o;
    if (const QString err = parseOptions(args, o); !err.isEmpty()) {
        std::fprintf(stderr, "voranta-cli pack: %s\n", qPrintable(err));
        return 2;
    }
    InstanceFile inst;
    QString error;
    if (!ReadInstanceFile(o.file, inst, error)) {
        std::fprintf(stderr, "voranta-cli pack: %s\n", qPrintable(error));
        return 2;
    }
    if (o.kerf >= 0) inst.job.kerf = o.kerf;
    if (o.trim >= 0) inst.job.trim = o.trim;
    // The options may have changed kerf and trim: the job is checked again as it will be packed.
    if (const QString fault = CheckPackingJob(inst.job); !fault.isEmpty()) {
        std::fprintf(stderr, "voranta-cli pack: %s: %s\n", qPrintable(o.file), qPrintable(fault));
        return 2;
    }

    QElapsedTimer timer;
    timer.start();
    PackSettings settings = o.settings;
    std::vector<TrialResult> trials;
    if (o.allTrials) {
        TrialOptions topt;
        topt.threads = o.threads;
        trials = RunTrials(inst.job, StrategyTrials(Strategy::PackTightest, settings.window), topt);
        const int winner = ChooseWinner(trials);
        if (winner >= 0) settings = trials[winner].settings;
    }
    tPack run;
    LoadRecord rec;
    const QString packError = RunPack(run, inst.job, settings, &rec);
    const qint64 ms = timer.elapsed();
    if (!packError.isEmpty())
        std::fprintf(stderr, "voranta-cli pack: packing stopped early: %s\n", qPrintable(packError));

    // The plans are checked from the outside before anyone takes them to a saw.
    const auto faults = CheckLayout(run, inst.job);
    for (const std::string& fault : faults)
        std::fprintf(stderr, "voranta-cli pack: layout check: %s\n", fault.c_str());

    if (o.json)
        printJson(inst, run, settings, rec, ms, o.allTrials ? &trials : nullptr);
    else
        printText(inst, run, settings, rec, run.ShownSheets(o.thumbNails), ms);
    return faults.empty() ? 0 : 3;
}
