// The printing commands of the main window.
#include "session/print_commands.h"

#include "core/prompter.h"
#include "data/data_folder.h"
#include "data/data_module.h"
#include "data/part_model.h"
#include "data/settings.h"
#include "data/setup_config.h"
#include "reports/csv_export.h"
#include "reports/labels.h"
#include "reports/report_context.h"
#include "rules/dxf_data.h"
#include "session/session.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <memory>

namespace {

// Moves the document into a shared_ptr so that the std::function holds only a pointer, whatever
// Document's copy rules are. Copies of the returned PrintDocument therefore paint the same
// document. The layout member is left empty, so fileKinds offers these documents as PDF only.
template <typename Document>
PrintDocument Wrap(const QString& title, const QPageSize& size, Document document) {
    auto shared = std::make_shared<Document>(std::move(document));
    return {title, size,
            [shared](QPagedPaintDevice& device, QString* error) { return shared->render(device, error); }};
}

// Like Wrap, but the same const layout is also stored as the document's layout. The painter and
// the HTML, CSV and RTF writers then read one shared object, and the page size comes from that
// layout's own paper.
PrintDocument FromLayout(const QString& title, ReportLayout layout) {
    auto shared = std::make_shared<const ReportLayout>(std::move(layout));
    return {title, ReportPageSize(shared->paper()),
            [shared](QPagedPaintDevice& device, QString* error) { return shared->render(device, error); },
            shared};
}

} // namespace

// Sets useCode on both the table options and the report context, so the table's column and the
// report's caption follow the same switch.
void UsePartCodes(TDxfData& machining, PrintTableOptions& options, ReportContext& context) {
    const bool useCode = machining.switches().flag("cbUseCodeNotDesc");
    options.useCode = context.useCode = useCode;
    // Codes are indexed by part type, which is the position of each choice in labelChoices.
    std::vector<QString> codes;
    for (const LabelChoice& choice : machining.labelChoices())
        codes.push_back(choice.code);
    // The lambda owns its moved copy of the codes, so later changes to the machining data do not
    // reach tables already configured. A negative or too-large type gives an empty string; with
    // three choices, partType 3 gives "".
    options.partCode = [codes = std::move(codes)](int partType) {
        return partType >= 0 && partType < int(codes.size()) ? codes[std::size_t(partType)] : QString();
    };
}

// The order matters: the selected line and every line's own layout are saved before each line is
// overwritten with the print layout.
CutPlanRun::CutPlanRun(Session& session, TDxfData* machining) : m_session(session), m_machining(machining) {
    MaterialsList& lines = m_session.materialsList();
    m_current = lines.selected();
    // The Layout2 setting is clamped into the valid choices: a stored -1 becomes 0, and anything
    // past the end becomes the last choice.
    const int printLayout =
        std::clamp(int(m_session.data().settings().get<"Layout2">()), 0, kLayoutChoices - 1);
    // m_layouts[i] belongs to line i; the destructor restores by that same index.
    for (int i = 0; i < lines.count(); ++i) {
        m_layouts.push_back(lines.at(i).layout);
        lines.at(i).layout = printLayout;
    }
    // Without machining data, m_swap stays false and the destructor leaves the switch alone.
    if (m_machining) {
        m_swap = m_machining->switches().flag("cbDxfSwap");
        m_machining->switches().setFlag("cbDxfSwap", false);
    }
}

CutPlanRun::~CutPlanRun() {
    MaterialsList& lines = m_session.materialsList();
    // Restores only up to the shorter of the current line count and the saved layouts. Lines added
    // during the run keep the print layout, and lines removed during it are not indexed past the
    // end.
    for (int i = 0; i < lines.count() && i < int(m_layouts.size()); ++i)
        lines.at(i).layout = m_layouts[std::size_t(i)];
    if (m_machining) m_machining->switches().setFlag("cbDxfSwap", m_swap);
    // Reselects only when the saved index still exists and differs from the current selection; -1,
    // meaning nothing was selected, is skipped.
    if (m_current >= 0 && m_current < lines.count() && lines.selected() != m_current) lines.select(m_current);
}

bool PrintDocument::writePdf(const QString& path, QString* error) const {
    // Delegates to WritePdfFile with the stored paper, title and painter.
    return WritePdfFile(path, pageSize, title, render, error);
}

std::vector<ReportFileKind> PrintDocument::fileKinds() const {
    // Documents built by Wrap, such as labels, have no layout and so only paint pages.
    if (!layout) return {ReportFileKind::Pdf};
    return {ReportFileKind::Pdf, ReportFileKind::Html, ReportFileKind::Csv, ReportFileKind::Rtf};
}

bool PrintDocument::writeFile(ReportFileKind kind, const QString& path, QString* error) const {
    // For PDF the target folder is created first; QDir::mkpath also succeeds when the folder
    // already exists.
    if (kind == ReportFileKind::Pdf) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder)) {
            if (error) *error = QStringLiteral("cannot create the folder %1").arg(folder);
            return false;
        }
        return writePdf(path, error);
    }
    // Every other kind is written from the layout's text, so a layout-less document fails here
    // with a message naming its title.
    if (!layout) {
        if (error) *error = QStringLiteral("%1 can only be written as a PDF file").arg(title);
        return false;
    }
    return WriteReportFile(*layout, kind, path, error);
}

PrintCommands::PrintCommands(Session& session, Prompter& prompter, const DataFolder& folder)
    : m_session(session), m_prompter(prompter), m_folder(folder) {
    // Runs on each construction, before any command builds a document.
    InstallReportFontStandIns();
}

void PrintCommands::tell(const char* text) {
    // When the session has no translator, the Latin-1 text is used unchanged. The result is kept
    // for lastMessage and also shown.
    m_message = m_session.translator() ? m_session.translator()(QString::fromLatin1(text))
                                       : QString::fromLatin1(text);
    m_prompter.inform(m_message);
}

bool PrintCommands::haveMaterial() {
    // Every command that needs a current material uses this check, which reports "No records to
    // print" when there is none.
    if (m_session.materialsList().current()) return true;
    tell(print_text::kNoRecords);
    return false;
}

const LabelTemplate& PrintCommands::labelTemplate() const {
    // The setup file is reread on every call, starting from the defaults; read errors are not
    // collected.
    SetupConfig config = DefaultSetupConfig();
    ReadSetupConfig(m_folder.configPath(), config, nullptr);
    return LabelTemplateOf(m_session.data(), config.brantel);
}

QString PrintCommands::exportPath(const PrintDocument& document, ReportFileKind kind) const {
    // The document title becomes the file name under the current job's folder, with the kind's
    // suffix.
    return ReportFilePath(m_folder.jobsPath(), m_session.data().currentJobName(), document.title,
                          ReportFileSuffix(kind));
}

bool PrintCommands::askExportFile() const {
    return m_session.data().settings().get<"ReportUI">();
}

bool PrintCommands::Export(const PrintDocument& document, ReportFileKind kind, const QString& path) {
    QString error;
    // On failure, writeFile's own error is shown as it was produced.
    if (!document.writeFile(kind, path, &error)) {
        m_message = error;
        m_prompter.inform(m_message);
        return false;
    }
    const QString created = QString::fromLatin1(csv_text::kFileCreated);
    // The translation is applied before arg(path), so a translated text must keep its %1
    // placeholder for the path.
    m_message = (m_session.translator() ? m_session.translator()(created) : created).arg(path);
    m_prompter.inform(m_message);
    return true;
}

std::optional<PrintDocument> PrintCommands::CutPlans(const std::vector<int>& lines, bool showCuts) {
    // Cleared first, so lastMessage reflects only this command.
    m_message.clear();
    if (!haveMaterial()) return std::nullopt;
    if (lines.empty()) {
        tell(print_text::kNothingToDo);
        return std::nullopt;
    }
    const MaterialsList& list = m_session.materialsList();
    std::vector<const TMaterial*> materials;
    // Line numbers outside the list are skipped silently; if every line is skipped, an empty
    // material list still goes on to CutPlanReport.
    for (const int line : lines)
        if (line >= 0 && line < list.count()) materials.push_back(&list.at(line));
    const Translator& t = m_session.translator();
    PrintTableOptions options = PrintTableOptionsOf(m_session.data(), t);
    ReportContext context = ReportContextOf(m_session.data(), t);
    // Codes replace descriptions only when machining data has been set.
    if (m_machining) UsePartCodes(*m_machining, options, context);
    const PrintTables tables = FillPrintTables(materials, options);
    QString error;
    std::optional<ReportLayout> layout =
        CutPlanReport(context, tables, CutPlanOptionsOf(m_session.data(), showCuts), &error);
    if (!layout) {
        // A plan that cannot be prepared says why and is not shown.
        m_message = error.isEmpty() ? QString::fromLatin1(print_text::kNoRecords) : error;
        m_prompter.inform(m_message);
        return std::nullopt;
    }
    return FromLayout(QStringLiteral("CutPlan"), std::move(*layout));
}

// The choices are checked before the material, so asking for nothing says "Nothing to do" even
// when no material is current.
std::vector<PrintDocument> PrintCommands::Summary(bool material, bool edging, bool hardware) {
    m_message.clear();
    std::vector<PrintDocument> out;
    if (!material && !edging && !hardware) {
        tell(print_text::kNothingToDo);
        return out;
    }
    if (!haveMaterial()) return out;
    const Translator& t = m_session.translator();
    const ReportContext context = ReportContextOf(m_session.data(), t);
    const MaterialsList& list = m_session.materialsList();
    std::vector<const TMaterial*> materials;
    for (int i = 0; i < list.count(); ++i)
        materials.push_back(&list.at(i));
    EdgingList& edgings = m_session.edgingList();
    // The rows are built from every line before the edging summary is read, with the same edging
    // list passed in.
    const std::vector<SummaryRow> rows = BuildSummaryRows(materials, 0, &edgings);
    // Each summary is built on its own; a report that yields no layout is left out without a
    // message, so the result may be shorter than the choices, or empty.
    if (material)
        if (std::optional<ReportLayout> l = SummaryReport(context, rows))
            out.push_back(FromLayout(QStringLiteral("Summary"), std::move(*l)));
    if (edging)
        if (std::optional<ReportLayout> l =
                EdgingSummaryReport(context, edgings.FillEdgingSummary(context.squareFeet, context.unit)))
            out.push_back(FromLayout(QStringLiteral("Edging Summary"), std::move(*l)));
    if (hardware) {
        std::vector<HardwareRow> hw;
        if (ReadHardwareSummary(context, hw))
            if (std::optional<ReportLayout> l = HardwareReport(context, hw))
                out.push_back(FromLayout(QStringLiteral("Hardware Summary"), std::move(*l)));
    }
    return out;
}

// Asks for a skip count, builds every piece's label and reports how many were skipped and printed.
std::optional<PrintDocument> PrintCommands::Labels() {
    m_message.clear();
    if (!haveMaterial()) return std::nullopt;
    const LabelTemplate& t = labelTemplate();
    const Translator& tr = m_session.translator();
    int skip = 0;
    {
        PromptCaption caption(m_prompter, tr ? tr(QString::fromLatin1(label_text::kSkipCaption))
                                             : QString::fromLatin1(label_text::kSkipCaption));
        const std::optional<QString> typed =
            m_prompter.askText(QString::fromLatin1(label_text::kSkipPrompt), QStringLiteral("0"));
        // A cancelled prompt counts as "0"; the typed text is clamped against the label template.
        skip = ClampLabelSkip(typed.value_or(QStringLiteral("0")), t);
    }
    const MaterialsList& list = m_session.materialsList();
    std::vector<const TMaterial*> materials;
    for (int i = 0; i < list.count(); ++i)
        materials.push_back(&list.at(i));
    // A label for every piece cut: every sheet, also those the layout list shows once for a run of
    // identical plans.
    PrintTableOptions options = PrintTableOptionsOf(m_session.data(), tr);
    options.thumbNails = 2;
    PrintTables tables = FillPrintTables(materials, options, skip);
    // The pieces include the skipped positions, so with 40 pieces and a skip of 3, the count
    // printed is 37.
    const int count = int(tables.pieces.size()) - skip;
    const ReportContext context = ReportContextOf(m_session.data(), tr);
    PartLabels labels(t, std::move(tables.pieces), context.fontFamily);
    // This text goes out untranslated, with skip and count filling its two placeholders.
    m_message = QString::fromLatin1(label_text::kSkipped).arg(skip).arg(count);
    m_prompter.inform(m_message);
    return Wrap(QStringLiteral("Labels"), ReportPageSize(t.paper), std::move(labels));
}

// Unlike Labels, there is no skip prompt here; repeat is handed to FillOnePlan for the identical
// sheets.
std::optional<PrintDocument> PrintCommands::OnePlan(const TMaterial* material, const tFreeRect* sheet,
                                                    int repeat) {
    m_message.clear();
    if (!material || !sheet) {
        tell(print_text::kNoRecords);
        return std::nullopt;
    }
    const LabelTemplate& t = labelTemplate();
    const Translator& tr = m_session.translator();
    PrintTables tables = FillOnePlan(*material, *sheet, repeat, PrintTableOptionsOf(m_session.data(), tr));
    // A sheet that yields no pieces is treated like a missing one.
    if (tables.pieces.empty()) {
        tell(print_text::kNoRecords);
        return std::nullopt;
    }
    PartLabels labels(t, std::move(tables.pieces), ReportContextOf(m_session.data(), tr).fontFamily);
    return Wrap(QStringLiteral("Labels"), ReportPageSize(t.paper), std::move(labels));
}

// The output order is cut plans, summary, labels, parts, then materials.
std::vector<PrintDocument> PrintCommands::Reports(const std::vector<int>& lines, bool showCuts) {
    m_message.clear();
    std::vector<PrintDocument> out;
    const Settings& s = m_session.data().settings();
    // Only the first three reports need a current material; the parts and materials reports are
    // built even without one.
    if (m_session.materialsList().current()) {
        // Each sub-command clears m_message, so lastMessage ends with whichever ran last.
        // BatchLayout with no lines is skipped without saying "Nothing to do".
        if (s.get<"BatchLayout">() && !lines.empty())
            if (std::optional<PrintDocument> d = CutPlans(lines, showCuts)) out.push_back(std::move(*d));
        if (s.get<"BatchSummary">())
            for (PrintDocument& d : Summary(true, false, false))
                out.push_back(std::move(d));
        // The labels in a batch still ask for their skip count.
        if (s.get<"BatchLabels">())
            if (std::optional<PrintDocument> d = Labels()) out.push_back(std::move(*d));
    }
    const Translator& tr = m_session.translator();
    const ReportContext context = ReportContextOf(m_session.data(), tr);
    if (s.get<"BatchParts">())
        if (std::optional<ReportLayout> l = PartsReport(context, m_session.parts()))
            out.push_back(FromLayout(QStringLiteral("Parts"), std::move(*l)));
    if (s.get<"BatchMaterials">())
        if (std::optional<ReportLayout> l = MaterialsReport(context))
            out.push_back(FromLayout(QStringLiteral("Materials"), std::move(*l)));
    return out;
}

std::optional<PrintDocument> PrintCommands::Assembly(int sections) {
    m_message.clear();
    QString error;
    std::optional<ReportLayout> layout =
        AssemblyReport(ReportContextOf(m_session.data(), m_session.translator()), sections, &error);
    if (!layout) {
        // An empty error text falls back to "No records to print".
        m_message = error.isEmpty() ? QString::fromLatin1(print_text::kNoRecords) : error;
        m_prompter.inform(m_message);
        return std::nullopt;
    }
    return FromLayout(QStringLiteral("Assembly"), std::move(*layout));
}

std::optional<PrintDocument> PrintCommands::CabinetLabels(bool withoutDoors) {
    m_message.clear();
    const ReportContext context = ReportContextOf(m_session.data(), m_session.translator());
    std::vector<CabinetLabel> labels;
    QString error;
    // Labels are read from the database, with the data folder's Library subfolder passed along. A
    // failed read and an empty result are both reported and return nothing.
    if (!ReadCabinetLabels(context.db, context.projectId, context.unit, withoutDoors,
                           QDir(m_folder.path()).filePath(QStringLiteral("Library")), labels, &error) ||
        labels.empty()) {
        m_message = error.isEmpty() ? QString::fromLatin1(print_text::kNoRecords) : error;
        m_prompter.inform(m_message);
        return std::nullopt;
    }
    ::CabinetLabels document(context.paper, std::move(labels), context.unit, context.fontFamily);
    // Built by Wrap, so cabinet labels export as PDF only.
    return Wrap(QStringLiteral("Cabinet Labels"), ReportPageSize(context.paper), std::move(document));
}
