// The printing dialogs and the print preview.
#include "ui/print_dialogs.h"

#include "ui/translate_forms.h"

#include "reports/labels.h"
#include "reports/reports.h"
#include "session/materials_list.h"
#include "session/print_commands.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Shorthand for UiText, used for every caption and hint in these dialogs.
QString Text(const char* english) {
    return UiText(english);
}

// Builds the OK/Cancel row shared by the dialogs below. The OK button gets the caption and object
// name passed in and is the default button, so Enter runs it. Cancel is always named "CancelBtn".
// Accepted and rejected are wired to the dialog's accept and reject, which is what result() later
// reports.
QDialogButtonBox* Buttons(QDialog* dialog, const char* ok, const char* okName) {
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* run = buttons->addButton(Text(ok), QDialogButtonBox::AcceptRole);
    run->setObjectName(QLatin1String(okName));
    run->setDefault(true);
    QPushButton* cancel = buttons->addButton(Text(print_text::kCancel), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

namespace {

// Makes the printer for a preview: high resolution, the document's page size in portrait with zero
// margins. Full-page mode puts the drawing origin at the paper's corner rather than at the
// printable area. The caller takes ownership; ReportPreview deletes it when the dialog is
// destroyed.
QPrinter* PreviewPrinter(const PrintDocument& document) {
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setDocName(document.title);
    printer->setPageLayout(QPageLayout(document.pageSize, QPageLayout::Portrait, QMarginsF()));
    printer->setFullPage(true);
    return printer;
}

} // namespace

ReportPreview::ReportPreview(const PrintDocument& document, QWidget* parent, PrintCommands* commands)
    : QPrintPreviewDialog(PreviewPrinter(document), parent),
      m_document(std::make_unique<PrintDocument>(document)) {
    // The dialog does not own a printer it is given: this one goes when the dialog and its preview are gone.
    QPrinter* own = printer();
    connect(this, &QObject::destroyed, [own] { delete own; });
    setObjectName(QStringLiteral("PreviewFrm"));
    setWindowTitle(document.title);
    resize(900, 1000);
    // Whenever the preview needs its pages, the stored copy of the document is rendered into the
    // target printer. A failed render shows its error in a warning titled with the document's
    // title, and the preview keeps whatever was drawn.
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
        QString error;
        if (!m_document->render(*target, &error)) QMessageBox::warning(this, m_document->title, error);
    });
    // Export actions are added only when commands are given, and they go on the first tool bar
    // found among the preview dialog's own children, after a separator.
    if (auto* bar = commands ? findChild<QToolBar*>() : nullptr) {
        bar->addSeparator();
        // One action per file kind the document offers. For a suffix "csv" the caption is "CSV"
        // and the object name is "ExportCsv", because only the first letter is raised.
        for (const ReportFileKind kind : m_document->fileKinds()) {
            const QString suffix = ReportFileSuffix(kind);
            QAction* action = bar->addAction(suffix.toUpper());
            QString name = suffix;
            name[0] = name[0].toUpper();
            action->setObjectName(QStringLiteral("Export") + name);
            action->setToolTip(Text(print_text::kExportHint));
            action->setStatusTip(action->toolTip());
            // The commands supply the default path. When they ask for a file, a save dialog opens
            // at that path with a filter such as "CSV (*.csv)", and cancelling it returns an empty
            // path, which abandons the export.
            connect(action, &QAction::triggered, this, [this, commands, kind] {
                QString path = commands->exportPath(*m_document, kind);
                if (commands->askExportFile()) {
                    const QString suffix = ReportFileSuffix(kind);
                    path = QFileDialog::getSaveFileName(
                        this, m_document->title, path,
                        QStringLiteral("%1 (*.%2)").arg(suffix.toUpper(), suffix));
                    if (path.isEmpty()) return;
                }
                commands->Export(*m_document, kind, path);
            });
        }
    }
    TranslateWindow(this);
}

ReportPreview::~ReportPreview() = default;

void ShowPrintPreview(QWidget* parent, const PrintDocument& document, PrintCommands* commands) {
    // Runs modally on the stack. When this returns, the dialog is destroyed, and its destroyed
    // signal deletes the printer made by PreviewPrinter.
    ReportPreview preview(document, parent, commands);
    preview.exec();
}

// Lists one row per materials line, shown in the stored length unit converted by
// LengthUnitFromStored. Rows start ticked exactly when the line is checked.
PrintLayoutDialog::PrintLayoutDialog(const MaterialsList& lines, int lengthUnit, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("PrintLayoutFrm"));
    setWindowTitle(Text(print_text::kPrintLayoutCaption));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("CheckList"));
    for (int i = 0; i < lines.count(); ++i) {
        const TMaterial& m = lines.at(i);
        auto* item = new QListWidgetItem(m.DisplayText(LengthUnitFromStored(lengthUnit)), m_list);
        // Only a line with a result can be printed.
        item->setFlags(m.checked ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::NoItemFlags);
        item->setCheckState(m.checked ? Qt::Checked : Qt::Unchecked);
        // The line's index in lines rides on the item, so tickedLines returns indices into the
        // same MaterialsList.
        item->setData(Qt::UserRole, i);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(Buttons(this, print_text::kPrint, "PrintBtn"));
    resize(360, 300);
    TranslateWindow(this);
}

// Returns nothing unless the dialog was accepted, so a cancel prints no lines. Otherwise it gives
// the indices in list order. Disabled rows start unchecked and cannot be ticked, so they never
// appear.
std::vector<int> PrintLayoutDialog::tickedLines() const {
    std::vector<int> lines;
    if (result() != QDialog::Accepted) return lines;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            lines.push_back(m_list->item(i)->data(Qt::UserRole).toInt());
    return lines;
}

SummaryDialog::SummaryDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SummaryFrm"));
    setWindowTitle(Text(print_text::kSummaryCaption));
    auto* layout = new QVBoxLayout(this);
    // Each box is parented to the dialog, added to the shared layout and starts ticked, so all
    // three summaries print unless the user clears one.
    const auto box = [&](const char* name, const char* caption) {
        auto* b = new QCheckBox(Text(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setChecked(true);
        layout->addWidget(b);
        return b;
    };
    m_material = box("cbMaterial", report_text::kMaterialSummary);
    m_edging = box("cbEdging", report_text::kEdgingSummary);
    m_hardware = box("cbHardware", report_text::kHardwareSummary);
    layout->addWidget(Buttons(this, print_text::kPrint, "PrintBtn"));
    TranslateWindow(this);
}

bool SummaryDialog::material() const {
    return m_material->isChecked();
}
bool SummaryDialog::edging() const {
    return m_edging->isChecked();
}
bool SummaryDialog::hardware() const {
    return m_hardware->isChecked();
}

AssemblyDialog::AssemblyDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AssemblyFrm"));
    setWindowTitle(Text(print_text::kAssemblyCaption));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(Text(print_text::kReportChoices), this);
    group->setObjectName(QStringLiteral("ReportChoices"));
    auto* inner = new QVBoxLayout(group);
    // The order of this array fixes the bit each box sets in sections().
    const std::pair<const char*, const char*> boxes[] = {{"cbDoors", print_text::kShowDoors},
                                                         {"cbDrawerBoxes", print_text::kShowDrawerBoxes},
                                                         {"cbHardware", print_text::kShowHardware},
                                                         {"cbParts", print_text::kShowParts}};
    for (const auto& [name, caption] : boxes) {
        auto* b = new QCheckBox(Text(caption), group);
        b->setObjectName(QLatin1String(name));
        b->setChecked(true);
        inner->addWidget(b);
        m_boxes.push_back(b);
    }
    layout->addWidget(group);
    layout->addWidget(Buttons(this, print_text::kRunReport, "RunBtn"));
    TranslateWindow(this);
}

// Bit i is set when the i-th box is ticked: Doors 1, DrawerBoxes 2, Hardware 4, Parts 8. With only
// Doors and Parts ticked the result is 1 | 8 = 9, and with all four ticked it is 15.
int AssemblyDialog::sections() const {
    int bits = 0;
    for (std::size_t i = 0; i < m_boxes.size(); ++i)
        if (m_boxes[i]->isChecked()) bits |= 1 << i;
    return bits;
}

// The two radio buttons share one group, so they exclude each other. "With doors" starts chosen,
// and only the other button needs keeping.
CabinetLabelsDialog::CabinetLabelsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LabelsFrm"));
    setWindowTitle(Text(print_text::kLabelsCaption));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(Text(label_text::kCabinetImage), this);
    group->setObjectName(QStringLiteral("CabinetImage"));
    auto* inner = new QVBoxLayout(group);
    auto* with = new QRadioButton(Text(label_text::kWithDoors), group);
    with->setObjectName(QStringLiteral("rbWithDoors"));
    with->setChecked(true);
    m_withoutDoors = new QRadioButton(Text(label_text::kWithoutDoors), group);
    m_withoutDoors->setObjectName(QStringLiteral("rbWithoutDoors"));
    inner->addWidget(with);
    inner->addWidget(m_withoutDoors);
    layout->addWidget(group);
    layout->addWidget(Buttons(this, print_text::kRunReport, "RunBtn"));
    TranslateWindow(this);
}

// False means the cabinet image is drawn with doors, since exactly one of the two buttons is
// checked.
bool CabinetLabelsDialog::withoutDoors() const {
    return m_withoutDoors->isChecked();
}
