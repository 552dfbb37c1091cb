// voranta-cli report, labels, csv-layouts and csv-export: the printed reports and labels of a job as PDF
// files, and the CSV layouts with the CSV file of the job's parts.
#include "cli_interrupt.h"
#include "cli_text.h"
#include "commands.h"
#include "open_jobs.h"

#include "core/interrupt.h"
#include "data/part_model.h"
#include "data/setup_config.h"
#include "reports/csv_export.h"
#include "reports/labels.h"
#include "reports/report_context.h"
#include "reports/report_files.h"
#include "session/optimize_commands.h"
#include "session/print_commands.h"
#include "session/session.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <optional>

namespace {

// Prints the reason as "voranta-cli <command>: <why>" on standard error and returns 2. The
// commands in this file also return 2 for database and write failures, so exit code 2 is not
// limited to usage mistakes.
int usageError(const char* command, const QString& why) {
    std::fprintf(stderr, "voranta-cli %s: %s\n", command, shown(why).constData());
    return 2;
}

// These options are shared: kJobOption appears in three of the option tables below, and kPdfOption
// in both report and labels.
constexpr CliOption kJobOption{"--job", "JOB", "the job (a name or an ID) instead of the current one"};
constexpr CliOption kPdfOption{"--pdf", "FILE", "the PDF file written"};

// The options that report accepts. An entry whose value name is nullptr, such as --cuts, is a
// switch that takes no value. The --sections bits add up to 15 when all four sections are shown,
// which is why 15 is both the default and the upper limit checked in ReportCommand.
constexpr CliOption kReportOptions[] = {
    kJobOption,
    {"--paper", "letter|a4", "the paper instead of the PaperSize setting"},
    {"--cuts", nullptr, "cut plans: lists the saw's cuts under each plan, as \"Show cuts\" does"},
    {"--sections", "N",
     "assembly: the sections shown, as the dialog's bits (1 doors, 2 drawer boxes, 4 hardware, 8 parts; "
     "default 15)"},
    kPdfOption,
    {"--html", "FILE", "the HTML file written"},
    {"--csv", "FILE", "the CSV file written"},
    {"--rtf", "FILE", "the RTF file written"},
    {"--export", "KINDS",
     "pdf, html, csv and/or rtf, separated by commas: each written to the job's folder as "
     "<jobs folder>/<job>/<report's output name>.<kind>"},
};

// The options that labels accepts. --template and --skip only affect part labels, and
// --without-doors only affects cabinet labels.
constexpr CliOption kLabelsOptions[] = {
    kJobOption,
    {"--template", "NAME", "letter30, a4-30, a4-24, l7159 or alternative instead of the settings' choice"},
    {"--skip", "N", "labels of the first sheet already used (kept below the labels of one page)"},
    {"--cabinets", nullptr, "the cabinet labels instead of the part labels"},
    {"--without-doors", nullptr, "cabinet labels: the pictures without doors"},
    kPdfOption,
};

// --size only matters to add, but CsvLayoutsCommand checks its range for every action.
constexpr CliOption kCsvLayoutsOptions[] = {
    {"--size", "PIXELS", "add: the width of every column in the preview grid (default 80)"},
};
constexpr CliOption kCsvExportOptions[] = {
    kJobOption,
    {"--layout", "NAME", "the stored CSV layout"},
};

// The database with a job open in a session: its materials list built and, when asked, its stored plans
// restored.
class ReportSession {
public:
    // m_prompter is built with false, the same flag SwitchesCommand fills from --yes, so no
    // confirmation is answered in advance. m_jobs holds a reference to m_prompter, so m_prompter
    // must stay declared before m_jobs for the reference to be valid at construction.
    ReportSession() : m_prompter(false), m_jobs(m_prompter) {}

    // Opening happens in a fixed order: the database, the named job (if any), a check that some
    // job is current, the session with its materials list, the defaults, and finally the restored
    // plans. Each failure returns false after its message is printed, except after an interrupt,
    // where callers test InterruptRequested to report Cancelled instead.
    bool open(const char* command, const QString& job, bool restore, bool readOnly = true,
              bool machining = false) {
        if (!m_jobs.open(command, {.machiningData = machining, .readOnly = readOnly})) return false;
        if (!job.isEmpty()) {
            JobRef ref;
            // A --job value that names no job ends the open here, before anything in the session
            // is touched.
            if (!m_jobs.resolve(job, ref, command)) return false;
            if (!m_jobs.store().selectJob(ref.name))
                return OpenJobs::fail(command, m_jobs.store().errorString());
        }
        // This check covers both cases: no --job was given and the database has no current job, or
        // the selection above did not take effect.
        if (m_jobs.data().currentJobId() <= 0)
            return OpenJobs::fail(command, "no job is open; --job names one");
        Session& s = session();
        // OptimizeCommands is created in place over the session. It can only be built once a job
        // is open, which is why m_commands is an optional that stays empty until this point.
        m_commands.emplace(s);
        if (!s.open() || s.RebuildMaterialsList() != Session::PartsRead::Done)
            return !InterruptRequested() && OpenJobs::fail(command, "the job's parts could not be read");
        m_commands->loadDefaults();
        if (restore) {
            // Registering the commands lets an interrupt cancel the restore while it runs. The
            // registration is cleared before returning so that later interrupts do not reach a run
            // that has finished.
            SetInterruptible(&*m_commands);
            const bool started = m_commands->RestorePlans();
            // An interrupt that arrived while the restore was starting cancels the run here,
            // instead of waiting for it to finish.
            if (started && InterruptRequested()) m_commands->cancel();
            if (started) m_commands->waitForFinished();
            SetInterruptible(nullptr);
            // A cancelled restore counts as a failed open even if the plans were partly restored.
            if (m_commands->wasCancelled() || InterruptRequested()) return false;
        }
        return true;
    }

    DataModule& data() { return m_jobs.data(); }
    AppStartup& startup() { return m_jobs.startup(); }
    Session& session() { return m_jobs.startup().session(); }

    // The result holds one pointer per entry of the session's materials list, in list order. The
    // pointers point into that list, so they are only usable while the list is left unchanged.
    std::vector<const TMaterial*> materials() {
        std::vector<const TMaterial*> out;
        const MaterialsList& list = session().materialsList();
        for (int i = 0; i < list.count(); ++i)
            out.push_back(&list.at(i));
        return out;
    }

private:
    ArgumentPrompter m_prompter;
    OpenJobs m_jobs;
    // Empty until open() has selected a job; every use of it inside open() comes after the
    // emplace.
    std::optional<OptimizeCommands> m_commands;
};

// Used for every file a command writes. On failure it prints the error on standard error and
// returns false. On success it prints the path with the platform's separators on standard output,
// one line per file.
bool writeDone(const char* command, bool written, const QString& path, const QString& error) {
    if (!written) {
        std::fprintf(stderr, "voranta-cli %s: %s\n", command, shown(error).constData());
        return false;
    }
    std::printf("%s\n", shown(QDir::toNativeSeparators(path)).constData());
    return true;
}

// The accepted NAME values. kOutputNames is indexed by a name's position in this list, so the two
// lists must keep the same length and order. For example, "edging-summary" is index 5, which gives
// "Edging Summary".
const QStringList kReportNames = {"cutplans", "summary",        "parts",    "materials",
                                  "edging",   "edging-summary", "hardware", "assembly"};
// The name each report's files take in the job's folder.
const QStringList kOutputNames = {"CutPlan",        "Summary",          "Parts",   "Materials", "Edging",
                                  "Edging Summary", "Hardware Summary", "Assembly"};

} // namespace

const CliCommand kReportCommand{
    "report",
    "NAME [--pdf FILE] [--html FILE] [--csv FILE] [--rtf FILE] [--export KINDS] [--job JOB] "
    "[--paper letter|a4] [--cuts] [--sections N]",
    "Writes a printed report of the job as PDF, HTML, CSV and/or RTF files: cutplans, summary, parts, "
    "materials, edging, edging-summary, hardware or assembly. The cut plans, summaries and the parts list's "
    "status read the job's stored plans. Prints the path of each file written. Reads only the database.",
    kReportOptions};

// All arguments are checked before the database is opened. The report then opens the job, building
// the layout once, and writes that same layout to every file asked for. Exit codes are 0 when
// written, 1 when there is nothing to print, and 2 for errors; a cancel exits through Cancelled.
int ReportCommand(const QStringList& arguments) {
    CliArgs args;
    // Any parse result other than Run, such as a help request or an unknown option, ends the
    // command with the exit code CliParseExit gives it.
    if (const CliParse parse = ParseCliArgs(kReportCommand, arguments, args); parse != CliParse::Run)
        return CliParseExit(parse);
    if (args.positional.size() != 1 || !kReportNames.contains(args.positional[0]))
        return usageError("report",
                          QStringLiteral("NAME is one of %1").arg(kReportNames.join(QStringLiteral(", "))));
    const QString name = args.positional[0];
    // The files asked for: named ones, and those of --export in the job's folder (named once it is open).
    std::vector<std::pair<ReportFileKind, QString>> files;
    // The four named file options are read in this order, which is also the order the files are
    // written in. An option given with an empty value is refused rather than skipped.
    for (const auto& [option, kind] :
         {std::pair{"--pdf", ReportFileKind::Pdf}, std::pair{"--html", ReportFileKind::Html},
          std::pair{"--csv", ReportFileKind::Csv}, std::pair{"--rtf", ReportFileKind::Rtf}}) {
        if (!args.has(option)) continue;
        if (args.value(option).isEmpty())
            return usageError("report",
                              QStringLiteral("%1 names the file to write").arg(QLatin1String(option)));
        files.emplace_back(kind, args.value(option));
    }
    std::vector<ReportFileKind> toJobFolder;
    if (args.has("--export")) {
        // Empty parts are dropped and each kind is trimmed, so "pdf, csv" and "pdf,,csv" are both
        // accepted. A value such as "," leaves nothing and is refused below.
        for (const QString& kindName : args.value("--export").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const std::optional<ReportFileKind> kind = ReportFileKindOf(kindName.trimmed());
            if (!kind) return usageError("report", "--export expects pdf, html, csv and/or rtf");
            toJobFolder.push_back(*kind);
        }
        if (toJobFolder.empty()) return usageError("report", "--export expects pdf, html, csv and/or rtf");
    }
    // At least one file must be asked for, whether named directly or through --export.
    if (files.empty() && toJobFolder.empty())
        return usageError("report", "--pdf, --html, --csv, --rtf or --export names what to write");
    std::optional<ReportPaper> paper;
    if (args.has("--paper")) {
        // The paper name is lower-cased first, so "A4" and "Letter" are also accepted.
        const QString p = args.value("--paper").toLower();
        if (p != "letter" && p != "a4") return usageError("report", "--paper expects letter or a4");
        paper = p == "a4" ? ReportPaper::A4 : ReportPaper::Letter;
    }
    int sections = kAssemblyAll;
    if (args.has("--sections")) {
        bool ok = false;
        sections = args.value("--sections").toInt(&ok);
        // The range 0 to 15 covers every combination of the four section bits. 0 passes the check
        // and shows no section.
        if (!ok || sections < 0 || sections > 15) return usageError("report", "--sections expects 0 to 15");
    }
    // Only these reports read the stored plans, so only they pay for restoring them in open().
    const bool needsPlans =
        name == "cutplans" || name == "summary" || name == "edging-summary" || name == "parts";
    ReportSession open;
    // The cut plans list codes or descriptions as the CNC switches say.
    if (!open.open("report", args.value("--job"), needsPlans, true, name == "cutplans"))
        return InterruptRequested() ? Cancelled("report") : 2;
    InstallReportFontStandIns();
    Session& session = open.session();
    // The context starts from the database's settings; --paper then replaces only its paper.
    ReportContext context = ReportContextOf(open.data(), session.translator());
    if (paper) context.paper = *paper;
    const QString outputName = kOutputNames[kReportNames.indexOf(name)];
    // The job-folder paths can only be built now, because they need the current job's name from
    // the database. They are appended after the named files, so they are written last.
    for (const ReportFileKind kind : toJobFolder)
        files.emplace_back(kind,
                           ReportFilePath(open.startup().folder().jobsPath(), open.data().currentJobName(),
                                          outputName, ReportFileSuffix(kind)));

    // Stays empty when a report has nothing to print or fails. In the failure case, error holds
    // the reason.
    std::optional<ReportLayout> layout;
    QString error;
    if (name == "cutplans") {
        PrintTableOptions options = PrintTableOptionsOf(open.data(), session.translator());
        // Part codes can only be used when the machining data was loaded, and open() asks for it
        // only for cutplans.
        if (open.startup().hasMachiningData()) UsePartCodes(open.startup().machining(), options, context);
        const PrintTables tables = FillPrintTables(open.materials(), options);
        layout = CutPlanReport(context, tables, CutPlanOptionsOf(open.data(), args.has("--cuts")), &error);
    } else if (name == "summary" || name == "edging-summary") {
        EdgingList& edging = session.edgingList();
        // The rows are built for both names, before FillEdgingSummary reads the same edging list
        // for the edging summary.
        const std::vector<SummaryRow> rows = BuildSummaryRows(open.materials(), 0, &edging);
        if (name == "summary")
            layout = SummaryReport(context, rows);
        else
            layout = EdgingSummaryReport(context, edging.FillEdgingSummary(context.squareFeet, context.unit));
    } else if (name == "parts") {
        PartModel& parts = session.parts();
        // The parts report reads the part model, so the model is refreshed first; a refresh
        // failure exits with 2.
        if (!parts.refresh()) return usageError("report", parts.errorString());
        layout = PartsReport(context, parts);
    } else if (name == "materials") {
        layout = MaterialsReport(context, &error);
    } else if (name == "edging") {
        layout = EdgingListReport(context, &error);
    } else if (name == "hardware") {
        std::vector<HardwareRow> rows;
        if (!ReadHardwareSummary(context, rows, &error)) return usageError("report", error);
        layout = HardwareReport(context, rows);
    } else if (name == "assembly") {
        layout = AssemblyReport(context, sections, &error);
    }
    // An empty layout with no error text means the report had nothing to print, which exits with 1
    // rather than 2.
    if (!layout) {
        if (!error.isEmpty()) return usageError("report", error);
        std::fprintf(stderr, "voranta-cli report: %s\n", report_text::kNothingToPrint);
        return 1;
    }
    // Writing stops at the first file that fails and exits with 2. Files written before it stay on
    // disk.
    for (const auto& [kind, path] : files)
        if (!writeDone("report", WriteReportFile(*layout, kind, path, &error), path, error)) return 2;
    return 0;
}

const CliCommand kLabelsCommand{
    "labels",
    "--pdf FILE [--job JOB] [--template NAME] [--skip N]\n--cabinets --pdf FILE [--job JOB] "
    "[--without-doors]",
    "Writes the part labels of every piece of the job's stored plans, or the cabinet labels of its cabinets, "
    "as a PDF file on the label sheets of the chosen template. Prints the file, then the skipped and printed "
    "label counts on standard error. Reads only the database.",
    kLabelsOptions};

// The template and --pdf are checked before the database is opened. Part labels need the restored
// plans, and cabinet labels need only the database and the Library folder. Exit codes are 0 when
// written, 1 when there are no labels, and 2 for errors.
int LabelsCommand(const QStringList& arguments) {
    CliArgs args;
    if (const CliParse parse = ParseCliArgs(kLabelsCommand, arguments, args); parse != CliParse::Run)
        return CliParseExit(parse);
    if (!args.positional.isEmpty())
        return usageError("labels", QStringLiteral("unknown argument \"%1\"").arg(args.positional[0]));
    const QString pdf = args.value("--pdf");
    // --pdf is required for both kinds of labels.
    if (pdf.isEmpty()) return usageError("labels", "--pdf names the file to write");
    const LabelTemplate* chosen = nullptr;
    if (args.has("--template")) {
        chosen = FindLabelTemplate(args.value("--template"));
        if (!chosen)
            return usageError("labels", "--template expects letter30, a4-30, a4-24, l7159 or alternative");
    }
    const bool cabinets = args.has("--cabinets");
    ReportSession open;
    // The plans are restored only for part labels, because only those are built from the plans'
    // pieces.
    if (!open.open("labels", args.value("--job"), !cabinets))
        return InterruptRequested() ? Cancelled("labels") : 2;
    InstallReportFontStandIns();
    AppStartup& startup = open.startup();
    const ReportContext context = ReportContextOf(open.data(), open.session().translator());
    QString error;
    if (cabinets) {
        std::vector<CabinetLabel> labels;
        // The cabinet pictures are read from the Library folder under the data folder.
        const QString library = QDir(startup.folder().path()).filePath(QStringLiteral("Library"));
        if (!ReadCabinetLabels(context.db, context.projectId, context.unit, args.has("--without-doors"),
                               library, labels, &error))
            return usageError("labels", error);
        if (labels.empty()) {
            std::fprintf(stderr, "voranta-cli labels: %s\n", report_text::kNothingToPrint);
            return 1;
        }
        // Cabinet labels are laid out on context.paper rather than on a label template, so
        // --template and --skip have no effect on them.
        const CabinetLabels document(context.paper, std::move(labels), context.unit, context.fontFamily);
        return writeDone("labels", document.writePdf(pdf, &error), pdf, error) ? 0 : 2;
    }
    if (!chosen) {
        // The template comes from the settings: the default setup configuration, overlaid by the
        // configuration file. No error from reading that file is reported.
        SetupConfig config = DefaultSetupConfig();
        ReadSetupConfig(startup.folder().configPath(), config, nullptr);
        chosen = &LabelTemplateOf(open.data(), config.brantel);
    }
    // The --skip text is parsed and clamped against the chosen template, so the skip stays below
    // one page's labels.
    const int skip = ClampLabelSkip(args.value("--skip"), *chosen);
    // A label for every piece cut, also on the sheets a run of identical plans stands for.
    PrintTableOptions options = PrintTableOptionsOf(open.data(), open.session().translator());
    options.thumbNails = 2;
    const PrintTables tables = FillPrintTables(open.materials(), options, skip);
    // The piece list includes the skipped slots, so a list exactly as long as the skip holds no
    // label to print.
    if (int(tables.pieces.size()) == skip) {
        std::fprintf(stderr, "voranta-cli labels: %s\n", report_text::kNothingToPrint);
        return 1;
    }
    const PartLabels document(*chosen, tables.pieces, context.fontFamily);
    if (!writeDone("labels", document.writePdf(pdf, &error), pdf, error)) return 2;
    // The counts are printed on standard error after the path on standard output. For example, 17
    // entries with a skip of 5 report 5 skipped and 12 printed.
    std::fprintf(
        stderr, "%s\n",
        shown(QString::fromLatin1(label_text::kSkipped).arg(skip).arg(int(tables.pieces.size()) - skip))
            .constData());
    return 0;
}

const CliCommand kCsvLayoutsCommand{
    "csv-layouts", "fields\nlist\nadd NAME FIELD... [--size PIXELS]\ndelete NAME",
    "The stored CSV layouts: fields prints the catalogue's field names, one a line; list the layouts with "
    "their fields; add stores a layout of those fields in that order; delete removes one.",
    kCsvLayoutsOptions};

// The action and its argument count are checked first. The database is opened read-only for fields
// and list, and writable for add and delete. The field catalogue is read for every action, because
// add checks its fields against it.
int CsvLayoutsCommand(const QStringList& arguments) {
    CliArgs args;
    if (const CliParse parse = ParseCliArgs(kCsvLayoutsCommand, arguments, args); parse != CliParse::Run)
        return CliParseExit(parse);
    const QStringList rest = args.positional;
    const QString action = rest.value(0);
    // The accepted shapes are: fields and list with no further argument, add with NAME and at
    // least one field, and delete with exactly NAME.
    if (!(action == "fields" && rest.size() == 1) && !(action == "list" && rest.size() == 1) &&
        !(action == "add" && rest.size() >= 3) && !(action == "delete" && rest.size() == 2))
        return usageError("csv-layouts", "expected fields, list, add NAME FIELD... or delete NAME");
    int size = 80;
    if (args.has("--size")) {
        bool ok = false;
        size = args.value("--size").toInt(&ok);
        if (!ok || size < 1 || size > 2000)
            return usageError("csv-layouts", "--size expects 1 to 2000 pixels");
    }
    ArgumentPrompter prompter(false);
    OpenJobs jobs(prompter);
    // fields and list only read, so they open the database read-only; add and delete change the
    // stored layouts.
    const bool reads = action == "fields" || action == "list";
    if (!jobs.open("csv-layouts", {.readOnly = reads}))
        return InterruptRequested() ? Cancelled("csv-layouts") : 2;
    CsvLayouts layouts(jobs.data().db());
    std::vector<CsvCatalogueEntry> catalogue;
    if (!layouts.readCatalogue(catalogue)) return usageError("csv-layouts", layouts.errorString());
    if (action == "fields") {
        for (const CsvCatalogueEntry& e : catalogue)
            std::printf("%s\n", shown(e.fieldName).constData());
        return 0;
    }
    if (action == "list") {
        std::vector<CsvLayout> all;
        if (!layouts.readLayouts(all)) return usageError("csv-layouts", layouts.errorString());
        for (const CsvLayout& l : all) {
            QStringList fields;
            for (const CsvColumn& c : l.columns)
                fields << c.field;
            // Each layout is printed on one tab-separated line: its ID, its name, and its field
            // names joined by commas.
            std::printf("%d\t%s\t%s\n", l.id, shownCell(l.name).constData(),
                        shownCell(fields.join(QLatin1Char(','))).constData());
        }
        return 0;
    }
    if (action == "add") {
        std::vector<CsvColumn> columns;
        // Each field is matched against the catalogue without regard to letter case and stored
        // with the catalogue's own spelling. Every column takes the one --size width.
        for (const QString& field : rest.mid(2)) {
            const auto known =
                std::find_if(catalogue.begin(), catalogue.end(), [&](const CsvCatalogueEntry& e) {
                    return e.fieldName.compare(field, Qt::CaseInsensitive) == 0;
                });
            if (known == catalogue.end())
                return usageError(
                    "csv-layouts",
                    QStringLiteral("\"%1\" is no field of the catalogue (csv-layouts fields)").arg(field));
            columns.push_back({known->fieldName, size});
        }
        int id = 0;
        // When the layouts object gives a refusal text, that text is reported; otherwise the
        // database error is reported.
        if (!layouts.add(rest[1], columns, &id))
            return usageError("csv-layouts",
                              layouts.refusal().isEmpty() ? layouts.errorString() : layouts.refusal());
        std::printf("%d\t%s\n", id, shown(rest[1]).constData());
        return 0;
    }
    // The shape check at the top leaves delete as the only action reaching this point. The layout
    // is looked up by name, then removed by its ID.
    CsvLayout layout;
    if (!layouts.find(rest[1], layout)) return usageError("csv-layouts", layouts.errorString());
    if (!layouts.remove(layout.id)) return usageError("csv-layouts", layouts.errorString());
    return 0;
}

const CliCommand kCsvExportCommand{
    "csv-export", "--layout NAME [--job JOB]",
    "Writes the job's parts that no filter hides as a CSV file with the stored layout: "
    "<jobs folder>/<job>/<layout name, blanks as _>.csv, UTF-8, fields quoted only where they must be. "
    "Prints the path of the file written.",
    kCsvExportOptions};

// Opens the job without restoring plans, finds the stored layout by name, refreshes the part
// model, and writes the lines built from the parts, the catalogue and the layout to the job
// folder. Exit codes are 0 when written and 2 for any error.
int CsvExportCommand(const QStringList& arguments) {
    CliArgs args;
    if (const CliParse parse = ParseCliArgs(kCsvExportCommand, arguments, args); parse != CliParse::Run)
        return CliParseExit(parse);
    if (!args.positional.isEmpty())
        return usageError("csv-export", QStringLiteral("unknown argument \"%1\"").arg(args.positional[0]));
    if (args.value("--layout").isEmpty()) return usageError("csv-export", "--layout names the stored layout");
    ReportSession open;
    if (!open.open("csv-export", args.value("--job"), false))
        return InterruptRequested() ? Cancelled("csv-export") : 2;
    CsvLayouts layouts(open.data().db());
    std::vector<CsvCatalogueEntry> catalogue;
    CsvLayout layout;
    // The catalogue is read alongside the layout because CsvExportLines needs both. A failure of
    // either reports the layouts' error text.
    if (!layouts.readCatalogue(catalogue) || !layouts.find(args.value("--layout"), layout))
        return usageError("csv-export", layouts.errorString());
    PartModel& parts = open.session().parts();
    if (!parts.refresh()) return usageError("csv-export", parts.errorString());
    const QString path =
        CsvExportPath(open.startup().folder().jobsPath(), open.data().currentJobName(), layout.name);
    QString error;
    return writeDone("csv-export", WriteCsvFile(path, CsvExportLines(parts, catalogue, layout), &error), path,
                     error)
               ? 0
               : 2;
}
