// voranta-cli optimize, stats and plans: optimizing a job of the database, restoring its stored plans and
// managing them, with every figure the main window's statistic labels show.
#include "commands.h"
#include "open_jobs.h"

#include "optimizer/plan_store.h"
#include "session/optimize_commands.h"
#include "session/session.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

OptimizeCommands* g_running = nullptr;

// Ctrl+C stops the optimization between trials; what was done before stays as it was.
extern "C" void onInterrupt(int) {
    if (g_running) g_running->cancel();
}

struct Options {
    QString job;
    QString material;
    double thickness = -1;
    int strategy = -1;
    int fit = -1, split = -1, sort = -1, merge = -1;
    QString window;
    bool offcuts = false;
    bool save = false;
    bool json = false;
    int threads = 0;
};

int usageError(const char* command, const QString& why) {
    std::fprintf(stderr, "voranta-cli %s: %s\n", command, qPrintable(why));
    return 2;
}

// Reads the options every command of this file shares; false (after saying why) on a bad one.
bool readOptions(const char* command, const QStringList& args, Options& o, QStringList* rest = nullptr) {
    auto number = [&](int& i, int low, int high, int& out) {
        const QString name = args[i];
        bool ok = false;
        const int n = i + 1 < args.size() ? args[++i].toInt(&ok) : 0;
        if (!ok || n < low || n > high) {
            usageError(command,
                       QStringLiteral("%1 expects a number from %2 to %3").arg(name).arg(low).arg(high));
            return false;
        }
        out = n;
        return true;
    };
    auto text = [&](int& i, QString& out) {
        if (i + 1 >= args.size()) {
            usageError(command, QStringLiteral("%1 expects a value").arg(args[i]));
            return false;
        }
        out = args[++i];
        return true;
    };
    static const QStringList strategies = {"cross", "rips", "tightest", "manual"};
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        QString value;
        if (a == "--job") {
            if (!text(i, o.job)) return false;
        } else if (a == "--material") {
            if (!text(i, o.material)) return false;
        } else if (a == "--thickness") {
            if (!text(i, value)) return false;
            bool ok = false;
            o.thickness = value.toDouble(&ok);
            if (!ok || o.thickness <= 0) return usageError(command, "--thickness expects millimetres") == 0;
        } else if (a == "--strategy") {
            if (!text(i, value)) return false;
            o.strategy = int(strategies.indexOf(value.toLower()));
            if (o.strategy < 0)
                return usageError(command, "--strategy expects cross, rips, tightest or manual") == 0;
        } else if (a == "--fit") {
            if (!number(i, 0, 2, o.fit)) return false;
        } else if (a == "--split") {
            if (!number(i, 0, 5, o.split)) return false;
        } else if (a == "--sort") {
            if (!text(i, value)) return false;
            o.sort = value == "width" ? 0 : value == "length" ? 1 : -1;
            if (o.sort < 0) return usageError(command, "--sort expects width or length") == 0;
        } else if (a == "--merge") {
            o.merge = 1;
        } else if (a == "--window") {
            int n = 0;
            if (!number(i, 0, 1000000, n)) return false;
            o.window = QString::number(n);
        } else if (a == "--threads") {
            if (!number(i, 0, 256, o.threads)) return false;
        } else if (a == "--offcuts") {
            o.offcuts = true;
        } else if (a == "--save") {
            o.save = true;
        } else if (a == "--json") {
            o.json = true;
        } else if (rest && !a.startsWith("--")) {
            rest->append(a);
        } else {
            return usageError(command, QStringLiteral("unknown option \"%1\"").arg(a)) == 0;
        }
    }
    return true;
}

// The database with the job open in a session: its materials list built and every stored plan read.
class OpenSession {
public:
    OpenSession() : m_prompter(false), m_jobs(m_prompter) {}

    bool open(const char* command, const Options& o, bool readOnly = false) {
        if (!m_jobs.open(command, {.readOnly = readOnly})) return false;
        if (!o.job.isEmpty()) {
            JobRef job;
            if (!m_jobs.resolve(o.job, job, command)) return false;
            if (!m_jobs.store().selectJob(job.name))
                return OpenJobs::fail(command, m_jobs.store().errorString());
        }
        if (m_jobs.data().currentJobId() <= 0)
            return OpenJobs::fail(command, "no job is open; --job names one");
        Session& session = m_jobs.startup().session();
        m_commands.emplace(session);
        if (!session.open() || session.RebuildMaterialsList() != Session::PartsRead::Done)
            return OpenJobs::fail(command, "the job's parts could not be read");
        m_commands->loadDefaults();
        m_commands->setThreads(o.threads);
        return true;
    }

    // The line of the material the options name; every line when none is named. -2 when none matches.
    int line(const char* command, const Options& o) {
        if (o.material.isEmpty()) return -1;
        const MaterialsList& list = session().materialsList();
        int found = -2;
        for (int i = 0; i < list.count(); ++i) {
            const TMaterial& m = list.at(i);
            if (m.name.compare(o.material, Qt::CaseInsensitive) != 0) continue;
            if (o.thickness > 0 && std::abs(m.thickness - o.thickness) > 0.0005) continue;
            if (found >= 0) {
                usageError(command,
                           QStringLiteral("\"%1\" comes in several thicknesses; --thickness chooses one")
                               .arg(o.material));
                return -2;
            }
            found = i;
        }
        if (found == -2)
            usageError(command, QStringLiteral("the job has no material \"%1\"").arg(o.material));
        return found;
    }

    DataModule& data() { return m_jobs.data(); }
    Session& session() { return m_jobs.startup().session(); }
    OptimizeCommands& commands() { return *m_commands; }

private:
    ArgumentPrompter m_prompter;
    OpenJobs m_jobs;
    std::optional<OptimizeCommands> m_commands;
};

QString planSettingsText(const TMaterial& m) {
    return QStringLiteral("Level 1 \"%1\", Level 2 \"%2\", Level 3 %3, sort by %4, window %5")
        .arg(RuleName(m.fitRule), RuleName(m.splitRule), m.merge ? "on" : "off",
             m.sortBy == PartSort::ByWidth ? "width" : "length")
        .arg(m.window);
}

QString strategyLabel(std::optional<Strategy> strategy) {
    return strategy ? QString::fromLatin1(StrategyLabel(*strategy)) : QString();
}

void printLabels(const StatisticTexts& t) {
    std::printf("  %s | %s | %s | used %s | parts %s | %s | cost %s | waste cost %s\n",
                qPrintable(t.waste.isEmpty() ? QStringLiteral("-") : t.waste), qPrintable(t.sheets),
                qPrintable(t.parts), qPrintable(t.usedArea), qPrintable(t.partsArea), qPrintable(t.time),
                qPrintable(t.cost), qPrintable(t.wasteCost));
}

// The stock pieces that hold parts, in stock order; the reserve sheet at the end never does.
std::vector<const tFreeRect*> usedPieces(const tPack& run) {
    std::vector<const tFreeRect*> pieces;
    for (size_t i = 0; i + 1 < run.stock.size(); ++i)
        pieces.push_back(&run.stock[i]);
    return pieces;
}

void printText(const QString& job, OpenSession& open, bool pieces) {
    MaterialsList& list = open.session().materialsList();
    const LengthUnit unit = open.data().lengthUnit();
    const bool sqFeet = UseSquareFeet(unit, open.data().settings().get<"MetricArea">());
    std::printf("job %s\n", qPrintable(job));
    for (int i = 0; i < list.count(); ++i) {
        const TMaterial& m = list.at(i);
        std::printf("\n%s: %s\n", qPrintable(m.DisplayText(unit)),
                    m.checked ? qPrintable(QStringLiteral("%1 (%2)").arg(strategyLabel(m.strategy),
                                                                         planSettingsText(m)))
                              : "not optimized");
        if (!m.checked) continue;
        printLabels(StatisticLabels(MaterialStatistics(m), sqFeet, open.session().translator()));
        if (m.skipped > 0)
            std::printf("  %lld part(s) too large for the sheet, skipped\n",
                        static_cast<long long>(m.skipped));
        for (const tFreeRect* s : usedPieces(*m.run)) {
            int count = 0;
            for (const TPart* p : m.run->parts)
                count += p->sheet == s->sheet;
            std::printf("  sheet %d%s %s x %s: cut plan %d, routing plan %d, %d piece(s)\n", s->sheet + 1,
                        s->isOffCut ? " (off cut)" : "", qPrintable(FormatLength(unit, s->length)),
                        qPrintable(FormatLength(unit, s->width)), s->cutPlan, s->routePlan, count);
            if (!pieces) continue;
            for (const TPart* p : m.run->parts) {
                if (p->sheet != s->sheet) continue;
                std::printf("    %-8s row %-5d at %8.1f %8.1f  %8.1f x %-8.1f%s  %s\n",
                            qPrintable(p->details ? p->details->PartID : QString()), p->partId,
                            p->x + m.run->trim, p->y + m.run->trim, p->length, p->width,
                            p->rotated ? " turned" : "",
                            qPrintable(p->details ? p->details->Description : QString()));
            }
        }
    }
    std::printf("\nbatch\n");
    printLabels(open.commands().batchLabels());
}

QJsonObject statisticsJson(const ResultStatistics& s) {
    return {{"sheets", s.sheets},
            {"parts", s.parts},
            {"usedArea", s.usedArea},
            {"partsArea", s.partsArea},
            {"wastePercent", WasteFraction(s.usedArea, s.partsArea) * 100},
            {"cost", s.cost},
            {"wasteCost", s.wasteCost},
            {"ms", s.time}};
}

void printJson(const QString& job, OpenSession& open) {
    MaterialsList& list = open.session().materialsList();
    QJsonArray materials;
    for (int i = 0; i < list.count(); ++i) {
        const TMaterial& m = list.at(i);
        QJsonObject o = statisticsJson(MaterialStatistics(m));
        o.insert("name", m.name);
        o.insert("thickness", m.thickness);
        o.insert("optimized", m.checked);
        o.insert("strategy", strategyLabel(m.strategy));
        o.insert("settings", QJsonObject{{"fitRule", StoredRule(m.fitRule)},
                                         {"splitRule", StoredRule(m.splitRule)},
                                         {"sortBy", StoredRule(m.sortBy)},
                                         {"merge", m.merge},
                                         {"window", m.window}});
        o.insert("skipped", static_cast<qint64>(m.skipped));
        o.insert("sheetLength", m.sheetLength);
        o.insert("sheetWidth", m.sheetWidth);
        o.insert("trim", m.run->trim);
        QJsonArray plans;
        if (m.checked) {
            for (const tFreeRect* s : usedPieces(*m.run)) {
                QJsonArray pieces;
                for (const TPart* p : m.run->parts) {
                    if (p->sheet != s->sheet) continue;
                    pieces.append(QJsonObject{{"partId", p->partId},
                                              {"PartID", p->details ? p->details->PartID : QString()},
                                              {"x", p->x + m.run->trim},
                                              {"y", p->y + m.run->trim},
                                              {"length", p->length},
                                              {"width", p->width},
                                              {"turned", p->rotated}});
                }
                plans.append(QJsonObject{{"sheet", s->sheet + 1},
                                         {"offcut", s->isOffCut},
                                         {"cutPlan", s->cutPlan},
                                         {"routePlan", s->routePlan},
                                         {"pieces", pieces}});
            }
        }
        o.insert("plans", plans);
        materials.append(o);
    }
    const QJsonObject root{
        {"job", job}, {"materials", materials}, {"batch", statisticsJson(open.commands().batchStatistics())}};
    std::fputs(QJsonDocument(root).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
}

// Runs a command of the optimizer with progress on a terminal and Ctrl+C cancelling it.
bool runCancellable(OpenSession& open, const std::function<bool()>& command) {
    OptimizeCommands& commands = open.commands();
    const bool terminal = isatty(STDERR_FILENO);
    if (terminal)
        QObject::connect(&commands, &OptimizeCommands::batchProgress, [](int done, int total) {
            std::fprintf(stderr, "\roptimizing: material %d of %d ", std::min(done + 1, total), total);
            if (done == total) std::fputc('\n', stderr);
        });
    g_running = &commands;
    auto* previous = std::signal(SIGINT, onInterrupt);
    const bool done = command();
    std::signal(SIGINT, previous);
    g_running = nullptr;
    return done;
}

int finish(const char* command, OpenSession& open, const Options& o) {
    if (open.commands().wasCancelled()) {
        std::fprintf(stderr, "voranta-cli %s: cancelled\n", command);
        return 130;
    }
    const QString job = open.data().currentJobName();
    if (o.json)
        printJson(job, open);
    else
        printText(job, open, true);
    return 0;
}

} // namespace

int OptimizeCommand(const QStringList& args) {
    Options o;
    if (!readOptions("optimize", args, o)) return 2;
    OpenSession open;
    if (!open.open("optimize", o)) return 2;
    const int line = open.line("optimize", o);
    if (line == -2) return 2;

    OptimizeCommands& commands = open.commands();
    OptimizerControls controls = commands.controls();
    if (o.strategy >= 0) controls.strategy = *RuleFromStored<Strategy>(o.strategy);
    if (o.fit >= 0) controls.fitRule = *RuleFromStored<FitRule>(o.fit);
    if (o.split >= 0) controls.splitRule = *RuleFromStored<SplitRule>(o.split);
    if (o.sort >= 0) controls.sortBy = *RuleFromStored<PartSort>(o.sort);
    if (o.merge >= 0) controls.merge = o.merge == 1;
    if (!o.window.isEmpty()) controls.windowText = o.window;
    controls.offcuts = o.offcuts;
    commands.setControls(controls);

    MaterialsList& list = open.session().materialsList();
    const bool settingsGiven =
        o.strategy >= 0 || o.fit >= 0 || o.split >= 0 || o.sort >= 0 || o.merge >= 0 || !o.window.isEmpty();
    const bool done = runCancellable(open, [&] {
        if (line >= 0) {
            list.select(line);
            return commands.Optimize() && commands.waitForFinished();
        }
        // Without settings: the Batch command, each material with its own stored settings or the defaults.
        if (!settingsGiven) return commands.Batch() && commands.waitForFinished();
        // Every material with the settings given: what the Optimize button does line by line.
        for (int i = 0; i < list.count(); ++i) {
            list.select(i);
            commands.setControls(controls);
            if (!commands.Optimize() || !commands.waitForFinished()) return false;
        }
        return true;
    });
    if (!done && !commands.wasCancelled() && !list.isEmpty())
        return usageError("optimize", "the optimization did not run");
    if (done && o.save && !commands.SavePlans()) return 2;
    return finish("optimize", open, o);
}

int StatsCommand(const QStringList& args) {
    Options o;
    if (!readOptions("stats", args, o)) return 2;
    OpenSession open;
    if (!open.open("stats", o, true)) return 2;
    open.commands().setControls([&] {
        OptimizerControls c = open.commands().controls();
        c.offcuts = o.offcuts;
        return c;
    }());
    runCancellable(open, [&] { return open.commands().RestorePlans() && open.commands().waitForFinished(); });
    return finish("stats", open, o);
}

int PlansCommand(const QStringList& args) {
    Options o;
    QStringList rest;
    if (!readOptions("plans", args, o, &rest)) return 2;
    const QString action = rest.value(0, QStringLiteral("list"));
    if (rest.size() > 1 || (action != "list" && action != "delete" && action != "clear"))
        return usageError("plans", "expected list, delete --material NAME, or clear");
    OpenSession open;
    if (!open.open("plans", o, action == "list")) return 2;
    const int line = open.line("plans", o);
    if (line == -2) return 2;
    if (action == "delete" && line < 0) return usageError("plans", "delete needs --material NAME");

    MaterialsList& list = open.session().materialsList();
    int changed = 0;
    for (int i = 0; i < list.count(); ++i) {
        const TMaterial& m = list.at(i);
        if (line >= 0 && i != line) continue;
        if (action == "list") {
            std::printf("%-32s %s\n", qPrintable(m.DisplayText(open.data().lengthUnit())),
                        m.planStored ? qPrintable(QStringLiteral("%1 (%2)").arg(strategyLabel(m.strategy),
                                                                                planSettingsText(m)))
                                     : "no stored plan");
            continue;
        }
        if (!m.planStored) continue;
        list.select(i);
        if (!open.commands().DeletePlan()) return 2;
        ++changed;
    }
    if (action != "list")
        std::printf("%d stored plan(s) deleted from job %s\n", changed,
                    qPrintable(open.data().currentJobName()));
    return 0;
}
