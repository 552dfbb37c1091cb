// voranta-cli optimize, stats, cuts and plans: optimizing a job of the database, restoring its stored plans
// and managing them, with every figure the main window's statistic labels show and the saw's cuts.
#include "cli_interrupt.h"
#include "cli_text.h"
#include "commands.h"
#include "open_jobs.h"

#include "core/interrupt.h"
#include "core/safe_name.h"
#include "data/settings.h"
#include "data/setup_config.h"
#include "optimizer/cut_sequence.h"
#include "optimizer/plan_store.h"
#include "optimizer/statistics.h"
#include "plan/plan_files.h"
#include "plan/plan_painter.h"
#include "session/dxf_export.h"
#include "session/job_undo.h"
#include "session/optimize_commands.h"
#include "session/session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <cstdio>
#include <unistd.h>

namespace {

// Holds the options of every command in this file. readOptions fills in whatever was given, and
// each command reads only the fields it uses. The value -1 means "not given, keep what is stored".
struct Options {
    QString job;
    QString material;
    // Stays -1, meaning any thickness, unless --thickness gave a positive number.
    double thickness = -1;
    // An index into the strategies list in readOptions: 0 cross through 4 yield. It is turned into
    // a Strategy by RuleFromStored.
    int strategy = -1;
    int effort = -1; // "Best Yield" search steps; -1 the default
    // merge is only ever -1 or 1, because --merge is a flag without a value.
    int fit = -1, split = -1, sort = -1, merge = -1;
    // Kept as text because it goes into controls.windowText; empty means the option was not given.
    QString window;
    bool offcuts = false;
    bool save = false;
    bool json = false;
    // Passed straight to setThreads; 0 means as many threads as the machine has.
    int threads = 0;
    // render
    int sheet = 0; // 0 every sheet
    QString format;
    QString out;
    bool cuts = false;
    // dxf
    int batch = 0;
    bool launch = false;
    bool parts = false;
};

// Always returns 2, so callers can return its result as the exit code. Inside readOptions,
// comparing the result with 0 turns it into false.
int usageError(const char* command, const QString& why) {
    std::fprintf(stderr, "voranta-cli %s: %s\n", command, shown(why).constData());
    return 2;
}

// These shared entries are reused in several tables, so the same option reads the same way in
// every command's help.
constexpr CliOption kJobOption{"--job", "JOB", "the job (a name or an ID) instead of the current one"};
constexpr CliOption kMaterialOption{"--material", "NAME", "one material of the job"};
constexpr CliOption kThicknessOption{"--thickness", "MM", "the material's thickness, when it has several"};
constexpr CliOption kOffcutsOption{"--offcuts", nullptr, "uses the materials' off cuts first"};
constexpr CliOption kJsonOption{"--json", nullptr, "prints the result as JSON"};

// The option table given to the optimize command's CliCommand; the other tables below do the same
// for their commands.
constexpr CliOption kOptimizeOptions[] = {
    kJobOption,
    kMaterialOption,
    kThicknessOption,
    {"--strategy", "cross|rips|tightest|manual|yield", "the strategy"},
    {"--effort", "N", "search steps of the yield strategy (default 10000)"},
    {"--fit", "0..2", "Level 1: cross cut, rip or best area (manual settings)"},
    {"--split", "0..5", "Level 2: the split rule"},
    {"--sort", "width|length", "the order of the parts"},
    {"--merge", nullptr, "Level 3: merge free rectangles"},
    {"--window", "N", "the window of the part list"},
    kOffcutsOption,
    {"--threads", "N", "threads for the trials (0: as many as the machine has)"},
    {"--save", nullptr, "stores the plans, as Save Plans does"},
    kJsonOption,
};

constexpr CliOption kStatsOptions[] = {kJobOption, kOffcutsOption, kJsonOption};

constexpr CliOption kCutsOptions[] = {kJobOption, kMaterialOption, kThicknessOption, kOffcutsOption,
                                      kJsonOption};

constexpr CliOption kRenderOptions[] = {
    kJobOption,
    kMaterialOption,
    kThicknessOption,
    {"--sheet", "N", "only the sheet of that number (as stats and cuts number them)"},
    {"--format", "svg|png|pdf", "the picture format"},
    {"--out", "DIR", "the folder the pictures are written into"},
    {"--cuts", nullptr, "numbers the saw's cuts on each sheet"},
    kOffcutsOption,
};

constexpr CliOption kDxfOptions[] = {
    kJobOption,
    kMaterialOption,
    kThicknessOption,
    {"--batch", "N",
     "the batch number (with the switch \"DXF Enable Batch\"): files go into Batch_N and the "
     "exported parts are stamped with it"},
    {"--launch", nullptr, "starts the CAM program of the set-up after a successful export"},
    {"--parts", nullptr,
     "one file per part row, as the switch \"One Part Per DXF\" lays them out, for this export only (the "
     "stored switch is left as it is)"},
};

constexpr CliOption kPlansOptions[] = {kJobOption, kMaterialOption, kThicknessOption};

// Reads the options of a command of this file; false (after saying why) on a bad one.
bool readOptions(const CliCommand& command, const QStringList& arguments, Options& o, int& exitCode,
                 QStringList* rest = nullptr) {
    // ParseCliArgs handles the command's generic parsing. Any outcome other than Run, such as help
    // or a parse error, gets its exit code from CliParseExit, and the command stops.
    CliArgs args;
    if (const CliParse parse = ParseCliArgs(command, arguments, args); parse != CliParse::Run) {
        exitCode = CliParseExit(parse);
        return false;
    }
    // From here on, every false return is a usage error with exit code 2.
    exitCode = 2;
    // Leaves out untouched and returns true when the option is absent. For example, --fit 3 fails
    // the 0..2 range and prints "--fit expects a number from 0 to 2".
    auto number = [&](const char* name, int low, int high, int& out) {
        if (!args.has(name)) return true;
        bool ok = false;
        const int n = args.value(name).toInt(&ok);
        if (!ok || n < low || n > high) {
            usageError(command.name, QStringLiteral("%1 expects a number from %2 to %3")
                                         .arg(QLatin1String(name))
                                         .arg(low)
                                         .arg(high));
            return false;
        }
        out = n;
        return true;
    };
    // The order of this list fixes the stored strategy numbers that RuleFromStored reads. The
    // value is lowercased first, so "Yield" matches too.
    static const QStringList strategies = {"cross", "rips", "tightest", "manual", "yield"};
    o.job = args.value("--job");
    o.material = args.value("--material");
    if (args.has("--thickness")) {
        bool ok = false;
        o.thickness = args.value("--thickness").toDouble(&ok);
        // Both a value that does not parse and a value of zero or less are refused, so "0" and
        // "abc" give the same message.
        if (!ok || o.thickness <= 0) return usageError(command.name, "--thickness expects millimetres") == 0;
    }
    if (args.has("--strategy")) {
        o.strategy = int(strategies.indexOf(args.value("--strategy").toLower()));
        if (o.strategy < 0)
            return usageError(command.name, "--strategy expects cross, rips, tightest, manual or yield") == 0;
    }
    if (!number("--effort", 1, kMaxYieldEffort, o.effort)) return false;
    if (!number("--fit", 0, 2, o.fit) || !number("--split", 0, 5, o.split)) return false;
    if (args.has("--sort")) {
        const QString value = args.value("--sort");
        // "width" becomes 0 and "length" becomes 1, the stored numbers that
        // RuleFromStored<PartSort> reads. Anything else is refused.
        o.sort = value == "width" ? 0 : value == "length" ? 1 : -1;
        if (o.sort < 0) return usageError(command.name, "--sort expects width or length") == 0;
    }
    if (args.has("--merge")) o.merge = 1;
    int window = 0;
    // The window is parsed only to check its range, then stored as the number's text. For example,
    // "--window 050" becomes "50".
    if (!number("--window", 0, 1000000, window)) return false;
    if (args.has("--window")) o.window = QString::number(window);
    if (!number("--threads", 0, 256, o.threads)) return false;
    o.offcuts = args.has("--offcuts");
    o.save = args.has("--save");
    o.json = args.has("--json");
    // The lower bound is 1, so the default of 0 keeps meaning "every sheet".
    if (!number("--sheet", 1, 1000000, o.sheet)) return false;
    o.format = args.value("--format");
    o.out = args.value("--out");
    o.cuts = args.has("--cuts");
    if (!number("--batch", 1, 1000000, o.batch)) return false;
    o.launch = args.has("--launch");
    o.parts = args.has("--parts");
    // Only a caller that asks for positional words receives them, as plans does for its action.
    // Every other command refuses the first stray word.
    if (rest)
        *rest = args.positional;
    else if (!args.positional.isEmpty())
        return usageError(command.name, QStringLiteral("unknown argument \"%1\"").arg(args.positional[0])) ==
               0;
    return true;
}

// The database with the job open in a session: its materials list built and every stored plan read.
class OpenSession {
public:
    // The prompter is built with false, so confirmations are answered no. m_prompter is declared
    // before m_jobs, so it exists when m_jobs takes a reference to it.
    OpenSession() : m_prompter(false), m_jobs(m_prompter) {}

    // Opens the database (a missing one is refused) and, with --job, selects that job by name or
    // ID. A current job is then required. The optimizer commands are bound to the session, and the
    // session is opened and its materials list rebuilt. commands() is usable only after this
    // returns true.
    bool open(const char* command, const Options& o, bool readOnly = false, bool machining = false) {
        if (!m_jobs.open(command, {.machiningData = machining, .readOnly = readOnly})) return false;
        if (!o.job.isEmpty()) {
            JobRef job;
            if (!m_jobs.resolve(o.job, job, command)) return false;
            if (!m_jobs.store().selectJob(job.name))
                return OpenJobs::fail(command, m_jobs.store().errorString());
        }
        // A job ID of zero or less means no job is current, neither one named by --job nor one
        // left open last time.
        if (m_jobs.data().currentJobId() <= 0)
            return OpenJobs::fail(command, "no job is open; --job names one");
        Session& session = m_jobs.startup().session();
        m_commands.emplace(session);
        if (!session.open() || session.RebuildMaterialsList() != Session::PartsRead::Done)
            return !InterruptRequested() && OpenJobs::fail(command, "the job's parts could not be read");
        // Defaults are loaded before the thread count is applied, so --threads is not overwritten
        // by them.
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
    AppStartup& startup() { return m_jobs.startup(); }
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

// Empty when the material has no strategy.
QString strategyLabel(std::optional<Strategy> strategy) {
    return strategy ? QString::fromLatin1(StrategyLabel(*strategy)) : QString();
}

// An empty waste figure is shown as "-" so the columns stay aligned.
void printLabels(const StatisticTexts& t) {
    std::printf("  %s | %s | %s | used %s | parts %s | %s | cost %s | waste cost %s\n",
                shown(t.waste.isEmpty() ? QStringLiteral("-") : t.waste).constData(),
                shown(t.sheets).constData(), shown(t.parts).constData(), shown(t.usedArea).constData(),
                shown(t.partsArea).constData(), shown(t.time).constData(), shown(t.cost).constData(),
                shown(t.wasteCost).constData());
}

// The stock pieces that hold parts, in stock order; the reserve sheet at the end never does.
std::vector<const tFreeRect*> usedPieces(const tPack& run) {
    // Every entry of run.stock except the last. For example, 4 entries give the first 3; an empty
    // stock gives none.
    std::vector<const tFreeRect*> pieces;
    for (size_t i = 0; i + 1 < run.stock.size(); ++i)
        pieces.push_back(&run.stock[i]);
    return pieces;
}

// Unoptimized materials get only their header line. For each used piece, the parts on it are
// counted and, when pieces is true, listed. Sheet numbers are shown from 1, and positions have the
// trim added, so a part at x 0 with a trim of 10 prints 10.0.
void printText(const QString& job, OpenSession& open, bool pieces) {
    MaterialsList& list = open.session().materialsList();
    const LengthUnit unit = open.data().lengthUnit();
    const bool sqFeet = UseSquareFeet(unit, open.data().settings().get<"MetricArea">());
    std::printf("job %s\n", shown(job).constData());
    for (int i = 0; i < list.count(); ++i) {
        const TMaterial& m = list.at(i);
        std::printf("\n%s: %s\n", shown(m.DisplayText(unit)).constData(),
                    m.checked
                        ? shown(QStringLiteral("%1 (%2)").arg(strategyLabel(m.strategy), planSettingsText(m)))
                              .constData()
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
                        s->isOffCut ? " (off cut)" : "", shown(FormatLength(unit, s->length)).constData(),
                        shown(FormatLength(unit, s->width)).constData(), s->cutPlan, s->routePlan, count);
            if (!pieces) continue;
            for (const TPart* p : m.run->parts) {
                if (p->sheet != s->sheet) continue;
                std::printf("    %-8s row %-5d at %8.1f %8.1f  %8.1f x %-8.1f%s  %s\n",
                            shown(p->details ? p->details->PartID : QString()).constData(), p->partId,
                            p->x + m.run->trim, p->y + m.run->trim, p->length, p->width,
                            p->rotated ? " turned" : "",
                            shown(p->details ? p->details->Description : QString()).constData());
            }
        }
    }
    // The totals over all materials, as the optimizer commands keep them.
    std::printf("\nbatch\n");
    printLabels(open.commands().batchLabels());
}

// The waste percentage is WasteFraction times 100. The time is written as "ms".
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

// Lists every material, including unoptimized ones with an empty "plans" array. Rules are written
// as their stored numbers, and positions include the trim. The whole document is written on one
// compact line followed by a newline.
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

// The saw's cuts of every sheet of the materials shown (one line, or all with -1).
struct MaterialCuts {
    const TMaterial* material;
    std::vector<SheetCuts> sheets;
};

const char* axisName(CutAxis axis) {
    return axis == CutAxis::X ? "x" : "y";
}

// Each cut prints its number, its axis and position, then its span along the other axis. For
// example, an x cut at 600 from 0 to 1220 prints "x 600 y 0 .. 1220", with lengths in the job's
// unit.
void printCutsText(const QString& job, const std::vector<MaterialCuts>& materials, LengthUnit unit) {
    auto length = [unit](double mm) { return FormatLength(unit, mm); };
    std::printf("job %s\n", shown(job).constData());
    for (const MaterialCuts& mc : materials) {
        const TMaterial& m = *mc.material;
        std::printf("\n%s%s\n", shown(m.DisplayText(unit)).constData(), m.checked ? "" : ": not optimized");
        for (const SheetCuts& s : mc.sheets) {
            std::printf("  sheet %d%s %s x %s, trim %s, kerf %s: %zu cut(s)\n", s.sheet + 1,
                        s.offCut ? " (off cut)" : "", shown(length(s.saw.length)).constData(),
                        shown(length(s.saw.width)).constData(), shown(length(s.saw.trim)).constData(),
                        shown(length(s.saw.kerf)).constData(), s.cuts.size());
            for (const SawCut& c : s.cuts)
                std::printf("    %4d  %s %-10s %s %s .. %s\n", c.n, axisName(c.axis),
                            shown(length(c.at)).constData(),
                            axisName(c.axis == CutAxis::X ? CutAxis::Y : CutAxis::X),
                            shown(length(c.from)).constData(), shown(length(c.to)).constData());
        }
    }
}

// Writes the same data as the text form, but with plain numbers in mm and 1-based sheet numbers.
void printCutsJson(const QString& job, const std::vector<MaterialCuts>& materials) {
    QJsonArray list;
    for (const MaterialCuts& mc : materials) {
        QJsonArray sheets;
        for (const SheetCuts& s : mc.sheets) {
            QJsonArray cuts;
            for (const SawCut& c : s.cuts)
                cuts.append(QJsonObject{{"n", c.n},
                                        {"axis", QLatin1String(axisName(c.axis))},
                                        {"at", c.at},
                                        {"from", c.from},
                                        {"to", c.to}});
            sheets.append(QJsonObject{{"sheet", s.sheet + 1},
                                      {"offcut", s.offCut},
                                      {"length", s.saw.length},
                                      {"width", s.saw.width},
                                      {"trim", s.saw.trim},
                                      {"kerf", s.saw.kerf},
                                      {"cuts", cuts}});
        }
        list.append(QJsonObject{{"name", mc.material->name},
                                {"thickness", mc.material->thickness},
                                {"optimized", mc.material->checked},
                                {"sheets", sheets}});
    }
    const QJsonObject root{{"job", job}, {"materials", list}};
    std::fputs(QJsonDocument(root).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
}

// Runs a command of the optimizer with progress on a terminal and Ctrl+C cancelling it.
bool runCancellable(OpenSession& open, const std::function<bool()>& command) {
    OptimizeCommands& commands = open.commands();
    // Progress is shown only when standard error is a terminal, so redirected output gets no
    // carriage-return lines.
    const bool terminal = isatty(STDERR_FILENO);
    if (terminal)
        QObject::connect(&commands, &OptimizeCommands::batchProgress, [](int done, int total) {
            // Shows the material being worked on, capped at the total: done 2 of 5 shows "material
            // 3 of 5", and done 5 of 5 shows "5 of 5" followed by a newline.
            std::fprintf(stderr, "\roptimizing: material %d of %d ", std::min(done + 1, total), total);
            if (done == total) std::fputc('\n', stderr);
        });
    // The commands can be interrupted only while the command runs; clearing the registration
    // afterwards keeps a later Ctrl+C away from them.
    SetInterruptible(&commands);
    const bool done = command();
    SetInterruptible(nullptr);
    return done;
}

// Waits for a command of the optimizer that started; a Ctrl+C that came before it started (which starting
// forgets) cancels it at once.
bool waitFor(OptimizeCommands& commands, bool started) {
    // A command that did not start counts as failed; there is nothing to wait for.
    if (!started) return false;
    if (InterruptRequested()) commands.cancel();
    return commands.waitForFinished();
}

// The result, unless the command was cancelled before it stored what it was to store.
int finish(const char* command, OpenSession& open, const Options& o, bool stored = false) {
    // Once plans are stored (stored is true), the result is printed even if Ctrl+C came
    // afterwards. Otherwise a cancellation returns Cancelled's code. Text output always lists the
    // pieces.
    if (!stored && (open.commands().wasCancelled() || InterruptRequested())) return Cancelled(command);
    const QString job = open.data().currentJobName();
    if (o.json)
        printJson(job, open);
    else
        printText(job, open, true);
    return 0;
}

} // namespace

const CliCommand kOptimizeCommand{
    "optimize", "[--job JOB] [--material NAME [--thickness MM]] [options]",
    "Optimizes one material, or every material of the job. Without settings each material is optimized with "
    "its stored or default settings (a batch). Positions are on the untrimmed sheet; in --json lengths are "
    "in "
    "mm and areas in mm2. Ctrl+C cancels: nothing is stored and the exit code is 130.",
    kOptimizeOptions};

const CliCommand kStatsCommand{"stats", "[--job JOB] [--offcuts] [--json]",
                               "Restores the job's stored plans and prints their figures. Reads only.",
                               kStatsOptions};

const CliCommand kCutsCommand{
    "cuts", "[--job JOB] [--material NAME [--thickness MM]] [--offcuts] [--json]",
    "Restores the job's stored plans, as stats does, and prints the through cuts that free every piece of "
    "each sheet, in the order the saw makes them: the trim first, then strips and the strips within them. "
    "An x cut lies across the length at x, a y cut along it at y; the saw's kerf runs from there up by its "
    "width. Positions are on the untrimmed sheet; in --json in mm. Reads only.",
    kCutsOptions};

const CliCommand kPlansCommand{"plans",
                               "[list] [--job JOB] [--material NAME [--thickness MM]]\n"
                               "delete --material NAME [--thickness MM] [--job JOB]\nclear [--job JOB]",
                               "Lists the job's stored plans (reads only), or deletes one or all of them.",
                               kPlansOptions};

// Parses the options, opens the job read-write and picks a material line. The options given are
// laid over the stored controls. It then optimizes one line, runs a batch, or runs every line with
// the given settings, and saves the plans when --save was given.
int OptimizeCommand(const QStringList& args) {
    Options o;
    int exitCode = 0;
    if (!readOptions(kOptimizeCommand, args, o, exitCode)) return exitCode;
    OpenSession open;
    // An open that failed because of Ctrl+C is a cancellation; any other failure exits 2.
    if (!open.open("optimize", o)) return InterruptRequested() ? Cancelled("optimize") : 2;
    const int line = open.line("optimize", o);
    if (line == -2) return 2;

    OptimizeCommands& commands = open.commands();
    OptimizerControls controls = commands.controls();
    // Dereferencing is sound here because readOptions has already limited each value to the stored
    // range.
    if (o.strategy >= 0) controls.strategy = *RuleFromStored<Strategy>(o.strategy);
    if (o.effort > 0) controls.effort = o.effort;
    if (o.fit >= 0) controls.fitRule = *RuleFromStored<FitRule>(o.fit);
    if (o.split >= 0) controls.splitRule = *RuleFromStored<SplitRule>(o.split);
    if (o.sort >= 0) controls.sortBy = *RuleFromStored<PartSort>(o.sort);
    if (o.merge >= 0) controls.merge = o.merge == 1;
    if (!o.window.isEmpty()) controls.windowText = o.window;
    // Always assigned, so leaving out --offcuts turns off-cut use off even if the stored controls
    // had it on.
    controls.offcuts = o.offcuts;
    commands.setControls(controls);

    MaterialsList& list = open.session().materialsList();
    // --effort, --offcuts and --threads do not count as settings. So "optimize --effort 500"
    // without --material still runs the Batch command.
    const bool settingsGiven =
        o.strategy >= 0 || o.fit >= 0 || o.split >= 0 || o.sort >= 0 || o.merge >= 0 || !o.window.isEmpty();
    const bool done = runCancellable(open, [&] {
        if (line >= 0) {
            list.select(line);
            return waitFor(commands, commands.Optimize());
        }
        // Without settings: the Batch command, each material with its own stored settings or the defaults.
        if (!settingsGiven) return waitFor(commands, commands.Batch());
        // Every material with the settings given: what the Optimize button does line by line.
        for (int i = 0; i < list.count(); ++i) {
            list.select(i);
            // The controls are reapplied before each line, so every line runs with the options
            // given.
            commands.setControls(controls);
            if (!waitFor(commands, commands.Optimize())) return false;
        }
        return true;
    });
    if (commands.wasCancelled() || InterruptRequested()) return Cancelled("optimize");
    // An empty materials list is not an error: nothing ran, and the empty result is printed.
    if (!done && !list.isEmpty()) return usageError("optimize", "the optimization did not run");
    // Saving checks for an interrupt before it commits; once it has, the plans are stored and a later
    // Ctrl+C cannot undo that: the run ends as done.
    const bool stored = done && o.save;
    if (stored && !commands.SavePlans()) return InterruptRequested() ? Cancelled("optimize") : 2;
    return finish("optimize", open, o, stored);
}

// Opens read-only, applies --offcuts, restores the stored plans and prints them. The restore's
// return value is not used; finish decides whether it was cancelled.
int StatsCommand(const QStringList& args) {
    Options o;
    int exitCode = 0;
    if (!readOptions(kStatsCommand, args, o, exitCode)) return exitCode;
    OpenSession open;
    if (!open.open("stats", o, true)) return InterruptRequested() ? Cancelled("stats") : 2;
    open.commands().setControls([&] {
        OptimizerControls c = open.commands().controls();
        c.offcuts = o.offcuts;
        return c;
    }());
    runCancellable(open, [&] { return waitFor(open.commands(), open.commands().RestorePlans()); });
    return finish("stats", open, o);
}

// Opens the job read-only and restores its stored plans, as stats does; line is the material named (-1
// every one). The exit code when that failed or was cancelled.
static std::optional<int> restoreReadOnly(const char* command, const Options& o, OpenSession& open, int& line,
                                          bool readOnly = true, bool machining = false) {
    if (!open.open(command, o, readOnly, machining)) return InterruptRequested() ? Cancelled(command) : 2;
    line = open.line(command, o);
    if (line == -2) return 2;
    open.commands().setControls([&] {
        OptimizerControls c = open.commands().controls();
        c.offcuts = o.offcuts;
        return c;
    }());
    runCancellable(open, [&] { return waitFor(open.commands(), open.commands().RestorePlans()); });
    if (open.commands().wasCancelled() || InterruptRequested()) return Cancelled(command);
    return std::nullopt;
}

int CutsCommand(const QStringList& args) {
    Options o;
    int exitCode = 0;
    if (!readOptions(kCutsCommand, args, o, exitCode)) return exitCode;
    OpenSession open;
    int line = -1;
    if (const std::optional<int> failed = restoreReadOnly("cuts", o, open, line)) return *failed;

    const MaterialsList& list = open.session().materialsList();
    std::vector<MaterialCuts> materials;
    // With --material only that line is kept. Unoptimized materials are listed with no sheets. A
    // sequence that cannot be worked out ends the command with exit 3.
    for (int i = 0; i < list.count(); ++i) {
        if (line >= 0 && i != line) continue;
        const TMaterial& m = list.at(i);
        MaterialCuts mc{&m, {}};
        QString error;
        if (m.checked && !RunCutSequences(*m.run, mc.sheets, &error)) {
            std::fprintf(stderr, "voranta-cli cuts: %s: %s\n", shown(m.name).constData(),
                         shown(error).constData());
            return 3;
        }
        materials.push_back(std::move(mc));
    }
    const QString job = open.data().currentJobName();
    if (o.json)
        printCutsJson(job, materials);
    else
        printCutsText(job, materials, open.data().lengthUnit());
    return 0;
}

const CliCommand kRenderCommand{
    "render",
    "--format svg|png|pdf --out DIR [--job JOB] [--material NAME [--thickness MM]] [--sheet N] [--cuts]",
    "Restores the job's stored plans, as stats does, and writes one picture of each sheet, drawn as the "
    "layout page draws it, into DIR: <material>-<thickness>-sheet<N>.<format>. Reads only the database.",
    kRenderOptions};

// The format and --out are checked, and the folder created, before the database is opened. A bad
// option therefore never opens the job.
int RenderCommand(const QStringList& args) {
    Options o;
    int exitCode = 0;
    if (!readOptions(kRenderCommand, args, o, exitCode)) return exitCode;
    const std::optional<PictureFormat> format = PictureFormatFromName(o.format);
    if (!format) return usageError("render", "--format expects svg, png or pdf");
    if (o.out.isEmpty()) return usageError("render", "--out names the folder for the pictures");
    if (!QDir().mkpath(o.out))
        return usageError("render", QStringLiteral("cannot create the folder %1").arg(o.out));
    OpenSession open;
    int line = -1;
    if (const std::optional<int> failed = restoreReadOnly("render", o, open, line)) return *failed;

    InstallPlanFontStandIns();
    const Settings& settings = open.data().settings();
    PlanStyle style;
    style.partFill = StoredColor(settings.get<"PartColor">());
    style.rotatedFill = StoredColor(settings.get<"RotatedColor">());
    style.colorRotated = settings.get<"ColorRotatedParts">();
    style.background = Qt::white;
    style.unit = open.data().lengthUnit();
    // A font size of zero or less in the settings falls back to 8.
    style.fontSize = settings.get<"FontSize">() > 0 ? settings.get<"FontSize">() : 8;
    style.text.printedId = settings.get<"PrintedID">();

    const MaterialsList& list = open.session().materialsList();
    const QDir folder(o.out);
    int written = 0;
    // Starts true when no --sheet was given. For example, --sheet 7 on a job with 3 sheets never
    // sets it, so the command ends with "there is no sheet 7" and exit 2.
    bool sheetFound = o.sheet == 0;
    for (int i = 0; i < list.count(); ++i) {
        if (line >= 0 && i != line) continue;
        const TMaterial& m = list.at(i);
        if (!m.checked) continue;
        const tPack& run = *m.run;
        std::vector<SheetCuts> sheetCuts;
        QString error;
        if (o.cuts && !RunCutSequences(run, sheetCuts, &error)) {
            std::fprintf(stderr, "voranta-cli render: %s: %s\n", shown(m.name).constData(),
                         shown(error).constData());
            return 3;
        }
        // As in usedPieces, the last stock entry, the reserve sheet, is skipped.
        for (std::size_t s = 0; s + 1 < run.stock.size(); ++s) {
            const tFreeRect& stock = run.stock[s];
            if (o.sheet != 0 && stock.sheet + 1 != o.sheet) continue;
            std::vector<TPart*> placed;
            run.PartsOfSheet(stock.sheet, placed);
            // A piece with no parts is skipped and does not count as finding the sheet asked for.
            if (placed.empty()) continue;
            sheetFound = true;
            // Parts are drawn in their sequence order; parts with equal sequence numbers keep the
            // order PartsOfSheet gave.
            std::stable_sort(placed.begin(), placed.end(),
                             [](const TPart* a, const TPart* b) { return a->sequence < b->sequence; });
            SheetDrawing drawing;
            drawing.layout = m.layout;
            drawing.kerf = run.kerf;
            drawing.parts.assign(placed.begin(), placed.end());
            // The stock size excludes the trim, so the drawing adds it on both sides: 2420 x 1200
            // with a trim of 10 is drawn as 2440 x 1220.
            const double fullLength = stock.length + 2 * run.trim, fullWidth = stock.width + 2 * run.trim;
            const QSize size = PlanFileSize(fullLength, fullWidth, kViewMargin);
            drawing.geometry =
                ComputePlanGeometry(size, kViewMargin, stock.length, stock.width, run.trim, run.kerf);
            const SheetCuts* cuts = nullptr;
            // cuts stays null when --cuts was not given, because sheetCuts is then empty.
            for (const SheetCuts& c : sheetCuts)
                if (c.sheet == stock.sheet) cuts = &c;
            // The whole name goes through safeFileName, so the material's name cannot put a path
            // separator into it. The thickness is always in millimetres, whatever the display
            // unit.
            const QString name =
                safeFileName(QStringLiteral("%1-%2-sheet%3.%4")
                                 .arg(m.name, FormatLength(LengthUnit::Millimetres, m.thickness))
                                 .arg(stock.sheet + 1)
                                 .arg(PictureSuffix(*format)));
            const QString path = folder.filePath(name);
            const QString title = QStringLiteral("%1 %2 - %3 %4")
                                      .arg(m.name, FormatLength(style.unit, m.thickness),
                                           QString::fromLatin1(sheet_label_text::kSheet))
                                      .arg(stock.sheet + 1);
            if (!WritePicture(
                    path, *format, size, title,
                    [&](QPainter& p) {
                        // The white background is filled first, the sheet is painted over it, and
                        // the cuts are drawn last, on top.
                        p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
                        PaintSheet(p, drawing, style);
                        if (cuts) PaintCuts(p, drawing.geometry, drawing.layout, run.kerf, cuts->cuts, style);
                    },
                    &error)) {
                std::fprintf(stderr, "voranta-cli render: %s\n", shown(error).constData());
                return 2;
            }
            std::printf("%s\n", shown(QDir::toNativeSeparators(path)).constData());
            ++written;
        }
    }
    // No error is reported when every sheet found was empty; a warning is printed instead and the
    // exit code is still 0.
    if (!sheetFound) return usageError("render", QStringLiteral("there is no sheet %1").arg(o.sheet));
    if (written == 0) std::fprintf(stderr, "voranta-cli render: no optimized sheet to draw\n");
    return 0;
}

// The action is the only positional word and defaults to list. list opens read-only, and delete
// and clear open read-write. clear with --material acts on that line only. A failed open exits 2
// here, even after a Ctrl+C.
int PlansCommand(const QStringList& args) {
    Options o;
    QStringList rest;
    int exitCode = 0;
    if (!readOptions(kPlansCommand, args, o, exitCode, &rest)) return exitCode;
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
            std::printf("%-32s %s\n", shown(m.DisplayText(open.data().lengthUnit())).constData(),
                        m.planStored ? shown(QStringLiteral("%1 (%2)").arg(strategyLabel(m.strategy),
                                                                           planSettingsText(m)))
                                           .constData()
                                     : "no stored plan");
            continue;
        }
        // Lines without a stored plan are skipped and are not counted as deleted.
        if (!m.planStored) continue;
        list.select(i);
        // A failed delete exits 2 at once; plans deleted before it stay deleted.
        if (!open.commands().DeletePlan()) return 2;
        ++changed;
    }
    if (action != "list")
        std::printf("%d stored plan(s) deleted from job %s\n", changed,
                    shown(open.data().currentJobName()).constData());
    return 0;
}

const CliCommand kDxfCommand{
    "dxf", "[--job JOB] [--material NAME [--thickness MM]] [--batch N] [--parts] [--launch]",
    "Restores the job's stored plans, as stats does, and writes the cut-plan DXF files for the CNC router "
    "into the job's folder below the data folder's Jobs, as the CNC switches lay them out: one file per "
    "sheet plan, or one per part row, with parts.csv. Clears only what an earlier export wrote there. "
    "Prints the folder, the file count and the time.",
    kDxfOptions};

int DxfCommand(const QStringList& args) {
    Options o;
    int exitCode = 0;
    if (!readOptions(kDxfCommand, args, o, exitCode)) return exitCode;
    OpenSession open;
    int line = -1;
    // Only a batch writes to the database (its stamp).
    if (const std::optional<int> failed = restoreReadOnly("dxf", o, open, line, o.batch == 0, true))
        return *failed;
    AppStartup& startup = open.startup();
    TDxfData& machining = startup.machining();
    DxfExportSettings settings;
    settings.jobsFolder = startup.folder().jobsPath();
    settings.jobName = open.data().currentJobName();
    settings.switches = machining.switches();
    // One file per part row for this export, as the switch lays them out; nothing is stored.
    if (o.parts) settings.switches.setFlag("cbOnePartPer", true);
    settings.layers = machining.layerNames();
    settings.labelChoices = machining.labelChoices();
    settings.unit = open.data().lengthUnit();
    settings.layout = open.commands().controls().layout;
    // A batch number is refused unless the batch switch is on, before anything is written.
    if (o.batch > 0 && !settings.switches.flag("cbDxfEnableBatch"))
        return usageError("dxf", "--batch needs the switch \"DXF Enable Batch\" (cbDxfEnableBatch=1)");
    settings.batch = o.batch;
    // Files are named from every row of the job, as the parts grid names them.
    settings.partRows = JobPartFileRows(open.data().db(), open.data().currentJobId());
    // One material's export replaces that material's files only.
    if (line >= 0) settings.clean = DxfExportSettings::Clean::ReplacedOnly;

    const MaterialsList& list = open.session().materialsList();
    std::vector<const TMaterial*> materials;
    for (int i = 0; i < list.count(); ++i)
        if (line < 0 || i == line) materials.push_back(&list.at(i));
    settings.drawerCutterDiameter = machining.drawers().number("EditDrawerBlindBitSize");
    QString rulesError;
    // Rule sets are loaded only for the materials being exported; a read failure exits 3.
    if (!LoadExportRuleSets(open.data().db(), materials, settings.ruleSets, &rulesError)) {
        std::fprintf(stderr, "voranta-cli dxf: the rule sets could not be read: %s\n",
                     shown(rulesError).constData());
        return 3;
    }
    if (!settings.drawers.load(machining, &rulesError)) {
        std::fprintf(stderr, "voranta-cli dxf: the drawer systems could not be read: %s\n",
                     shown(rulesError).constData());
        return 3;
    }
    const DxfExportResult result = ExportPlans(materials, settings);
    // Unknown rule set names are only warnings; the export still counts as successful.
    for (const QString& name : result.unknownRuleSets)
        std::fprintf(stderr,
                     "voranta-cli dxf: no rule set is named \"%s\"; its parts were machined with "
                     "\"default\"\n",
                     shown(name).constData());
    if (!result.ok) {
        std::fprintf(stderr, "voranta-cli dxf: %s\n", shown(DxfExportReport(result)).constData());
        return 3;
    }
    // The batch is stamped only when some rows were placed. The stamp runs through the session's
    // undo with a scope over the job's Parts rows and their Batch column. A failed stamp exits 3,
    // after the files were already written.
    if (o.batch > 0 && !result.placedRows.isEmpty()) {
        QString error;
        const bool stamped = open.session().undo().run(
            QStringLiteral("Batch %1").arg(o.batch),
            UndoScope{"Parts", "ID", "[ProjectID] = ?", {open.data().currentJobId()}, {"Batch"}},
            [&] { return StampBatch(open.data().db(), result.placedRows, o.batch, &error); });
        if (!stamped) {
            std::fprintf(stderr, "voranta-cli dxf: the batch was not stamped: %s\n",
                         shown(error).constData());
            return 3;
        }
    }
    // No files is a success: the fixed message is printed and the program exits 0. Any stamping
    // has already happened by then.
    if (result.fileCount == 0) {
        std::printf("%s\n", dxf_export_report_text::kNoFiles);
        return 0;
    }
    std::printf("folder: %s\nfiles: %d\nseconds: %.3f\n",
                shown(QDir::toNativeSeparators(result.root)).constData(), result.fileCount, result.seconds);
    if (o.launch) {
        // The set-up is read over the defaults, and the CAM program is launched only after the
        // export result has been printed. Either failure exits 3.
        SetupConfig config = DefaultSetupConfig();
        QString error;
        if (!ReadSetupConfig(startup.folder().configPath(), config, &error) ||
            !LaunchCamProgram(config.camProgram, &error)) {
            std::fprintf(stderr, "voranta-cli dxf: %s\n", shown(error).constData());
            return 3;
        }
    }
    return 0;
}
