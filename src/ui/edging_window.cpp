// The edging window and its grid cells.
#include "ui/edging_window.h"
#include "ui/translate_forms.h"

#include "data/edging_model.h"
#include "data/palette.h"
#include "session/session.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaProperty>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using E = EdgingModel;

// The columns in the order shown; the others stay hidden.
constexpr int kShownColumns[] = {E::Code,      E::FullName, E::Description, E::Cost,
                                 E::Thickness, E::Color,    E::Symbol,      E::Extra};

// A widget whose text is data, never translated.
void KeepUntranslated(QWidget* widget) {
    widget->setProperty("tag", -1);
}

} // namespace

// The state is built from the session's data and edgings model in the given mode, and the mode
// also decides whether Select is shown. The tool row, grid and bottom row are built first; the
// window is then sized to the shown columns and refreshed.
EdgingWindow::EdgingWindow(Session& session, Mode mode, QWidget* parent)
    : QDialog(parent), m_session(session), m_state(session.data(), session.edgings(), mode) {
    setObjectName(QStringLiteral("EdgingFrm"));
    setWindowTitle(text(edging_text::kCaption));
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    tools->setSpacing(2);
    // Makes a named text-only tool button, uses the hint as tooltip and status tip, routes its
    // click to runAction with its record action, and adds it to the row in call order.
    const auto toolButton = [&](QToolButton*& button, const char* name, const char* caption, const char* hint,
                                RecordAction action) {
        button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setText(text(caption));
        button->setToolTip(text(hint));
        button->setStatusTip(button->toolTip());
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setMinimumWidth(64);
        connect(button, &QToolButton::clicked, this, [this, action] { runAction(action); });
        tools->addWidget(button);
    };
    toolButton(m_add, "EdgeAddBtn", edging_text::kAdd, edging_text::kAddHint, RecordAction::Insert);
    toolButton(m_delete, "EdgeDeleteBtn", edging_text::kDelete, edging_text::kDeleteHint,
               RecordAction::Delete);
    toolButton(m_edit, "EdgeEditBtn", edging_text::kEdit, edging_text::kEditHint, RecordAction::Edit);
    toolButton(m_save, "EdgeSaveBtn", edging_text::kSave, edging_text::kSaveHint, RecordAction::Save);
    toolButton(m_cancel, "EdgeCancelBtn", edging_text::kCancel, edging_text::kCancelHint,
               RecordAction::Cancel);
    tools->addStretch(1);
    layout->addLayout(tools);

    buildGrid();
    layout->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    auto* countCaption = new QLabel(text(edging_text::kCount), this);
    countCaption->setObjectName(QStringLiteral("EdgeCountCaption"));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("EdgeCountLabel"));
    m_count->setToolTip(text(edging_text::kCountHint));
    KeepUntranslated(m_count);
    bottom->addWidget(countCaption);
    bottom->addWidget(m_count);
    bottom->addStretch(1);
    m_select = new QPushButton(text(edging_text::kSelect), this);
    m_select->setObjectName(QStringLiteral("SelectBtn"));
    m_select->setToolTip(text(edging_text::kSelectHint));
    m_close = new QPushButton(text(edging_text::kClose), this);
    m_close->setObjectName(QStringLiteral("CloseBtn"));
    m_close->setToolTip(text(edging_text::kCloseHint));
    // No button is auto-default, so focus on Close does not make it the target of Enter.
    for (QPushButton* button : {m_select, m_close})
        button->setAutoDefault(false);
    // Enter picks the current row when choosing; while editing the edgings Enter closes nothing.
    m_select->setVisible(mode == Mode::Choose);
    m_select->setDefault(mode == Mode::Choose);
    bottom->addWidget(m_select);
    bottom->addWidget(m_close);
    layout->addLayout(bottom);
    connect(m_select, &QPushButton::clicked, this, &EdgingWindow::selectEdging);
    // Close runs the overridden reject, the same path Esc takes.
    connect(m_close, &QPushButton::clicked, this, &EdgingWindow::reject);

    // The grid's own keys for the record commands: Insert adds, Ctrl+Del deletes without the question.
    auto* insert = new QShortcut(QKeySequence(Qt::Key_Insert), this);
    connect(insert, &QShortcut::activated, this, [this] {
        // The shortcut adds only when the Add button would be enabled.
        if (m_state.buttons().add) runAction(RecordAction::Insert);
    });
    auto* ctrlDelete = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), this);
    connect(ctrlDelete, &QShortcut::activated, this, [this] {
        // Ctrl+Del is guarded by the same remove flag as the Delete button, but calls
        // NavigateAction directly with Confirm::Skip.
        if (m_state.buttons().remove)
            m_session.NavigateAction(int(Dataset::Edgings), int(RecordAction::Delete), Confirm::Skip);
    });

    // Every change of the state updates the buttons, Select and the count.
    connect(&m_state, &EdgingWindowState::changed, this, &EdgingWindow::refresh);
    // Wide enough for every column at its first width.
    int columns = m_grid->frameWidth() * 2 + m_grid->verticalScrollBar()->sizeHint().width();
    // The widths read here are the ones buildGrid set, so the grid has to be built before this.
    for (const int column : kShownColumns)
        columns += m_grid->columnWidth(column);
    const QMargins margins = layout->contentsMargins();
    resize(columns + margins.left() + margins.right(), 400);
    refresh();
    // Shown in the program's language.
    TranslateWindow(this);
}

// The Latin-1 literal passes through the session's translator when one is set; with none, the
// English text is shown.
QString EdgingWindow::text(const char* english) const {
    const QString shown = QString::fromLatin1(english);
    const Translator& translate = m_session.translator();
    return translate ? translate(shown) : shown;
}

void EdgingWindow::buildGrid() {
    EdgingModel& model = m_session.edgings();
    m_grid = new GridView(this);
    m_grid->setObjectName(QStringLiteral("EdgingGrid"));
    m_grid->setModel(&model);
    m_grid->setToolTip(text(edging_text::kGridHint));
    m_grid->setAltList({QStringLiteral("Symbol")});
    // Maps each column name to its title tag and leaves out tags of 0 or less. The grid later
    // reports that tag on a title click, and sortByTitle takes it.
    QHash<QString, int> tags;
    for (int column = 0; column < model.columnCount(); ++column)
        if (const int tag = EdgingModel::titleTag(column); tag > 0)
            tags.insert(model.columnName(column), tag);
    m_grid->setFieldTags(tags);
    m_grid->verticalHeader()->hide();
    // Editing starts on a double-click, on the platform's edit key, or on any typed key.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    m_grid->setItemDelegate(new EdgingDelegate(m_grid));

    QHeaderView* header = m_grid->horizontalHeader();
    // Every column is hidden first and only those listed are shown again, so a column not in
    // kShownColumns stays hidden.
    for (int column = 0; column < model.columnCount(); ++column)
        m_grid->setColumnHidden(column, true);
    const int charWidth = m_grid->fontMetrics().averageCharWidth();
    int visual = 0;
    for (const int column : kShownColumns) {
        m_grid->setColumnHidden(column, false);
        // Each listed column moves to the next visual slot, so the header follows kShownColumns'
        // order whatever the model's order is.
        header->moveSection(header->visualIndex(column), visual++);
        const int chars = model.headerData(column, Qt::Horizontal, ColumnWidthRole).toInt();
        // Pixels are max(stored chars, 6) × average char width + 16; e.g. 4 chars at 7 px gives 6
        // × 7 + 16 = 58.
        m_grid->setColumnWidth(column, std::max(chars, 6) * charWidth + 16);
    }
    header->setStretchLastSection(true);

    connect(m_grid, &GridView::titleClicked, this, [this](int, int tag) {
        // The grid marks the sort column only when sortByTitle accepts the tag.
        if (m_state.sortByTitle(tag)) m_grid->setSortColumn(m_state.sortColumn());
    });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // The Color cell has no editor, so a double-click there only asks the state to change that
        // row's colour.
        if (index.column() == E::Color) m_state.changeColour(index.row());
    });
}

bool EdgingWindow::load(const QString& code) {
    // Sorting and the refresh run even when reading fails; the result is passed on unchanged.
    const bool read = m_state.open(code);
    m_grid->setSortColumn(m_state.sortColumn());
    refresh();
    return read;
}

// Mirrors the state's flags and count; nothing is worked out here.
void EdgingWindow::refresh() {
    const RecordButtonStates buttons = m_state.buttons();
    m_add->setEnabled(buttons.add);
    m_delete->setEnabled(buttons.remove);
    m_edit->setEnabled(buttons.edit);
    m_save->setEnabled(buttons.save);
    m_cancel->setEnabled(buttons.cancel);
    m_select->setEnabled(m_state.canSelect());
    m_count->setText(QString::number(m_state.count()));
}

void EdgingWindow::runAction(RecordAction action) {
    // A delete made with Ctrl held skips the question.
    const Confirm confirm =
        action == RecordAction::Delete && QApplication::keyboardModifiers().testFlag(Qt::ControlModifier)
            ? Confirm::Skip
            : Confirm::Ask;
    const bool done = m_session.NavigateAction(int(Dataset::Edgings), int(action), confirm);
    // A new edging starts with its code typed.
    if (done && action == RecordAction::Insert) {
        m_grid->setFocus();
        // Editing starts on the Code cell of the edgings model's current row after the insert.
        m_grid->edit(m_session.edgings().index(m_session.edgings().currentRow(), E::Code));
    }
}

void EdgingWindow::selectEdging() {
    // When select() gives no value, the window stays open and m_chosen keeps its earlier value.
    if (const std::optional<QString> code = m_state.select()) {
        m_chosen = code;
        accept();
    }
}

void EdgingWindow::reject() {
    // When finish() returns false, the window stays open.
    if (!m_state.finish()) return;
    QDialog::reject();
}

void EdgingWindow::keyPressEvent(QKeyEvent* event) {
    // Esc drops a pending edit first, and only closes the window when there is none.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_state.escape()) {
        event->accept();
        return;
    }
    // A plain Esc that escape() did not take reaches QDialog, which rejects on Esc and so runs the
    // overridden reject.
    QDialog::keyPressEvent(event);
}

// The modal window lives on the stack. If load fails, it is never shown; otherwise chosenCode
// holds a code only when Select closed it.
std::optional<QString> EdgingWindow::chooseEdging(Session& session, const QString& code, QWidget* parent) {
    EdgingWindow window(session, Mode::Choose, parent);
    if (!window.load(code)) return std::nullopt;
    window.exec();
    return window.chosenCode();
}

EdgingDelegate::EdgingDelegate(GridView* grid) : GridDelegate(grid) {}

void EdgingDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    // The base style is set first, then the colour cell's number is removed so that paint can draw
    // the swatch alone.
    GridDelegate::initStyleOption(option, index);
    // The colour shows as its swatch, not as a number.
    if (index.column() == E::Color) option->text.clear();
}

void EdgingDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    // The base paints the cell's background and selection first, and the swatch is drawn over
    // them.
    GridDelegate::paint(painter, option, index);
    if (index.column() != E::Color) return;
    // A null raw value counts as -1, and any negative stored value draws no swatch.
    const int stored =
        index.data(RecordModel::RawRole).isNull() ? -1 : ReadInteger(index.data(RecordModel::RawRole));
    if (stored < 0) return;
    // Inset by 3 pixels at the top left and 4 at the bottom right, e.g. a 60×20 cell gives a 53×13
    // swatch; cells too small for that give an invalid rect and are skipped.
    const QRect swatch = option.rect.adjusted(3, 3, -4, -4);
    if (!swatch.isValid()) return;
    // save and restore keep the grey pen from reaching later painting.
    painter->save();
    painter->fillRect(swatch, QColor::fromRgb(RgbOfStoredColour(stored)));
    painter->setPen(QColor(96, 96, 96));
    // Shrinking by one pixel keeps the one-pixel border inside the filled swatch.
    painter->drawRect(swatch.adjusted(0, 0, -1, -1));
    painter->restore();
}

QWidget* EdgingDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    // Color gets no editor, so no edit trigger opens anything there.
    if (index.column() == E::Color) return nullptr;
    // Symbol is edited with a combo of the model's symbol names; the combo stays empty when the
    // model is not an EdgingModel.
    if (index.column() != E::Symbol) return GridDelegate::createEditor(parent, option, index);
    const auto* model = qobject_cast<const EdgingModel*>(index.model());
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("SymbolCombo"));
    if (model) combo->addItems(model->symbolNames());
    KeepUntranslated(combo);
    return combo;
}

void EdgingDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && index.column() == E::Symbol) {
        // A symbol not in the list gives findText -1, which max turns into 0, the first name.
        combo->setCurrentIndex(std::max(0, int(combo->findText(index.data(Qt::EditRole).toString()))));
        return;
    }
    GridDelegate::setEditorData(editor, index);
}

void EdgingDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
    // A cell left as it was does not put its row into edit mode.
    const QByteArray property = editor->metaObject()->userProperty().name();
    // Editors without a user property always go on to the base class.
    if (!property.isEmpty() &&
        editor->property(property.constData()).toString() == index.data(Qt::EditRole).toString())
        return;
    GridDelegate::setModelData(editor, model, index);
}
