// The Importing dialog: its controls built from the slot table, filled from the state, changes forwarded.
#include "ui/import_dialog.h"
#include "ui/translate_forms.h"

#include "import/import_dialog_state.h"
#include "session/app_startup.h"
#include "session/main_commands.h"
#include "session/session.h"

#include <QAbstractItemView>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

namespace text = import_window_text;

// Captions are built in English as Latin-1; the TranslateWindow call at the end of the constructor
// renders every widget not marked by KeepUntranslated.
QString Text(const char* english) {
    return QString::fromLatin1(english);
}

// Texts that come from the file or the user are never translated.
void KeepUntranslated(QWidget* widget) {
    widget->setProperty("tag", -1);
}

// The slots stand in two columns side by side, so that all of them fit a screen of usual size.
constexpr int kSlotsPerColumn = (kImportSlotCount + 1) / 2;
// The grid columns of one side: caption, column box, default box, example; then a gap.
constexpr int kGridColumnsPerSide = 5;
// Characters the column and default boxes are wide.
constexpr int kColumnBoxCharacters = 16;
// Widths are given in characters and turned into pixels by multiplying by the font's average
// character width in createSlotRows.
constexpr int kDefaultBoxCharacters = 12;
constexpr int kExampleCharacters = 14;
// The dialog is never made smaller than the main window's least size to fit a small screen.
constexpr QSize kLeastSize{957, 500};

// A label that shows as much of its text as fits, the whole of it in its tool tip.
class ExampleLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Unchanged text returns early. showState calls this for every slot on each state change, so
    // this skips resetting the tool tip and eliding again.
    void setFullText(const QString& full) {
        if (full == m_full) return;
        m_full = full;
        setToolTip(full);
        fit();
    }
    QString fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        fit();
    }

private:
    // The text is elided to the label's current width, which is clamped at 0. Because resizeEvent
    // calls this, the shown part follows the column as the dialog is resized.
    void fit() { setText(fontMetrics().elidedText(m_full, Qt::ElideRight, std::max(0, width()))); }
    QString m_full;
};

// Collects the texts of a combo box so showState can compare them with a list from the state and
// refill the box only when they differ.
QStringList ItemsOf(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

// showState needs the controls, rows and actions made by the three builders, so it runs after
// them. placeOnScreen runs after showState so the size hints include the filled combo boxes and
// examples.
ImportDialog::ImportDialog(ImportDialogState& state, QWidget* parent) : QDialog(parent), m_state(state) {
    setObjectName(QStringLiteral("ImportFrm"));
    setWindowTitle(m_state.caption());
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->addWidget(createCommands());
    layout->addWidget(createSettings());
    layout->addWidget(createSlotRows(), 1);
    connect(&m_state, &ImportDialogState::stateChanged, this, &ImportDialog::showState);
    showState();
    placeOnScreen();
    // Shown in the program's language.
    TranslateWindow(this);
}

QWidget* ImportDialog::createCommands() {
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(16, 16));
    QStyle* s = style();
    struct Command {
        const char* name;
        const char* caption;
        const char* hint;
        QStyle::StandardPixmap icon;
    };
    const Command commands[] = {
        {"AddBtn", text::kAdd, text::kAddHint, QStyle::SP_FileDialogNewFolder},
        {"SaveBtn", text::kSave, text::kSaveHint, QStyle::SP_DialogSaveButton},
        {"DeleteBtn", text::kDelete, text::kDeleteHint, QStyle::SP_TrashIcon},
        {"UndoBtn", text::kUndo, text::kUndoHint, QStyle::SP_ArrowBack},
        {"MatchBtn", text::kMatch, text::kMatchHint, QStyle::SP_FileDialogContentsView},
        {"ImportBtn", text::kImport, text::kImportHint, QStyle::SP_DialogOkButton},
        {"CancelBtn", text::kCancel, text::kCancelHint, QStyle::SP_DialogCancelButton},
    };
    // Each action is looked up later by its object name through command(), so the connections are
    // made only after this loop has filled m_commands.
    for (const Command& c : commands) {
        const QString name = QLatin1String(c.name);
        // A separator goes before Match and before Import, which splits the bar into three groups.
        if (name == QLatin1String("MatchBtn") || name == QLatin1String("ImportBtn")) bar->addSeparator();
        QAction* action = bar->addAction(s->standardIcon(c.icon), Text(c.caption));
        action->setObjectName(name);
        action->setToolTip(Text(c.hint));
        action->setStatusTip(Text(c.hint));
        // The tool button gets the same object name as its action, so either can be found by that
        // name.
        bar->widgetForAction(action)->setObjectName(name);
        m_commands << action;
    }
    connect(command(QStringLiteral("AddBtn")), &QAction::triggered, this, [this] { m_state.add(); });
    connect(command(QStringLiteral("SaveBtn")), &QAction::triggered, this, [this] { m_state.save(); });
    connect(command(QStringLiteral("DeleteBtn")), &QAction::triggered, this, [this] { m_state.remove(); });
    connect(command(QStringLiteral("UndoBtn")), &QAction::triggered, this, [this] { m_state.undo(); });
    connect(command(QStringLiteral("MatchBtn")), &QAction::triggered, this, [this] { m_state.match(); });
    // The selected configuration name is stored before accept() so ShowImportDialog can read it
    // once exec returns. When import is not enabled, the trigger does nothing.
    connect(command(QStringLiteral("ImportBtn")), &QAction::triggered, this, [this] {
        if (!m_state.importEnabled()) return;
        m_chosen = m_state.selectedName();
        accept();
    });
    // Cancel goes through the reject override, so the state is cancelled exactly as when Escape
    // closes the dialog.
    connect(command(QStringLiteral("CancelBtn")), &QAction::triggered, this, &ImportDialog::reject);
    return bar;
}

QWidget* ImportDialog::createSettings() {
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* row = new QHBoxLayout;
    auto* configCaption = new QLabel(Text(text::kConfiguration), panel);
    configCaption->setObjectName(QStringLiteral("lbImport"));
    m_configs = new QComboBox(panel);
    m_configs->setObjectName(QStringLiteral("cbImport"));
    KeepUntranslated(m_configs);
    m_configs->setMinimumContentsLength(24);
    m_configs->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    configCaption->setBuddy(m_configs);
    row->addWidget(configCaption);
    row->addWidget(m_configs, 1);
    row->addSpacing(12);

    m_header = new QCheckBox(Text(text::kHeader), panel);
    m_header->setObjectName(QStringLiteral("cbHeader"));
    row->addWidget(m_header);
    row->addSpacing(12);

    auto* units = new QGroupBox(Text(text::kUnits), panel);
    units->setObjectName(QStringLiteral("rgUnits"));
    auto* unitsLayout = new QHBoxLayout(units);
    unitsLayout->setContentsMargins(8, 2, 8, 2);
    m_units = new QButtonGroup(units);
    const char* const unitNames[] = {"rbMillimeters", "rbInches"};
    // Each unit gets a radio button whose group id is its index in import_text::kUnits. unitNames
    // holds two names, so the loop relies on kUnits having at most two entries.
    for (int i = 0; i < int(std::size(import_text::kUnits)); ++i) {
        auto* button = new QRadioButton(Text(import_text::kUnits[i]), units);
        button->setObjectName(QLatin1String(unitNames[i]));
        m_units->addButton(button, i);
        unitsLayout->addWidget(button);
    }
    row->addWidget(units);
    row->addSpacing(12);

    auto* delimiterCaption = new QLabel(Text(text::kDelimiter), panel);
    delimiterCaption->setObjectName(QStringLiteral("lbDelimiter"));
    m_delimiter = new QLineEdit(panel);
    m_delimiter->setObjectName(QStringLiteral("edDelimiter"));
    KeepUntranslated(m_delimiter);
    // The delimiter box is three widths of 'M' plus 12 pixels of padding, enough for a short
    // delimiter.
    m_delimiter->setFixedWidth(m_delimiter->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 3 + 12);
    delimiterCaption->setBuddy(m_delimiter);
    row->addWidget(delimiterCaption);
    row->addWidget(m_delimiter);
    layout->addLayout(row);

    auto* fileCaption = new QLabel(Text(text::kFileStart), panel);
    fileCaption->setObjectName(QStringLiteral("lbFileStart"));
    m_fileStart = new QPlainTextEdit(panel);
    m_fileStart->setObjectName(QStringLiteral("FileStart"));
    KeepUntranslated(m_fileStart);
    m_fileStart->setReadOnly(true);
    m_fileStart->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_fileStart->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_fileStart->setPlainText(m_state.fileStart());
    const QFontMetrics lines(m_fileStart->font());
    // Five lines and the scroll bar under them; the box scrolls to the sixth.
    const int margins = 2 * (m_fileStart->frameWidth() + int(m_fileStart->document()->documentMargin()));
    m_fileStart->setFixedHeight(lines.lineSpacing() * 5 + margins +
                                style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    fileCaption->setBuddy(m_fileStart);
    layout->addWidget(fileCaption);
    layout->addWidget(m_fileStart);

    // activated fires only on a user's choice, and textEdited only on typing. toggled also fires
    // when the code sets the check box, which is why showState blocks signals while it fills the
    // controls.
    connect(m_configs, &QComboBox::activated, this, [this](int index) { m_state.selectConfig(index); });
    connect(m_header, &QCheckBox::toggled, this, [this](bool on) { m_state.setHeader(on); });
    // idToggled fires for the button being unchecked as well as for the one being checked, so only
    // the checked one is forwarded.
    connect(m_units, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) m_state.setUnitsIndex(id);
    });
    connect(m_delimiter, &QLineEdit::textEdited, this, [this](const QString& t) { m_state.setDelimiter(t); });
    return panel;
}

QWidget* ImportDialog::createSlotRows() {
    auto* rows = new QWidget(this);
    rows->setObjectName(QStringLiteral("SlotRows"));
    auto* grid = new QGridLayout(rows);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    const QFontMetrics metrics(font());
    const int characterWidth = metrics.averageCharWidth();

    const char* const headings[] = {text::kFieldHeading, text::kColumnHeading, text::kDefaultHeading,
                                    text::kExampleHeading};
    QFont bold = font();
    bold.setBold(true);
    // Each of the two sides gets its own row of four headings, named Heading0 to Heading7 from
    // left to right.
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 4; ++i) {
            auto* heading = new QLabel(Text(headings[i]), rows);
            heading->setObjectName(QStringLiteral("Heading%1").arg(side * 4 + i));
            heading->setFont(bold);
            grid->addWidget(heading, 0, side * kGridColumnsPerSide + i);
        }
    }

    for (int slot = 0; slot < kImportSlotCount; ++slot) {
        const ImportSlotInfo& info = kImportSlots[std::size_t(slot)];
        // The first kSlotsPerColumn slots fill the left side and the rest fill the right. For
        // example, with 9 slots there are 5 per column, so slot 6 lands in grid row 2 at grid
        // columns 5 to 8; grid column 4 is the gap between the sides.
        const int gridRow = 1 + slot % kSlotsPerColumn;
        const int first = (slot / kSlotsPerColumn) * kGridColumnsPerSide;
        SlotRow& row = m_rows[std::size_t(slot)];

        auto* caption =
            new QLabel(QString::fromLatin1(info.caption.data(), qsizetype(info.caption.size())), rows);
        caption->setObjectName(QStringLiteral("Caption%1").arg(slot));
        row.column = new QComboBox(rows);
        row.column->setObjectName(QStringLiteral("cb%1").arg(slot));
        KeepUntranslated(row.column);
        row.column->setMinimumContentsLength(kColumnBoxCharacters);
        row.column->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        row.column->setMaxVisibleItems(20);
        caption->setBuddy(row.column);
        row.defaults = new QLineEdit(rows);
        row.defaults->setObjectName(QStringLiteral("cbDef%1").arg(slot));
        KeepUntranslated(row.defaults);
        row.defaults->setFixedWidth(characterWidth * kDefaultBoxCharacters);
        auto* example = new ExampleLabel(rows);
        example->setObjectName(QStringLiteral("L%1").arg(slot));
        KeepUntranslated(example);
        example->setMinimumWidth(characterWidth * kExampleCharacters);
        // An ignored horizontal size policy keeps a long example from widening the grid;
        // ExampleLabel elides the text to whatever width it is given instead.
        example->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row.example = example;

        grid->addWidget(caption, gridRow, first);
        grid->addWidget(row.column, gridRow, first + 1);
        grid->addWidget(row.defaults, gridRow, first + 2);
        grid->addWidget(row.example, gridRow, first + 3);

        // currentIndexChanged also fires when the code sets the index, so showState refills these
        // boxes under a signal blocker to keep the state's choices unchanged.
        connect(row.column, &QComboBox::currentIndexChanged, this,
                [this, slot](int index) { m_state.setColumnChoice(slot, index); });
        connect(row.defaults, &QLineEdit::textEdited, this,
                [this, slot](const QString& t) { m_state.setDefaultText(slot, t); });
    }
    for (int side = 0; side < 2; ++side) {
        // A hidden default box leaves its place, so the rows do not move as the choices change.
        grid->setColumnMinimumWidth(side * kGridColumnsPerSide + 2, characterWidth * kDefaultBoxCharacters);
        // The example column takes any spare width, so the captions and boxes stay at their
        // natural sizes.
        grid->setColumnStretch(side * kGridColumnsPerSide + 3, 1);
    }
    // Grid column 4 is the empty gap between the two sides, kept at least 12 pixels wide.
    grid->setColumnMinimumWidth(kGridColumnsPerSide - 1, 12);
    // The stretch row under the last slot row keeps the rows packed at the top when the area is
    // taller than they need.
    grid->setRowStretch(kSlotsPerColumn + 1, 1);

    m_slotArea = new QScrollArea(this);
    m_slotArea->setObjectName(QStringLiteral("SlotArea"));
    m_slotArea->setWidgetResizable(true);
    m_slotArea->setWidget(rows);
    return m_slotArea;
}

void ImportDialog::placeOnScreen() {
    // As large as all the rows need, within the screen; the rows scroll when it is smaller.
    QWidget* rows = m_slotArea->widget();
    // The whole size is the dialog's size hint with the scroll area's hint replaced by everything
    // the rows need plus the area's frame.
    const int frame = 2 * m_slotArea->frameWidth();
    const QSize rowsSize = rows->sizeHint() + QSize(frame, frame);
    const QSize whole = sizeHint() - m_slotArea->sizeHint() + rowsSize;
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    // Without a screen, the room equals the whole size, so nothing is cut. The room can grow past
    // the screen because kLeastSize is a floor.
    QSize room = screen ? screen->availableGeometry().size() * 0.95 : whole;
    room = room.expandedTo(kLeastSize);
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QSize size = whole.boundedTo(room);
    // When the height is cut, a vertical scroll bar will appear, so its width is added, still
    // capped by the room. For example, a whole size of 1100 x 900 in a 1216 x 684 room becomes
    // 1116 x 684 with a 16-pixel bar.
    if (size.height() < whole.height()) size.setWidth(std::min(room.width(), size.width() + scrollBar));
    resize(size);
}

// Searches the actions by name and returns null when none is called that.
QAction* ImportDialog::command(const QString& name) const {
    for (QAction* action : m_commands)
        if (action->objectName() == name) return action;
    return nullptr;
}

QString ImportDialog::exampleText(int slot) const {
    // The cast relies on every row's example being the ExampleLabel made in createSlotRows.
    return static_cast<const ExampleLabel*>(m_rows[std::size_t(slot)].example)->fullText();
}

void ImportDialog::showState() {
    const ImportDialogState& s = m_state;
    {
        const QSignalBlocker block(m_configs);
        // The list is refilled only when the names differ, so an unchanged list is not cleared and
        // rebuilt on every state change.
        if (ItemsOf(m_configs) != s.configNames()) {
            m_configs->clear();
            m_configs->addItems(s.configNames());
        }
        m_configs->setCurrentIndex(s.selectedConfig());
    }
    {
        const QSignalBlocker block(m_header);
        m_header->setChecked(s.header());
    }
    {
        // Units -1 (a configuration not stored) checks neither.
        const QSignalBlocker block(m_units);
        // Exclusivity is lifted while setting the buttons because an exclusive group will not let
        // its checked button be unchecked, which would block the case where neither is checked.
        m_units->setExclusive(false);
        for (QAbstractButton* button : m_units->buttons())
            button->setChecked(m_units->id(button) == s.unitsIndex());
        m_units->setExclusive(true);
    }
    // Setting equal text is skipped because setText moves the cursor to the end. Each keystroke
    // comes back here through stateChanged, so resetting the cursor would disturb typing.
    if (m_delimiter->text() != s.delimiter()) {
        const QSignalBlocker block(m_delimiter);
        m_delimiter->setText(s.delimiter());
    }

    const QStringList items = s.columnItems();
    // The column lists are rebuilt only when the items change. The popup is made as wide as the
    // widest item plus two average characters and a scroll bar, so items in the list are not cut.
    const bool refill = items != m_columnItems;
    m_columnItems = items;
    int popupWidth = 0;
    if (refill) {
        const QFontMetrics metrics(m_rows[0].column->view()->font());
        for (const QString& item : items)
            popupWidth = std::max(popupWidth, metrics.horizontalAdvance(item));
        popupWidth += 2 * metrics.averageCharWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    }
    for (int slot = 0; slot < kImportSlotCount; ++slot) {
        SlotRow& row = m_rows[std::size_t(slot)];
        {
            const QSignalBlocker block(row.column);
            if (refill) {
                row.column->clear();
                row.column->addItems(items);
                row.column->view()->setMinimumWidth(popupWidth);
            }
            // A saved column beyond those of this file shows no choice, and stays as saved.
            const int choice = s.columnChoice(slot);
            // A choice at or past the item count shows as -1, an empty box. With signals blocked,
            // the state keeps the saved choice.
            row.column->setCurrentIndex(choice < row.column->count() ? choice : -1);
        }
        // Same cursor reason as the delimiter: text that already matches is left alone.
        if (row.defaults->text() != s.defaultText(slot)) {
            const QSignalBlocker block(row.defaults);
            row.defaults->setText(s.defaultText(slot));
        }
        // The column's minimum width, set in createSlotRows, keeps the space of a hidden box.
        row.defaults->setVisible(s.defaultVisible(slot));
        static_cast<ExampleLabel*>(row.example)->setFullText(s.exampleText(slot));
    }

    // Every command's enabled state is taken from the state on each refresh, so the buttons always
    // match the current configuration.
    command(QStringLiteral("SaveBtn"))->setEnabled(s.saveEnabled());
    command(QStringLiteral("UndoBtn"))->setEnabled(s.undoEnabled());
    command(QStringLiteral("DeleteBtn"))->setEnabled(s.deleteEnabled());
    command(QStringLiteral("MatchBtn"))->setEnabled(s.matchEnabled());
    command(QStringLiteral("ImportBtn"))->setEnabled(s.importEnabled());
}

// The chosen name is cleared so a cancelled dialog never reports a configuration. QDialog sends
// Escape here too, so every way of cancelling reaches m_state.cancel().
void ImportDialog::reject() {
    m_chosen.clear();
    m_state.cancel();
    QDialog::reject();
}

void ImportDialog::keyPressEvent(QKeyEvent* event) {
    // Return and Enter move the focus to the next control instead of letting QDialog press a
    // default button, so only Import or Cancel closes the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A cancel, or an accept with an empty selected name, gives nullopt.
std::optional<QString> ShowImportDialog(ImportDialogState& state, QWidget* parent) {
    ImportDialog dialog(state, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.chosenConfig().isEmpty()) return std::nullopt;
    return dialog.chosenConfig();
}

ImportDialog* CreateImportDialog(MainCommands& commands, const QString& file, QWidget* parent) {
    AppStartup& app = commands.app();
    // The state lives in a unique_ptr until the dialog exists, so it is freed if anything before
    // that fails.
    auto state = std::make_unique<ImportDialogState>(app.data().db(), app.data().settings(), app.prompter());
    state->setTranslator(app.session().translator());
    // A file that cannot be read still shows the configurations; the message says why the rest is empty.
    if (!state->open(file)) app.prompter().inform(state->errorString());
    auto* dialog = new ImportDialog(*state, parent);
    // Ownership of the state passes to the dialog as its QObject parent, so the state is deleted
    // together with the dialog, which it must outlive because the dialog holds it by reference.
    state.release()->setParent(dialog);
    return dialog;
}
