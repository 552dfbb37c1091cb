// The Parts page: its three grids, their tool bars and counts.
#include "ui/parts_page.h"
#include "ui/joinery_dialog.h"

#include "ui/edge_part_dialog.h"
#include "ui/grid_view.h"

#include "data/material_model.h"
#include "data/offcut_model.h"
#include "data/part_model.h"
#include "session/app_startup.h"
#include "session/main_commands.h"
#include "session/optimize_commands.h"
#include "session/session.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <span>

namespace {

using P = PartModel;
using M = MaterialModel;
using O = OffcutModel;
namespace t = parts_page_text;

// Captions are read as UTF-8.
QString text(const char* english) {
    return QString::fromUtf8(english);
}

// The columns of each grid in the order shown; the others stay hidden.
constexpr int kPartColumns[] = {P::PartID,   P::Quantity, P::Thickness_, P::Width_,  P::Length_,
                                P::Material, P::Edging,   P::Rotation,   P::Cabinet, P::Description,
                                P::Note,     P::Model,    P::ShortCode,  P::Batch,   P::Base,
                                P::Flag,     P::Option,   P::Status,     P::DXF};
constexpr int kSheetColumns[] = {M::Material, M::Thickness, M::Width,    M::Length,
                                 M::Kerf,     M::Cost,      M::HasGrain, M::Note};
constexpr int kOffcutColumns[] = {O::Width, O::Length, O::Quantity, O::Note};

// addRecordButtons picks a hint with int(RecordAction), so each list's five entries follow the
// order of the action values: add, delete, edit, save, cancel.
constexpr const char* kPartHints[] = {t::kAddPartHint, t::kDeletePartHint, t::kEditPartHint, t::kSavePartHint,
                                      t::kCancelPartHint};
constexpr const char* kSheetHints[] = {t::kAddSheetHint, t::kDeleteSheetHint, t::kEditSheetHint,
                                       t::kSaveSheetHint, t::kCancelSheetHint};
constexpr const char* kOffcutHints[] = {t::kAddOffCutHint, t::kDeleteOffCutHint, t::kEditOffCutHint,
                                        t::kSaveOffCutHint, t::kCancelOffCutHint};

// The record buttons by action: name suffix and caption.
struct RecordButton {
    RecordAction action;
    const char* suffix;
    const char* caption;
};
// This order is also the left-to-right order of the record buttons on each tool bar.
constexpr RecordButton kRecordButtons[] = {{RecordAction::Insert, "AddBtn", t::kAdd},
                                           {RecordAction::Delete, "DeleteBtn", t::kDelete},
                                           {RecordAction::Edit, "EditBtn", t::kEdit},
                                           {RecordAction::Save, "SaveBtn", t::kSave},
                                           {RecordAction::Cancel, "CancelBtn", t::kCancel}};

// A label whose text is a number, never translated.
QLabel* ValueLabel(QWidget* parent, const char* name, const char* hint) {
    // The label is marked with tag -1 and keeps a width of five digits, so counts up to 99999 do
    // not shift the captions beside them.
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setProperty("tag", -1);
    label->setStatusTip(text(hint));
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
    return label;
}

// A caption and its count, side by side.
void AddCount(QHBoxLayout* row, QWidget* parent, const char* captionName, const char* caption,
              QLabel* value) {
    auto* label = new QLabel(text(caption), parent);
    label->setObjectName(QLatin1String(captionName));
    row->addWidget(label);
    row->addWidget(value);
    // The 12 px gap keeps one count apart from the next caption.
    row->addSpacing(12);
}

} // namespace

PartsPage::PartsPage(MainCommands& commands, QWidget* parent)
    : QWidget(parent), m_main(commands), m_commands(commands.app().session()) {
    setObjectName(QStringLiteral("PartsPage"));
    Session& session = commands.app().session();

    // The parts: tool bar, grid and counts.
    QToolBar* partsBar = makeToolBar("PartsToolBar", nullptr);
    // The record buttons of the parts bar are named "PartsAddBtn", "PartsDeleteBtn" and so on;
    // refresh looks them up by the same names.
    addRecordButtons(partsBar, PageGrid::Parts, "Parts", kPartHints);
    partsBar->addSeparator();
    connect(addButton(partsBar, "PartsCloneBtn", t::kClone, t::kCloneHint), &QToolButton::clicked, this,
            [this] { m_commands.clonePart(); });
    connect(addButton(partsBar, "PartsCheckBtn", t::kCheck, t::kCheckHint), &QToolButton::clicked, this,
            [this] {
                // Alt held at the click marks the parts of the current part's material.
                m_commands.check(QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier));
            });
    QToolButton* filter = addButton(partsBar, "PartsFilterBtn", t::kFilter, t::kFilterHint);
    filter->setCheckable(true);
    connect(filter, &QToolButton::toggled, this, [this](bool hide) { m_commands.setHideFiltered(hide); });
    QToolButton* adjust = addButton(partsBar, "PartsAdjustBtn", t::kAdjust, t::kAdjustHint);
    adjust->setCheckable(true);
    connect(adjust, &QToolButton::toggled, this, [this](bool show) {
        // The guard skips the call when the commands already hold that state; refresh sets the
        // check with signals blocked, so it never comes through here.
        if (show != m_commands.showAdjusted()) m_commands.setShowAdjusted(show);
    });
    connect(addButton(partsBar, "PartsClearBtn", t::kClear, t::kClearHint), &QToolButton::clicked, this,
            &PartsPage::clearRequested);
    partsBar->addSeparator();
    // The print button has no handler; refresh keeps it disabled.
    addButton(partsBar, "PartsPrintBtn", t::kPrint, t::kPrintPartsHint);
    connect(addButton(partsBar, "PartsJoineryBtn", t::kJoinery, t::kJoineryHint), &QToolButton::clicked, this,
            [this] {
                JoineryDialog dialog(m_commands.session(), this);
                // The joinery dialog opens only when it has something to load, and the page is
                // refreshed in either case, since the dialog may have changed the parts.
                if (dialog.load()) dialog.exec();
                refresh();
            });

    m_partsGrid = makeGrid(PageGrid::Parts, "PartsGrid", t::kPartsGridHint, kPartColumns);
    m_partsGrid->setAltList({QStringLiteral("Edging"), QStringLiteral("Rotation"), QString()});
    // A cell in these five fields offers a dialog; asking for it emits cellDialogRequested with
    // the column.
    m_partsGrid->setDialogFields({QStringLiteral("Edging"), QStringLiteral("Rotation"),
                                  QStringLiteral("Material"), QStringLiteral("Width_"),
                                  QStringLiteral("Length_")});
    // The colours come from the commands cell by cell; nullopt leaves the grid's own colours.
    m_partsGrid->setCellColouring([this](const QModelIndex& index) -> std::optional<GridView::CellColours> {
        const std::optional<CellColours> colours = m_commands.cellColours(index.row(), index.column());
        if (!colours) return std::nullopt;
        return GridView::CellColours{colours->fill, colours->text};
    });
    connect(m_partsGrid, &GridView::dialogRequested, this,
            [this](const QModelIndex& index) { emit cellDialogRequested(index.column()); });
    // openCellDialog acts on the Edging column only; for any other column this page does no more
    // than emit the signal.
    connect(this, &PartsPage::cellDialogRequested, this, &PartsPage::openCellDialog);
    // Alt held on a rotation or an edging copies it into each row clicked.
    m_partsGrid->installEventFilter(this);
    // Mouse events reach the grid's viewport, not the grid itself, so the viewport needs its own
    // filter to see the click releases.
    m_partsGrid->viewport()->installEventFilter(this);

    auto* partsCounts = new QHBoxLayout;
    partsCounts->setContentsMargins(4, 0, 4, 0);
    m_partsCount = ValueLabel(this, "PartsCountLabel", t::kPartsCountHint);
    m_skipped = ValueLabel(this, "PartsSkippedLabel", t::kSkippedCountHint);
    m_filtered = ValueLabel(this, "PartsFilteredLabel", t::kFilteredCountHint);
    m_selected = ValueLabel(this, "PartsSelectedLabel", t::kSelectedCountHint);
    AddCount(partsCounts, this, "PartsCountCaption", t::kPartsCount, m_partsCount);
    AddCount(partsCounts, this, "PartsSkippedCaption", t::kSkippedCount, m_skipped);
    AddCount(partsCounts, this, "PartsFilteredCaption", t::kFilteredCount, m_filtered);
    AddCount(partsCounts, this, "PartsSelectedCaption", t::kSelectedCount, m_selected);
    partsCounts->addStretch(1);

    auto* partsPanel = new QWidget(this);
    auto* partsLayout = new QVBoxLayout(partsPanel);
    partsLayout->setContentsMargins(0, 0, 0, 0);
    partsLayout->setSpacing(2);
    partsLayout->addWidget(partsBar);
    partsLayout->addWidget(m_partsGrid, 1);
    partsLayout->addLayout(partsCounts);

    // The sheets and the off cuts of the selected sheet, side by side below.
    QToolBar* sheetBar = makeToolBar("SheetToolBar", t::kSheetsHeading);
    addRecordButtons(sheetBar, PageGrid::Sheets, "Sheet", kSheetHints);
    sheetBar->addSeparator();
    addButton(sheetBar, "SheetPrintBtn", t::kPrint, t::kPrintSheetsHint);
    m_sheetGrid = makeGrid(PageGrid::Sheets, "SheetGrid", t::kSheetGridHint, kSheetColumns);
    m_sheetGrid->horizontalHeader()->setStretchLastSection(true);
    m_sheetsCount = ValueLabel(this, "SheetCountLabel", t::kSheetsCountHint);
    auto* sheetCounts = new QHBoxLayout;
    sheetCounts->setContentsMargins(4, 0, 4, 0);
    AddCount(sheetCounts, this, "SheetCountCaption", t::kSheetsCount, m_sheetsCount);
    sheetCounts->addStretch(1);
    auto* sheetPanel = new QWidget(this);
    auto* sheetLayout = new QVBoxLayout(sheetPanel);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->setSpacing(2);
    sheetLayout->addWidget(sheetBar);
    sheetLayout->addWidget(m_sheetGrid, 1);
    sheetLayout->addLayout(sheetCounts);

    QToolBar* offcutBar = makeToolBar("PartialToolBar", t::kOffCutsHeading);
    addRecordButtons(offcutBar, PageGrid::OffCuts, "Partial", kOffcutHints);
    m_offcutGrid = makeGrid(PageGrid::OffCuts, "PartialGrid", t::kOffCutGridHint, kOffcutColumns);
    m_offcutGrid->horizontalHeader()->setStretchLastSection(true);
    m_offcutsCount = ValueLabel(this, "PartialCountLabel", t::kOffCutsCountHint);
    auto* offcutCounts = new QHBoxLayout;
    offcutCounts->setContentsMargins(4, 0, 4, 0);
    AddCount(offcutCounts, this, "PartialCountCaption", t::kOffCutsCount, m_offcutsCount);
    offcutCounts->addStretch(1);
    auto* offcutPanel = new QWidget(this);
    auto* offcutLayout = new QVBoxLayout(offcutPanel);
    offcutLayout->setContentsMargins(0, 0, 0, 0);
    offcutLayout->setSpacing(2);
    offcutLayout->addWidget(offcutBar);
    offcutLayout->addWidget(m_offcutGrid, 1);
    offcutLayout->addLayout(offcutCounts);

    auto* stock = new QSplitter(Qt::Horizontal, this);
    stock->setObjectName(QStringLiteral("StockSplitter"));
    stock->addWidget(sheetPanel);
    stock->addWidget(offcutPanel);
    // The sheets take three parts of the width and the off cuts two, just as the parts take three
    // parts of the height and the stock two.
    stock->setStretchFactor(0, 3);
    stock->setStretchFactor(1, 2);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("PartsSplitter"));
    split->addWidget(partsPanel);
    split->addWidget(stock);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(split);

    // Clone wherever the focus is on the page.
    auto* clone = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_C), this);
    // The shortcut fires while any child of the page has the focus, and it checks canClone itself,
    // since the disabled Clone button does not guard it.
    clone->setContext(Qt::WidgetWithChildrenShortcut);
    connect(clone, &QShortcut::activated, this, [this] {
        if (m_commands.canClone()) m_commands.clonePart();
    });

    m_saveWidths = new QTimer(this);
    m_saveWidths->setSingleShot(true);
    // Each resize restarts the timer, so a drag saves the widths once, 400 ms after the last
    // movement.
    m_saveWidths->setInterval(400);
    connect(m_saveWidths, &QTimer::timeout, this, &PartsPage::saveWidths);

    connect(&m_commands, &PartsPageCommands::changed, this, &PartsPage::refresh);
    connect(&session.data(), &DataModule::settingsChanged, this, &PartsPage::refresh);
    OptimizeCommands& optimizer = commands.optimizer();
    connect(&optimizer, &OptimizeCommands::resultChanged, this, &PartsPage::refresh);
    connect(&optimizer, &OptimizeCommands::finished, this, &PartsPage::refresh);
    // Resets, inserted and removed rows, and a change of current row in any of the three models
    // all refresh the buttons and counts.
    for (RecordModel* model :
         {static_cast<RecordModel*>(&session.parts()), static_cast<RecordModel*>(&session.materials()),
          static_cast<RecordModel*>(&session.offcuts())}) {
        connect(model, &QAbstractItemModel::modelReset, this, &PartsPage::refresh);
        connect(model, &QAbstractItemModel::rowsInserted, this, &PartsPage::refresh);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &PartsPage::refresh);
        connect(model, &RecordModel::currentRowChanged, this, &PartsPage::refresh);
    }
    // The buttons and counts start in step with the data before the page is first shown.
    refresh();
}

QToolBar* PartsPage::makeToolBar(const char* name, const char* heading) {
    auto* bar = new QToolBar(this);
    bar->setObjectName(QLatin1String(name));
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (heading) {
        auto* label = new QLabel(text(heading), bar);
        // "SheetToolBar" has the heading "SheetHeading".
        label->setObjectName(QString::fromLatin1(name).chopped(int(qstrlen("ToolBar"))) +
                             QStringLiteral("Heading"));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setContentsMargins(2, 0, 8, 0);
        bar->addWidget(label);
    }
    return bar;
}

QToolButton* PartsPage::addButton(QToolBar* bar, const char* name, const char* caption, const char* hint) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setText(text(caption));
    button->setToolTip(text(hint));
    button->setStatusTip(text(hint));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumWidth(52);
    bar->addWidget(button);
    return button;
}

void PartsPage::addRecordButtons(QToolBar* bar, PageGrid grid, const char* prefix,
                                 const char* const (&hints)[5]) {
    for (const RecordButton& record : kRecordButtons) {
        // For example "Sheet" plus "AddBtn" gives "SheetAddBtn".
        const QByteArray name = QByteArray(prefix) + record.suffix;
        QToolButton* button = addButton(bar, name.constData(), record.caption, hints[int(record.action)]);
        const RecordAction action = record.action;
        // grid and action are captured by value, because the loop variables do not outlive the
        // loop.
        connect(button, &QToolButton::clicked, this, [this, grid, action] { runAction(grid, action); });
    }
}

GridView* PartsPage::makeGrid(PageGrid which, const char* name, const char* hint,
                              std::span<const int> shown) {
    RecordModel& model = m_commands.model(which);
    auto* grid = new GridView(this);
    grid->setObjectName(QLatin1String(name));
    grid->setModel(&model);
    grid->setStatusTip(text(hint));
    grid->setFieldTags(PartsPageCommands::fieldTags(which));
    grid->setSortColumn(m_commands.sortColumn(which));
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);

    QStringList checks, clickable;
    for (int column = 0; column < model.columnCount(); ++column) {
        // Every column starts hidden; only those in shown are made visible again below.
        grid->setColumnHidden(column, true);
        // Whether the part's DXF file exists shows as a box too, one that cannot be turned over.
        if (PartsPageCommands::isCheckColumn(which, column) || (which == PageGrid::Parts && column == P::DXF))
            checks << model.columnName(column);
        if (PartsPageCommands::clickToggles(which, column)) clickable << model.columnName(column);
    }
    grid->setCheckFields(checks, clickable);
    QHeaderView* header = grid->horizontalHeader();
    const int charWidth = grid->fontMetrics().averageCharWidth();
    int visual = 0;
    for (const int column : shown) {
        grid->setColumnHidden(column, false);
        // Each shown column is moved to the next visual slot, so the grid shows them in the
        // array's order whatever their model order.
        header->moveSection(header->visualIndex(column), visual++);
        // The width is the role's character count, at least 4, times the average character width,
        // plus 12, or the header's hint if that is larger. With 10 chars and 7 px that is 82; with
        // no role value it is 4*7 + 12 = 40.
        const int chars = model.headerData(column, Qt::Horizontal, ColumnWidthRole).toInt();
        grid->setColumnWidth(column,
                             std::max(std::max(chars, 4) * charWidth + 12, header->sectionSizeHint(column)));
    }

    connect(grid, &GridView::titleClicked, this, [this, which, grid](int, int tag) {
        // The grid's sort mark is updated only when the commands accept the sort.
        if (m_commands.sortByTitle(which, tag)) grid->setSortColumn(m_commands.sortColumn(which));
    });
    connect(grid, &GridView::checkToggled, this,
            [this, which](const QModelIndex& index) { m_commands.toggle(which, index.column()); });
    // The grid's own keys for the record commands: Insert adds, Ctrl+Del deletes without the question.
    auto* insert = new QShortcut(QKeySequence(Qt::Key_Insert), grid);
    // WidgetShortcut: the keys act only while the grid itself has the focus, and each one checks
    // its button's state, since a shortcut is not stopped by a disabled button.
    insert->setContext(Qt::WidgetShortcut);
    connect(insert, &QShortcut::activated, this, [this, which] {
        if (m_commands.buttons(which).add) runAction(which, RecordAction::Insert);
    });
    auto* ctrlDelete = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), grid);
    ctrlDelete->setContext(Qt::WidgetShortcut);
    connect(ctrlDelete, &QShortcut::activated, this, [this, which] {
        // Ctrl+Delete goes to the commands directly with Confirm::Skip, without passing through
        // the page's runAction.
        if (m_commands.buttons(which).remove)
            m_commands.runAction(which, RecordAction::Delete, Confirm::Skip);
    });
    return grid;
}

QToolButton* PartsPage::button(const QString& name) const {
    // findChild searches the whole page and gives nullptr for an unknown name; refresh uses the
    // result directly for the names it knows were made.
    return findChild<QToolButton*>(name);
}

void PartsPage::runAction(PageGrid grid, RecordAction action) {
    GridView* view = grid == PageGrid::Parts    ? m_partsGrid
                     : grid == PageGrid::Sheets ? m_sheetGrid
                                                : m_offcutGrid;
    // A cell being typed in keeps its text before the row is saved, and drops it when the edit is dropped.
    if (QWidget* editor = view->indexWidget(view->currentIndex())) {
        QAbstractItemDelegate* delegate = view->itemDelegate();
        if (action != RecordAction::Cancel) emit delegate->commitData(editor);
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    // A delete made with Ctrl held skips the question.
    const Confirm confirm =
        action == RecordAction::Delete && QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier)
            ? Confirm::Skip
            : Confirm::Ask;
    const bool done = m_commands.runAction(grid, action, confirm);
    // A refused or declined action leaves the focus and the cell as they are.
    if (!done) return;
    // Typing starts in the cell the grid is on when it may be typed in, else in the grid's first value.
    if (action == RecordAction::Insert || action == RecordAction::Edit) {
        RecordModel& model = m_commands.model(grid);
        const int first = grid == PageGrid::Parts    ? int(P::Quantity)
                          : grid == PageGrid::Sheets ? int(M::Material)
                                                     : int(O::Width);
        QModelIndex cell = view->currentIndex();
        // Insert always starts in the grid's first value; Edit keeps the current cell unless it is
        // missing, not editable or a check box. Edit on a Material cell stays there, while Edit on
        // a check column goes to Quantity.
        if (action == RecordAction::Insert || !cell.isValid() || !(model.flags(cell) & Qt::ItemIsEditable) ||
            view->isCheckColumn(cell.column()))
            cell = model.index(model.currentRow(), first);
        view->setFocus();
        view->setCurrentIndex(cell);
        // edit opens the editor at once, so the user can type without a further key.
        view->edit(cell);
    }
}

void PartsPage::refresh() {
    const struct {
        PageGrid grid;
        const char* prefix;
    } grids[] = {{PageGrid::Parts, "Parts"}, {PageGrid::Sheets, "Sheet"}, {PageGrid::OffCuts, "Partial"}};
    for (const auto& [grid, prefix] : grids) {
        const RecordButtonStates states = m_commands.buttons(grid);
        // Indexed by int(record.action) like the hints, so this array must follow the same action
        // order.
        const bool enabled[] = {states.add, states.remove, states.edit, states.save, states.cancel};
        for (const RecordButton& record : kRecordButtons)
            if (QToolButton* b = button(QLatin1String(prefix) + QLatin1String(record.suffix)))
                b->setEnabled(enabled[int(record.action)]);
    }
    button(QStringLiteral("PartsCloneBtn"))->setEnabled(m_commands.canClone());
    button(QStringLiteral("PartsCheckBtn"))->setEnabled(m_commands.canCheck());
    // Adjust is enabled under the same condition as Clone.
    button(QStringLiteral("PartsAdjustBtn"))->setEnabled(m_commands.canClone());
    QToolButton* adjust = button(QStringLiteral("PartsAdjustBtn"));
    {
        // The blocker stops setChecked from emitting toggled, so showing the state never feeds
        // back into setShowAdjusted or setHideFiltered.
        const QSignalBlocker quiet(adjust);
        adjust->setChecked(m_commands.showAdjusted());
    }
    QToolButton* filter = button(QStringLiteral("PartsFilterBtn"));
    {
        const QSignalBlocker quiet(filter);
        filter->setChecked(m_commands.hideFiltered());
    }
    // The printed lists come with their own feature.
    button(QStringLiteral("PartsPrintBtn"))->setEnabled(false);
    // Joinery is enabled under the same condition as Clone.
    button(QStringLiteral("PartsJoineryBtn"))->setEnabled(m_commands.canClone());
    button(QStringLiteral("SheetPrintBtn"))->setEnabled(false);

    m_partsCount->setText(QString::number(m_commands.count(PageGrid::Parts)));
    m_skipped->setText(QString::number(m_commands.skippedInstances()));
    m_filtered->setText(QString::number(m_commands.filteredCount()));
    m_selected->setText(QString::number(m_commands.selectedCount()));
    m_sheetsCount->setText(QString::number(m_commands.count(PageGrid::Sheets)));
    m_offcutsCount->setText(QString::number(m_commands.count(PageGrid::OffCuts)));
    // The viewport is repainted so the cell colours follow the new state even when no cell's data
    // changed.
    m_partsGrid->viewport()->update();
}

void PartsPage::focusPartsGrid() {
    m_partsGrid->setFocus(Qt::OtherFocusReason);
    const RecordModel& parts = m_commands.model(PageGrid::Parts);
    // Only when the grid has no current cell: it is put on the model's current row in the first
    // visible column.
    if (!m_partsGrid->currentIndex().isValid() && parts.currentRow() >= 0)
        m_partsGrid->setCurrentIndex(parts.index(parts.currentRow(), m_partsGrid->firstShownColumn()));
}

void PartsPage::openCellDialog(int column) {
    // Edging is the only column this page opens a dialog for.
    if (column != P::Edging) return;
    EdgePartDialog dialog(m_commands.session(), this);
    if (dialog.load()) dialog.exec();
}

void PartsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The saved widths are applied on the first show only; later shows keep the grid as it is.
    if (m_widthsApplied) return;
    m_widthsApplied = true;
    // The widths of the last run, once; from then on a column the user resizes is kept for the next run.
    m_partsGrid->applyColumnWidths(m_main.partsGridWidths());
    // Only the user's resizing counts: a drag on the titles or a double-click on a title's edge.
    m_partsGrid->horizontalHeader()->viewport()->installEventFilter(this);
    connect(m_partsGrid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (m_resizingTitles) m_saveWidths->start();
    });
}

void PartsPage::hideEvent(QHideEvent* event) {
    // A save still waiting is done at once on hide, so a resize made just before leaving the page
    // is not lost.
    if (m_saveWidths->isActive()) {
        m_saveWidths->stop();
        saveWidths();
    }
    QWidget::hideEvent(event);
}

void PartsPage::saveWidths() {
    QList<ColumnWidth> widths;
    for (const ColumnWidth& width : m_partsGrid->columnWidths()) {
        const int column = m_commands.model(PageGrid::Parts).columnOf(width.field);
        // Widths of fields the model does not know, and of hidden columns, are left out of what is
        // saved.
        if (column >= 0 && !m_partsGrid->isColumnHidden(column)) widths << width;
    }
    m_main.savePartsGridWidths(widths);
}

bool PartsPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_partsGrid) {
        // Alt pressed tells the commands the current column; any key release that is not an
        // auto-repeat ends the Alt mode.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt)
            m_commands.altHeld(m_partsGrid->currentIndex().column());
        else if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
            m_commands.keyReleased();
    } else if (watched == m_partsGrid->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // Only while Alt is held: a release without it means Alt went up where the grid did not see it.
        if (static_cast<QMouseEvent*>(event)->modifiers().testFlag(Qt::AltModifier))
            m_commands.mouseReleased();
        else
            m_commands.keyReleased();
    } else if (watched == m_partsGrid->horizontalHeader()->viewport()) {
        // A press or double-click on the title area marks the following resizes as the user's, and
        // the release ends that; the double-click covers a double-click on a title's edge.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            m_resizingTitles = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            m_resizingTitles = false;
    }
    // Events are watched, never consumed, so the grid and the header still handle them as usual.
    return QWidget::eventFilter(watched, event);
}
