/*
 * Builds the layout page's panel and keeps it in step with the LayoutPage it owns, which the
 * layout list also reads. Every page change runs showPage(), which redraws the sheet view, the
 * part table, the labels, the saw cuts and the DXF preview from the page's current row. Clicks in
 * the view, the part table and the list go to the page as press, select and mark requests, and
 * failures come back through the failed signal. reload() is the entry point after the current
 * material or the settings change: it hands the page a material and the row to show, restyles the
 * views and forces a full redraw.
 */
#include "ui/layout_panel.h"

#include "ui/layout_list.h"
#include "ui/layout_view.h"
#include "ui/nest_view.h"
#include "ui/sheet_parts_model.h"
#include "ui/translate_forms.h"

#include "data/data_module.h"
#include "data/settings.h"
#include "optimizer/material.h"
#include "optimizer/statistics.h"
#include "session/app_startup.h"
#include "session/dxf_commands.h"
#include "session/main_commands.h"
#include "session/session.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Object names of the sheet's labels, also their keys in m_labels; "SheetLabel" and
// "CurrentSheetLabel" go bold into the tool row, the rest into the figures row under the sheet.
constexpr const char* kLabelNames[] = {"SheetLabel",     "PartsLabel",     "WasteLabel",       "CostLabel",
                                       "WasteCostLabel", "SheetSizeLabel", "CurrentSheetLabel"};
} // namespace

LayoutPanel::LayoutPanel(MainCommands& commands, QWidget* parent)
    : QWidget(parent), m_commands(commands), m_page(commands.app().data().db()) {
    setObjectName(QStringLiteral("LayoutPanel"));
    m_list = new LayoutList(m_page, this);
    m_list->setFixedWidth(150);
    m_list->setRowHeight(72);
    m_view = new LayoutView(this);
    m_view->setStatusTip(QString::fromLatin1(layout_text::kViewHint));
    m_partsModel = new SheetPartsModel(this);
    // The parts model's English texts pass through UiText for the user's language.
    m_partsModel->setTranslator([](const QString& english) { return UiText(english); });
    m_partList = new QTableView(this);
    m_partList->setObjectName(QStringLiteral("lv"));
    m_partList->setModel(m_partsModel);
    m_partList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_partList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_partList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_partList->verticalHeader()->hide();
    m_partList->verticalHeader()->setDefaultSectionSize(m_partList->fontMetrics().height() + 4);
    m_partList->horizontalHeader()->setStretchLastSection(true);
    // One width per parts-model column, in column order; the loop reads ColumnCount entries from
    // this array.
    const int widths[] = {30, 56, 70, 70, 56, 90, 130, 90, 50};
    for (int c = 0; c < SheetPartsModel::ColumnCount; ++c)
        m_partList->setColumnWidth(c, widths[c]);

    // The tools over the sheet.
    auto* tools = new QHBoxLayout;
    tools->setSpacing(4);
    m_layoutButton = new QToolButton(this);
    m_layoutButton->setObjectName(QStringLiteral("LayoutBtn"));
    m_layoutButton->setToolTip(QString::fromLatin1(layout_text::kLayoutHint));
    m_layoutButton->setStatusTip(m_layoutButton->toolTip());
    auto* fit = new QToolButton(this);
    fit->setObjectName(QStringLiteral("FitBtn"));
    fit->setText(QString::fromLatin1(layout_text::kFit));
    fit->setToolTip(QString::fromLatin1(layout_text::kFitHint));
    fit->setStatusTip(fit->toolTip());
    auto* nest = new QToolButton(this);
    nest->setObjectName(QStringLiteral("ViewNestBtn"));
    nest->setText(QString::fromLatin1(layout_text::kNest));
    nest->setToolTip(QString::fromLatin1(layout_text::kNestHint));
    nest->setStatusTip(nest->toolTip());
    m_cutsButton = new QToolButton(this);
    m_cutsButton->setObjectName(QStringLiteral("ShowCutsBtn"));
    m_cutsButton->setText(QString::fromLatin1(layout_text::kShowCuts));
    m_cutsButton->setToolTip(QString::fromLatin1(layout_text::kShowCutsHint));
    m_cutsButton->setStatusTip(m_cutsButton->toolTip());
    m_cutsButton->setCheckable(true);
    tools->addWidget(m_layoutButton);
    tools->addWidget(fit);
    tools->addWidget(m_cutsButton);
    tools->addWidget(nest);
    tools->addSpacing(12);
    // The plan's number and series over the sheet, its figures under it.
    auto* figures = new QHBoxLayout;
    figures->setSpacing(14);
    for (const char* name : kLabelNames) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        m_labels.insert(QLatin1String(name), label);
        const bool heading = QLatin1String(name) == QLatin1String("SheetLabel") ||
                             QLatin1String(name) == QLatin1String("CurrentSheetLabel");
        if (heading) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
            tools->addWidget(label);
            tools->addSpacing(10);
        } else {
            figures->addWidget(label);
        }
    }
    tools->addStretch();
    figures->addStretch();

    auto* sheetSide = new QWidget(this);
    auto* sheetLayout = new QVBoxLayout(sheetSide);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->addLayout(tools);
    sheetLayout->addWidget(m_view, 1);
    sheetLayout->addLayout(figures);
    // The sheet side takes all extra height while the part table keeps its share, and neither pane
    // can be collapsed away.
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(sheetSide);
    split->addWidget(m_partList);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    split->setSizes({400, 110});
    split->setChildrenCollapsible(false);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_list);
    row->addWidget(split, 1);

    // Every page change comes back here, including those the panel starts itself through
    // pressPart, selectPart and the marks.
    connect(&m_page, &LayoutPage::changed, this, &LayoutPanel::showPage);
    connect(m_view, &LayoutView::partPressed, this, [this](int index, Qt::KeyboardModifiers keys) {
        // Ctrl and Shift go to the page as separate flags; a false return emits the page's error
        // text.
        if (!m_page.pressPart(index, keys & Qt::ControlModifier, keys & Qt::ShiftModifier))
            emit failed(m_page.errorString());
    });
    connect(m_view, &LayoutView::partReleased, this, [this](int index, Qt::KeyboardModifiers keys) {
        // Only Shift alone asks for the options: Shift with Ctrl or Alt held does nothing. The
        // index comes from the view's drawn parts, which showPage filled from currentParts, so it
        // is checked against that vector and used as a position in it.
        const Qt::KeyboardModifiers jump = keys & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        const std::vector<const TPart*>& parts = m_page.currentParts();
        if (jump == Qt::ShiftModifier && index >= 0 && std::size_t(index) < parts.size())
            emit optionsForPartRequested(parts[std::size_t(index)]->partId);
    });
    connect(m_partList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // The page's change signal comes back to showPage, which sets the table's current
                // index only when it differs, so the two don't keep re-selecting each other.
                if (current.isValid()) m_page.selectPart(current.row());
            });
    connect(m_list, &LayoutList::markFailed, this, &LayoutPanel::failed);
    connect(m_layoutButton, &QToolButton::clicked, this, [this] {
        TMaterial* material = m_page.material();
        if (!material) return;
        // Steps through the kLayoutChoices values and wraps, e.g. with 4 choices layout 3 becomes
        // 0; the material is changed in place, so the panel redraws the view and the thumbnails
        // itself.
        material->layout = (material->layout + 1) % kLayoutChoices;
        showPage();
        m_list->viewport()->update();
    });
    connect(fit, &QToolButton::clicked, m_view, &LayoutView::fit);
    connect(m_cutsButton, &QToolButton::toggled, this, &LayoutPanel::updateCuts);
    connect(nest, &QToolButton::clicked, this, &LayoutPanel::showNestView);
    // Fills the page and every view once from the current material.
    reload();
}

QLabel* LayoutPanel::sheetLabel(const QString& name) const {
    // An unknown name gives a null pointer.
    return m_labels.value(name);
}

PlanStyle LayoutPanel::styleFromSettings() const {
    const Settings& s = m_commands.app().data().settings();
    PlanStyle style;
    style.partFill = StoredColor(s.get<"PartColor">());
    style.rotatedFill = StoredColor(s.get<"RotatedColor">());
    style.selectedFill = StoredColor(s.get<"SelectedColor">());
    style.colorRotated = s.get<"ColorRotatedParts">();
    style.background = palette().color(QPalette::Window);
    // The display units are stored as a code; a code that doesn't convert falls back to
    // millimetres.
    style.unit = CodeFromStored<LengthUnit>(m_commands.displayUnits()).value_or(LengthUnit::Millimetres);
    // A font size of zero or less in the settings gives 8.
    style.fontSize = s.get<"FontSize">() > 0 ? s.get<"FontSize">() : 8;
    style.text.printedId = s.get<"PrintedID">();
    return style;
}

void LayoutPanel::reload() {
    MaterialsList& list = m_commands.app().session().materialsList();
    TMaterial* material = list.current();
    const int thumbNails = m_commands.app().data().settings().get<"ThumbNails">();
    // Reloading the same material keeps its current row; another material starts at row 0.
    const bool same = material == m_page.material();
    // The page gets a material only when it has parts and shown sheets; otherwise null, which
    // showPage turns into a hidden view and list.
    m_page.setMaterial(material && material->run->parts.size() && !material->shownSheets.empty() ? material
                                                                                                 : nullptr,
                       thumbNails, same ? m_page.currentRow() : 0);
    const PlanStyle style = styleFromSettings();
    m_view->setStyle(style);
    m_list->setStyle(style);
    m_partsModel->setUnit(style.unit);
    m_partsModel->setRotatedColor(style.colorRotated ? style.rotatedFill : QColor());
    m_list->reload();
    // -2 differs from any row the page reports, -1 included, so the showPage below always rebuilds
    // the part table and the drawn sheet.
    m_shownRow = -2;
    showPage();
}

void LayoutPanel::showPage() {
    const TMaterial* material = m_page.material();
    // The view, the list and the layout button need both a material and at least one sheet.
    const bool shown = material && m_page.sheetCount() > 0;
    m_view->setVisible(shown);
    m_list->setVisible(shown);
    m_layoutButton->setEnabled(shown);
    if (material)
        m_layoutButton->setText(
            QStringLiteral("%1 %2").arg(UiText(layout_text::kLayout)).arg(material->layout));
    // A new row reloads the part table and the drawn sheet, which also resets zoom and pan; the
    // same row only redraws when the layout choice differs, which keeps the zoom.
    const int row = m_page.currentRow();
    if (row != m_shownRow) {
        m_shownRow = row;
        m_partsModel->setParts(m_page.currentParts());
        const tFreeRect* sheet = m_page.sheetOfRow(row);
        if (sheet && material) {
            LayoutView::Sheet drawn;
            drawn.length = sheet->length;
            drawn.width = sheet->width;
            drawn.trim = material->run->trim;
            drawn.kerf = material->kerf;
            drawn.layout = material->layout;
            drawn.parts = m_page.currentParts();
            m_view->setSheet(drawn);
        } else {
            m_view->setSheet(std::nullopt);
        }
        // Moves the list to the page's row only when it sits elsewhere; the list's own signal then
        // sends the same row back to the page.
        if (row >= 0 && m_list->currentIndex().row() != row)
            m_list->setCurrentIndex(m_list->listModel()->index(row));
    } else if (m_view->sheet() && material && m_view->sheet()->layout != material->layout) {
        LayoutView::Sheet drawn = *m_view->sheet();
        drawn.layout = material->layout;
        m_view->setSheet(drawn);
    }
    m_view->setSelected(m_page.selected());
    m_view->setMarked(m_page.markedParts());
    // A negative row means the selected part isn't in the table, or no part is selected, and the
    // table's selection is cleared.
    const int selectedRow = m_partsModel->rowOf(m_page.selected());
    if (selectedRow >= 0 && m_partList->currentIndex().row() != selectedRow) {
        m_partList->setCurrentIndex(m_partsModel->index(selectedRow, 0));
        m_partList->scrollTo(m_partsModel->index(selectedRow, 0));
    } else if (selectedRow < 0) {
        m_partList->clearSelection();
    }
    m_list->viewport()->update();
    // These read the page's current row, so they run after the sheet and table are set.
    updateLabels();
    updateCuts();
    updatePreview();
}

void LayoutPanel::setDxfView(bool on) {
    // Nothing is redone when the mode doesn't change.
    if (m_dxfView == on) return;
    m_dxfView = on;
    updatePreview();
}

void LayoutPanel::updatePreview() {
    const TMaterial* material = m_page.material();
    const tFreeRect* sheet = m_page.sheetOfRow(m_page.currentRow());
    // Without the DXF view, DXF commands, a material or a sheet, any preview shown is dropped and
    // the view returns to the plan.
    if (!m_dxfView || !m_dxf || !material || !sheet) {
        if (m_view->preview()) m_view->setPreview(nullptr, false);
        return;
    }
    auto preview = std::make_shared<TPreview>();
    QString error;
    // A fresh preview each time; when it can't be made the view returns to the plan and the error
    // is emitted.
    if (!m_dxf->PreviewSheet(*material, *sheet, *preview, &error)) {
        m_view->setPreview(nullptr, false);
        emit failed(error);
        return;
    }
    m_view->setPreview(std::move(preview), m_dxf->previewShowsText(), m_dxf->previewStyle());
}

void LayoutPanel::updateCuts() {
    const TMaterial* material = m_page.material();
    const tFreeRect* sheet = m_page.sheetOfRow(m_page.currentRow());
    std::vector<SawCut> cuts;
    // Cuts are made only while the button is checked; otherwise the empty vector clears them from
    // the view.
    if (m_cutsButton->isChecked() && material && sheet) {
        const double trim = material->run->trim;
        std::vector<LayoutBox> pieces;
        for (const TPart* part : m_page.currentParts())
            pieces.push_back({part->x + trim, part->y + trim, part->length, part->width});
        QString error;
        // The cuts vector is handed to the view even after a failure.
        if (!SheetCutSequence({sheet->length + 2 * trim, sheet->width + 2 * trim, trim, material->run->kerf},
                              pieces, cuts, &error))
            emit failed(error);
    }
    m_view->setCuts(std::move(cuts));
}

void LayoutPanel::updateLabels() {
    const TMaterial* material = m_page.material();
    const tFreeRect* sheet = m_page.sheetOfRow(m_page.currentRow());
    // With no material or sheet every label is emptied.
    if (!material || !sheet) {
        for (QLabel* label : m_labels)
            label->clear();
        return;
    }
    SheetLabelInput in;
    in.partsDrawn = int(m_page.currentParts().size());
    // Full sizes include the trim on both sides, e.g. 2440 by 1220 with trim 10 gives 2460 by
    // 1240.
    in.fullLength = sheet->length + 2 * material->run->trim;
    in.fullWidth = sheet->width + 2 * material->run->trim;
    for (const TPart* part : m_page.currentParts())
        in.partsArea += part->length * part->width;
    in.costHundredths = material->cost;
    // The stock area comes from the material's sheet size, not from the size of the sheet in this
    // row.
    in.stockArea =
        (material->sheetLength + 2 * material->run->trim) * (material->sheetWidth + 2 * material->run->trim);
    in.everySheetShown = m_page.everySheetShown();
    in.seriesLength = m_page.seriesLength(m_page.currentRow());
    in.row = m_page.currentRow();
    in.unit = m_view->style().unit;
    const SheetLabelTexts t = SheetLabels(in, m_commands.app().session().translator());
    m_labels.value(QStringLiteral("SheetLabel"))->setText(t.sheet);
    m_labels.value(QStringLiteral("PartsLabel"))->setText(t.parts);
    m_labels.value(QStringLiteral("WasteLabel"))->setText(t.waste);
    m_labels.value(QStringLiteral("CostLabel"))->setText(t.cost);
    m_labels.value(QStringLiteral("WasteCostLabel"))->setText(t.wasteCost);
    m_labels.value(QStringLiteral("SheetSizeLabel"))->setText(t.sheetSize);
    m_labels.value(QStringLiteral("CurrentSheetLabel"))->setText(t.currentSheet);
}

void LayoutPanel::showNestView() {
    if (!m_page.material()) return;
    // Nothing is shown without a material; the dialog runs modally over the panel's page.
    NestView view(m_page, m_view->style().rotatedFill, this);
    view.exec();
}
