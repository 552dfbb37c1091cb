// The jobs window.
#include "ui/jobs_dialog.h"
#include "ui/translate_forms.h"

#include "ui/grid_view.h"

#include "data/jobs_window_state.h"
#include "data/record_fields.h"

#include <QApplication>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Captions are set here in their English form; the TranslateWindow call at the end of the
// constructor puts the whole window into the program's language afterwards.
QString text(const char* english) {
    return QString::fromUtf8(english);
}

// Tool buttons without captions.
constexpr QSize kSmallButton{23, 22};

// The sort tags of the titles, by field; the bits do not sort.
const QHash<QString, int> kFieldTags = {
    {QStringLiteral("ProjectID"), 1},   {QStringLiteral("Name"), 2},          {QStringLiteral("Note"), 3},
    {QStringLiteral("Create_Date"), 4}, {QStringLiteral("Modified_Date"), 5}, {QStringLiteral("Parts"), 6},
    {QStringLiteral("Filtered"), 7}};

// Dates as the job list shows them: short, sortable, the same everywhere.
class JobsGridDelegate : public GridDelegate {
public:
    using GridDelegate::GridDelegate;
    // Date-times get a fixed pattern that ignores the locale and is zero-padded, so the text reads
    // in the same order as the times. Every other value type is left to GridDelegate.
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        return GridDelegate::displayText(value, locale);
    }
};

// A label whose text is data, never translated.
QLabel* valueLabel(const QString& name, QWidget* parent) {
    // The label can be selected with the mouse, so the user can copy the job id or name it shows.
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setProperty("tag", -1);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// The tool bar is built first, then the grid, then the bottom row. The initial showRow and
// updateButtons calls come after setUpGrid because both read the grid and its model. Most buttons
// first call closeEditor(true), so a cell still being typed reaches the model before the state
// acts. Cancel and Delete pass false and drop the typing.
JobsDialog::JobsDialog(JobsWindowState& state, QWidget* parent) : QDialog(parent), m_state(state) {
    using namespace jobs_window_text;
    setObjectName(QStringLiteral("Jobs"));
    setWindowTitle(text(kCaption));
    setModal(true);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("JobsToolBar"));
    m_toolBar->setIconSize(QSize(16, 16));
    // A cell being typed is committed before the new job is added, so that typing is not lost.
    connect(addButton("JobsAddBtn", kAdd, kAddHint, QStyle::SP_FileIcon), &QToolButton::clicked, this,
            [this] {
                closeEditor(true);
                m_state.add();
            });
    connect(addButton("JobsDeleteBtn", kDelete, kDeleteHint, QStyle::SP_TrashIcon), &QToolButton::clicked,
            this, &JobsDialog::deleteJob);
    m_toolBar->addSeparator();
    connect(addButton("JobsEditBtn", kEdit, kEditHint, QStyle::SP_FileDialogContentsView),
            &QToolButton::clicked, this, &JobsDialog::editJob);
    connect(addButton("JobsSaveBtn", kSave, kSaveHint, QStyle::SP_DialogSaveButton), &QToolButton::clicked,
            this, [this] {
                closeEditor(true);
                m_state.runAction(RecordAction::Save, Confirm::Ask);
            });
    connect(addButton("JobsCancelBtn", kCancel, kCancelHint, QStyle::SP_DialogCancelButton),
            &QToolButton::clicked, this, [this] {
                // Cancel drops the open editor rather than committing it, since the cancelled edit
                // should not be written to the model.
                closeEditor(false);
                m_state.runAction(RecordAction::Cancel, Confirm::Ask);
            });
    m_toolBar->addSeparator();
    connect(addButton("ChangeBtn", kRename, kRenameHint, QStyle::SP_FileDialogDetailedView),
            &QToolButton::clicked, this, [this] {
                closeEditor(true);
                m_state.rename();
            });
    connect(addButton("Button1", kMerge, kMergeHint, QStyle::SP_ArrowLeft), &QToolButton::clicked, this,
            &JobsDialog::mergeJob);
    m_toolBar->addSeparator();
    connect(addButton("DefaultBtn", kSetDefault, kSetDefaultHint, QStyle::SP_DialogApplyButton),
            &QToolButton::clicked, this, [this] {
                closeEditor(true);
                m_state.setDefault();
            });
    connect(addButton("UpdateAllBtn", kUpdateAll, kUpdateAllHint, QStyle::SP_BrowserReload),
            &QToolButton::clicked, this, [this] {
                closeEditor(true);
                m_state.updateAll();
            });
    m_toolBar->addSeparator();
    connect(addButton("PrintBtn", kPrint, kPrintHint, QStyle::SP_FileDialogListView), &QToolButton::clicked,
            this, [this] { m_state.print(); });
    // A shortcut is not disabled along with ChangeBtn. The handler therefore checks the state's
    // rename flag itself, so F2 does nothing while renaming is not allowed.
    auto* rename = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(rename, &QShortcut::activated, this, [this] {
        closeEditor(true);
        if (m_state.buttons().rename) m_state.rename();
    });

    m_grid = new GridView(this);
    m_grid->setObjectName(QStringLiteral("JobGrid"));
    setUpGrid();

    auto* defaults = new QGroupBox(text(kDefaultJob), this);
    defaults->setObjectName(QStringLiteral("DefaultPanel"));
    auto* defaultsRow = new QHBoxLayout(defaults);
    m_defaultId = valueLabel(QStringLiteral("DefaultIdLabel"), defaults);
    m_defaultName = valueLabel(QStringLiteral("DefaultNameLabel"), defaults);
    defaultsRow->addWidget(new QLabel(text(kDefaultId), defaults));
    defaultsRow->addWidget(m_defaultId);
    defaultsRow->addSpacing(12);
    defaultsRow->addWidget(new QLabel(text(kDefaultName), defaults));
    defaultsRow->addWidget(m_defaultName, 1);

    // updateButtons shows this hint only while Close is disabled, and hides it again once a job
    // may be left.
    m_hint = new QLabel(text(kChooseAfterDelete), this);
    m_hint->setObjectName(QStringLiteral("ChooseJobLabel"));
    m_hint->setWordWrap(true);
    m_select = new QPushButton(text(kSelect), this);
    m_select->setObjectName(QStringLiteral("SelectBtn"));
    m_select->setToolTip(text(kSelectHint));
    m_select->setStatusTip(text(kSelectHint));
    // As the default button, Select is the one the dialog presses on Enter.
    m_select->setDefault(true);
    m_close = new QPushButton(text(kClose), this);
    m_close->setObjectName(QStringLiteral("CloseBtn"));
    m_close->setToolTip(text(kCloseHint));
    m_close->setStatusTip(text(kCloseHint));
    connect(m_select, &QPushButton::clicked, this, &JobsDialog::selectJob);
    // Close goes through reject, so the same canLeave check guards the button, Esc and the
    // window's close box.
    connect(m_close, &QPushButton::clicked, this, &JobsDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(defaults, 1);
    bottom->addWidget(m_hint, 1);
    bottom->addWidget(m_select, 0, Qt::AlignBottom);
    bottom->addWidget(m_close, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);

    const bool captions = m_state.showsCaptions();
    // findChildren searches recursively, so the loop skips buttons not parented directly by the
    // tool bar and Qt's overflow-extension button. Without captions, each remaining button gets
    // the fixed 23x22 size.
    for (QToolButton* button : m_toolBar->findChildren<QToolButton*>()) {
        if (button->parent() != m_toolBar || button->objectName() == QLatin1String("qt_toolbar_ext_button"))
            continue;
        button->setToolButtonStyle(captions ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        if (!captions) button->setFixedSize(kSmallButton);
    }

    // The state's signals drive the display from here on. The two calls below cover the state as
    // it already is, because connecting does not fire anything.
    connect(&m_state, &JobsWindowState::changed, this, &JobsDialog::updateButtons);
    connect(&m_state, &JobsWindowState::currentRowChanged, this, &JobsDialog::showRow);
    showRow(m_state.currentRow());
    updateButtons();
    m_grid->setFocus();
    // Wide enough for every column shown.
    int columns = m_grid->frameWidth() * 2 + m_grid->verticalScrollBar()->sizeHint().width();
    // The width is the sum of the visible columns plus the frame on both sides and the vertical
    // scroll bar. For example, a frame of 1, a bar of 17 and columns of 80 and 200 give 299; with
    // margins of 9 and 9 that is 317. expandedTo keeps the size hint wherever it is larger, and
    // the height is at least 420.
    for (int c = 0; c < m_state.model().columnCount(); ++c)
        if (!m_grid->isColumnHidden(c)) columns += m_grid->columnWidth(c);
    const QMargins margins = layout->contentsMargins();
    resize(sizeHint().expandedTo(QSize(columns + margins.left() + margins.right(), 420)));
    // Shown in the program's language.
    TranslateWindow(this);
}

// The button is parented to the tool bar and named, because toolButton and updateButtons find it
// again by that name. The names used here and in updateButtons must stay the same.
QToolButton* JobsDialog::addButton(const char* name, const char* caption, const char* hint, int icon) {
    auto* button = new QToolButton(m_toolBar);
    button->setObjectName(QLatin1String(name));
    button->setText(text(caption));
    button->setIcon(style()->standardIcon(QStyle::StandardPixmap(icon)));
    button->setToolTip(text(hint));
    button->setStatusTip(text(hint));
    m_toolBar->addWidget(button);
    return button;
}

QToolButton* JobsDialog::toolButton(const QString& name) const {
    // findChild searches the tool bar's children recursively and returns nullptr when no button
    // has the name.
    return m_toolBar->findChild<QToolButton*>(name);
}

// Column widths come from the model's ColumnWidthRole, given in characters; a count of 0 hides the
// column. For example, 20 characters at an average width of 7 gives 20*7+8 = 148, which wins over
// a title hint of 90. Bits2 is then shown or hidden by showsBits2 alone, overriding that rule.
void JobsDialog::setUpGrid() {
    JobsModel& model = m_state.model();
    m_grid->setItemDelegate(new JobsGridDelegate(m_grid));
    m_grid->setModel(&model);
    m_grid->setFieldTags(kFieldTags);
    m_grid->setAltList({QStringLiteral("Bits"), QStringLiteral("Bits2")});
    // It opens sorted by the names.
    m_grid->setSortColumn(kFieldTags.value(QStringLiteral("Name")));
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing edits a cell; F2 renames the job and a double click chooses it.
    m_grid->setEditTriggers(QAbstractItemView::AnyKeyPressed);
    m_grid->verticalHeader()->hide();
    // Each row is the font's line height plus 6 pixels.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    const int charWidth = m_grid->fontMetrics().averageCharWidth();
    for (int c = 0; c < model.columnCount(); ++c) {
        const int chars = model.headerData(c, Qt::Horizontal, ColumnWidthRole).toInt();
        const int title = m_grid->horizontalHeader()->sectionSizeHint(c);
        m_grid->setColumnWidth(c, qMax(chars * charWidth + 8, title));
        m_grid->setColumnHidden(c, chars == 0);
    }
    m_grid->setColumnHidden(JobsModel::Bits2, !m_state.showsBits2());

    // A tag of 0 means the title does not sort. NextSortColumn turns the old sort value and the
    // clicked tag into a signed value: a negative result sorts descending and any other sorts
    // ascending. The model is sorted by the clicked column index, not by the tag.
    connect(m_grid, &GridView::titleClicked, this, [this](int column, int tag) {
        if (tag == 0) return;
        const int sorted = NextSortColumn(m_grid->sortColumn(), tag);
        m_grid->setSortColumn(sorted);
        m_state.model().sort(column, sorted < 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    // Moving the grid's current row is the only way the grid passes the row choice to the state.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { m_state.setCurrentRow(current.row()); });
    // After the grid's own handling of a list read anew, so that it keeps the row shown.
    connect(&model, &QAbstractItemModel::modelReset, this, [this] { showRow(m_state.currentRow()); });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &JobsDialog::selectJob);
    // A plain click does nothing here; only a click with Alt held passes its row to the state.
    connect(m_grid, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (QGuiApplication::keyboardModifiers() & Qt::AltModifier) m_state.altClicked(index.row());
    });
    m_grid->installEventFilter(this);
}

// The filter is installed on the grid. Pressing Alt reports the grid's current column to the
// state, and every key release that is not auto-repeat calls keyReleased. The event is always
// passed on and never consumed.
bool JobsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt)
            m_state.altPressed(m_grid->currentIndex().column());
        else if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
            m_state.keyReleased();
    }
    return QDialog::eventFilter(watched, event);
}

// A negative row clears the grid's current cell. Otherwise the grid stays in its current column,
// falling back to Name when no cell is current.
void JobsDialog::showRow(int row) {
    if (row < 0) {
        m_grid->setCurrentIndex({});
        return;
    }
    const int column = m_grid->currentIndex().isValid() ? m_grid->currentIndex().column() : JobsModel::Name;
    const QModelIndex index = m_state.model().index(row, column);
    // Only up or down: the grid keeps its columns where they are.
    const int scrolled = m_grid->horizontalScrollBar()->value();
    // The index is set only when it differs, so the selection model's currentRowChanged, which
    // writes the row back to the state, fires only on a real change.
    if (m_grid->currentIndex() != index) m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
    m_grid->horizontalScrollBar()->setValue(scrolled);
}

// This runs on every change of the state. A projectId of 0 leaves the id label empty instead of
// showing "0".
void JobsDialog::updateButtons() {
    const JobsButtons b = m_state.buttons();
    const std::pair<const char*, bool> enabled[] = {
        {"JobsAddBtn", b.add},        {"JobsDeleteBtn", b.remove}, {"JobsEditBtn", b.edit},
        {"JobsSaveBtn", b.save},      {"JobsCancelBtn", b.cancel}, {"PrintBtn", b.print},
        {"ChangeBtn", b.rename},      {"Button1", b.merge},        {"DefaultBtn", b.setDefault},
        {"UpdateAllBtn", b.updateAll}};
    for (const auto& [name, on] : enabled)
        toolButton(QLatin1String(name))->setEnabled(on);
    m_select->setEnabled(b.select);
    m_close->setEnabled(b.close);
    m_hint->setVisible(!b.close);
    const JobRef defaultJob = m_state.defaultJob();
    m_defaultId->setText(defaultJob.projectId != 0 ? QString::number(defaultJob.projectId) : QString());
    m_defaultName->setText(defaultJob.name);
}

// It returns at once when no editor is open at the grid's current cell. Emitting commitData before
// closeEditor writes the typed text into the model; with keep false the text is discarded.
void JobsDialog::closeEditor(bool keep) {
    QWidget* editor = m_grid->indexWidget(m_grid->currentIndex());
    if (!editor) return;
    QAbstractItemDelegate* delegate = m_grid->itemDelegate();
    if (keep) emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// editJob stops when the state refuses to start editing. If the current cell is invalid or not
// editable, the editor moves to the Note column of the state's current row instead.
void JobsDialog::editJob() {
    if (!m_state.runAction(RecordAction::Edit, Confirm::Ask)) return;
    // The typing starts in the cell the grid is on, or in the note.
    QModelIndex cell = m_grid->currentIndex();
    if (!(m_state.model().flags(cell) & Qt::ItemIsEditable))
        cell = m_state.model().index(m_state.currentRow(), JobsModel::Note);
    m_grid->setCurrentIndex(cell);
    m_grid->edit(cell);
}

void JobsDialog::deleteJob() {
    // Typing in progress is discarded before a delete, not committed.
    closeEditor(false);
    // Ctrl held skips the question.
    const bool ctrl = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
    m_state.remove(ctrl ? Confirm::Skip : Confirm::Ask);
}

void JobsDialog::selectJob() {
    closeEditor(true);
    // The dialog closes only when the state reports Done; in any other case it stays open on the
    // same list.
    if (m_state.select() == JobCommandResult::Done) accept();
}

void JobsDialog::mergeJob() {
    closeEditor(true);
    if (m_state.merge() == JobCommandResult::Done) accept();
}

void JobsDialog::reject() {
    // While canLeave is false, nothing happens, so neither Esc nor the close box can end the
    // dialog. The editor is closed only after leaving is allowed.
    if (!m_state.canLeave()) return;
    closeEditor(false);
    QDialog::reject();
}
