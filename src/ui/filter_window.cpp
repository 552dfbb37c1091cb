// The filter window and the Clear dialog.
#include "ui/filter_window.h"
#include "ui/translate_forms.h"

#include "session/filter_window_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Rows of the part-type boxes; they fill column by column.
constexpr int kTypeRows = 13;

QString Text(const char* english) {
    return UiText(english);
}

// A widget whose texts are data, never translated.
void KeepUntranslated(QWidget* widget) {
    // The "tag" property set to -1 is the mark this window uses for such widgets.
    widget->setProperty("tag", -1);
}

void SetHint(QWidget* widget, const char* hint) {
    widget->setToolTip(Text(hint));
    // The status tip copies the translated tooltip, so the hint shows in the status bar and on
    // hover alike.
    widget->setStatusTip(widget->toolTip());
}

QLineEdit* ListEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    SetHint(edit, filter_window_text::kListHint);
    // The placeholder repeats the hint, so an empty list box shows what to type in it.
    edit->setPlaceholderText(edit->toolTip());
    KeepUntranslated(edit);
    return edit;
}

} // namespace

// Builds the sections top to bottom, then connects each control to the state; refresh fills the
// controls from the state, and TranslateWindow runs last, over every widget already built.
FilterWindow::FilterWindow(FilterWindowState& state, QWidget* parent) : QDialog(parent), m_state(state) {
    using namespace filter_window_text;
    setObjectName(QStringLiteral("FilterFrm"));
    setWindowTitle(Text(kCaption));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    // 1) Cabinets.
    auto* cabinets = new QGroupBox(Text(kCabinetSection), this);
    cabinets->setObjectName(QStringLiteral("CabinetGroup"));
    auto* cabinetGrid = new QGridLayout(cabinets);
    auto* cabinetLabel = new QLabel(Text(kCabinetLabel), cabinets);
    cabinetLabel->setObjectName(QStringLiteral("CabinetLabel"));
    m_cabinets = ListEdit("EditCabinetNumbers", cabinets);
    cabinetLabel->setBuddy(m_cabinets);
    m_currentMaterial = new QCheckBox(Text(kCurrentMaterial), cabinets);
    m_currentMaterial->setObjectName(QStringLiteral("cbCurrentMaterial"));
    SetHint(m_currentMaterial, kCurrentMaterialHint);
    m_includeTypes = new QCheckBox(Text(kIncludeTypes), cabinets);
    m_includeTypes->setObjectName(QStringLiteral("cbFilterParts"));
    SetHint(m_includeTypes, kIncludeTypesHint);
    // The Apply button is kept in a local so it can be connected below; the other buttons are
    // found again by object name.
    QPushButton* applyCabinets = button("ApplyBtn", kApplyCabinets, kApplyHint);
    cabinetGrid->addWidget(cabinetLabel, 0, 0);
    cabinetGrid->addWidget(m_cabinets, 0, 1, 1, 2);
    cabinetGrid->addWidget(m_currentMaterial, 1, 0);
    cabinetGrid->addWidget(m_includeTypes, 1, 1);
    cabinetGrid->addWidget(applyCabinets, 1, 2);
    cabinetGrid->setColumnStretch(1, 1);
    layout->addWidget(cabinets);

    // 2) Part numbers.
    auto* parts = new QGroupBox(Text(kPartsSection), this);
    parts->setObjectName(QStringLiteral("PartsGroup"));
    auto* partsRow = new QHBoxLayout(parts);
    auto* partsLabel = new QLabel(Text(kPartsLabel), parts);
    partsLabel->setObjectName(QStringLiteral("PartsLabel"));
    m_parts = ListEdit("EditParts", parts);
    partsLabel->setBuddy(m_parts);
    partsRow->addWidget(partsLabel);
    partsRow->addWidget(m_parts, 1);
    partsRow->addWidget(button("ApplyPartsBtn", kApplyParts, kApplyHint));
    layout->addWidget(parts);

    // 3) Part types.
    auto* types = new QGroupBox(Text(kTypesSection), this);
    types->setObjectName(QStringLiteral("TypesGroup"));
    auto* typesLayout = new QVBoxLayout(types);
    auto* boxes = new QGridLayout;
    boxes->setVerticalSpacing(2);
    // Boxes fill column by column: with 13 rows, type 15 lands in row 2 of column 1 (15 % 13 = 2,
    // 15 / 13 = 1).
    for (int type = 0; type < kFilterTypeCount; ++type) {
        auto* box = new QCheckBox(Text(kTypeNames[type]), types);
        box->setObjectName(QStringLiteral("cbType%1").arg(type));
        box->setProperty("partType", type);
        boxes->addWidget(box, type % kTypeRows, type / kTypeRows);
        connect(box, &QCheckBox::toggled, this, [this, type](bool on) {
            // While refresh sets the boxes from the state, their toggled signals must not write
            // back into the state mid-refresh.
            if (!m_refreshing) m_state.setTypeChecked(type, on);
        });
        m_typeBoxes.push_back(box);
    }
    typesLayout->addLayout(boxes);
    auto* typeCommands = new QHBoxLayout;
    typeCommands->addWidget(button("ApplyPartsByTypeBtn", kApplyTypes, kApplyTypesHint));
    typeCommands->addWidget(button("TogglePartsBtn", kToggleTypes, kToggleHint));
    typeCommands->addStretch(1);
    typesLayout->addLayout(typeCommands);
    auto* saved = new QHBoxLayout;
    m_selections = new QComboBox(types);
    m_selections->setObjectName(QStringLiteral("cbFilter"));
    SetHint(m_selections, kSelectionsHint);
    // The names are the user's.
    KeepUntranslated(m_selections);
    m_selections->setMinimumContentsLength(16);
    saved->addWidget(m_selections, 1);
    saved->addWidget(button("AddFilterBtn", kAddSelection, kAddHint));
    m_delete = button("DeleteFilterBtn", kDeleteSelection, kDeleteHint);
    saved->addWidget(m_delete);
    m_update = button("UpdateFilterBtn", kUpdateSelection, kUpdateHint);
    saved->addWidget(m_update);
    saved->addWidget(button("CkearBtn", kUncheckTypes, kUncheckHint));
    typesLayout->addLayout(saved);
    layout->addWidget(types);

    // The list the last filter kept.
    auto* listRow = new QHBoxLayout;
    auto* listCaption = new QLabel(Text(kAppliedList), this);
    listCaption->setObjectName(QStringLiteral("ListCaption"));
    m_list = new QLabel(this);
    m_list->setObjectName(QStringLiteral("ListLabel"));
    KeepUntranslated(m_list);
    // A minimum width of 1 lets the label shrink below its text; showList then cuts the text to
    // the width it gets.
    m_list->setMinimumWidth(1);
    m_list->setToolTip(Text(kAppliedListHint));
    listRow->addWidget(listCaption);
    listRow->addWidget(m_list, 1);
    layout->addLayout(listRow);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(button("ClearBtn", kClearFilter, kClearFilterHint));
    bottom->addWidget(button("SelectedBtn", kFilterSelected, kFilterSelectedHint));
    bottom->addStretch(1);
    QPushButton* close = button("CloseBtn", kClose, nullptr);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    // The state follows every control.
    connect(m_cabinets, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_state.cabinetText = text; });
    connect(m_parts, &QLineEdit::textEdited, this, [this](const QString& text) { m_state.partsText = text; });
    connect(m_currentMaterial, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing) m_state.currentMaterialOnly = on;
    });
    connect(m_includeTypes, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing) m_state.includeTypes = on;
    });
    // Enter in a list applies it and closes the window.
    connect(m_cabinets, &QLineEdit::returnPressed, this,
            [this] { run(&FilterWindowState::applyCabinets, true); });
    connect(m_parts, &QLineEdit::returnPressed, this, [this] { run(&FilterWindowState::applyParts, true); });
    connect(applyCabinets, &QPushButton::clicked, this, [this] { run(&FilterWindowState::applyCabinets); });
    // findChild looks the buttons up by the object names given in button(), so each name must stay
    // unique within the window.
    connect(findChild<QPushButton*>(QStringLiteral("ApplyPartsBtn")), &QPushButton::clicked, this,
            [this] { run(&FilterWindowState::applyParts); });
    connect(findChild<QPushButton*>(QStringLiteral("ApplyPartsByTypeBtn")), &QPushButton::clicked, this,
            [this] { run(&FilterWindowState::applyTypes); });
    connect(findChild<QPushButton*>(QStringLiteral("TogglePartsBtn")), &QPushButton::clicked, this,
            [this] { m_state.toggleTypes(); });
    connect(findChild<QPushButton*>(QStringLiteral("CkearBtn")), &QPushButton::clicked, this,
            [this] { m_state.uncheckTypes(); });
    connect(findChild<QPushButton*>(QStringLiteral("AddFilterBtn")), &QPushButton::clicked, this,
            [this] { m_state.addSelection(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { m_state.deleteSelection(); });
    connect(m_update, &QPushButton::clicked, this, [this] { m_state.updateSelection(); });
    // activated fires only on the user's choice, not when refresh sets the current index.
    connect(m_selections, &QComboBox::activated, this, [this](int index) { m_state.chooseSelection(index); });
    connect(findChild<QPushButton*>(QStringLiteral("ClearBtn")), &QPushButton::clicked, this,
            [this] { run(&FilterWindowState::clearFilter); });
    connect(findChild<QPushButton*>(QStringLiteral("SelectedBtn")), &QPushButton::clicked, this,
            [this] { run(&FilterWindowState::filterSelected); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Every state change redraws the whole window through refresh.
    connect(&m_state, &FilterWindowState::changed, this, &FilterWindow::refresh);

    refresh();
    TranslateWindow(this);
}

QPushButton* FilterWindow::button(const char* name, const char* caption, const char* hint) {
    auto* b = new QPushButton(Text(caption), this);
    b->setObjectName(QLatin1String(name));
    if (hint) SetHint(b, hint);
    // Enter belongs to the list boxes; no button takes it.
    b->setAutoDefault(false);
    return b;
}

// Refreshes even when opening failed, so the window shows whatever the state then holds; the
// result only reports whether the saved selections were read.
bool FilterWindow::load() {
    const bool read = m_state.open();
    refresh();
    return read;
}

// The command is a pointer to a member of the state. Enter in a list box passes closeAfter, so
// applyCabinets that returns true closes the dialog as accepted; the Apply buttons leave it open
// whatever the result.
void FilterWindow::run(bool (FilterWindowState::*command)(), bool closeAfter) {
    // The texts as typed, also when a list box still has the focus.
    m_state.cabinetText = m_cabinets->text();
    m_state.partsText = m_parts->text();
    if ((m_state.*command)() && closeAfter) accept();
}

void FilterWindow::refresh() {
    m_refreshing = true;
    // setText only when the text differs, since setText moves the cursor to the end and would
    // disturb a box being typed in.
    if (m_cabinets->text() != m_state.cabinetText) m_cabinets->setText(m_state.cabinetText);
    if (m_parts->text() != m_state.partsText) m_parts->setText(m_state.partsText);
    m_currentMaterial->setEnabled(m_state.hasMaterial());
    m_currentMaterial->setChecked(m_state.currentMaterialOnly);
    m_includeTypes->setChecked(m_state.includeTypes);
    for (int type = 0; type < kFilterTypeCount; ++type)
        m_typeBoxes[std::size_t(type)]->setChecked(m_state.typeChecked(type));
    {
        // Clearing, refilling and setting the current index emit no signals while the blocker
        // lives.
        const QSignalBlocker blocker(m_selections);
        QStringList names;
        for (const FilterSelection& selection : m_state.selections())
            names << selection.name;
        QStringList shown;
        for (int i = 0; i < m_selections->count(); ++i)
            shown << m_selections->itemText(i);
        // The items are rebuilt only when the names changed, so an unchanged list keeps its items
        // untouched.
        if (names != shown) {
            m_selections->clear();
            m_selections->addItems(names);
        }
        // A current selection of -1 leaves no item current, which also disables Delete and Update
        // below.
        m_selections->setCurrentIndex(m_state.currentSelection());
    }
    const bool chosen = m_state.currentSelection() >= 0;
    m_delete->setEnabled(chosen);
    m_update->setEnabled(chosen);
    showList();
    m_refreshing = false;
}

void FilterWindow::showList() {
    // A list may name many thousand numbers: the label shows what fits.
    m_list->setText(m_list->fontMetrics().elidedText(m_state.appliedList(), Qt::ElideRight,
                                                     std::max(1, m_list->width())));
}

void FilterWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A resize changes the label's width, so the list is cut again to the new width.
    showList();
}

ClearDialog::ClearDialog(bool clearFilter, bool clearSelection, QWidget* parent) : QDialog(parent) {
    using namespace clear_dialog_text;
    setObjectName(QStringLiteral("ClearFrm"));
    setWindowTitle(Text(kCaption));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(Text(kGroup), this);
    group->setObjectName(QStringLiteral("ClearGroup"));
    auto* boxes = new QVBoxLayout(group);
    m_filter = new QCheckBox(Text(kClearFilter), group);
    m_filter->setObjectName(QStringLiteral("cbFilter"));
    SetHint(m_filter, kClearFilterHint);
    m_filter->setChecked(clearFilter);
    m_selection = new QCheckBox(Text(kClearSelection), group);
    m_selection->setObjectName(QStringLiteral("cbSelect"));
    SetHint(m_selection, kClearSelectionHint);
    m_selection->setChecked(clearSelection);
    boxes->addWidget(m_filter);
    boxes->addWidget(m_selection);
    layout->addWidget(group);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_clear = new QPushButton(Text(kClearFlags), this);
    m_clear->setObjectName(QStringLiteral("ClearFlagsBtn"));
    // Clear is the default button, so Enter accepts; Cancel is kept from becoming the default when
    // it has the focus.
    m_clear->setDefault(true);
    auto* cancel = new QPushButton(Text(kCancel), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    cancel->setAutoDefault(false);
    buttons->addWidget(m_clear);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_clear, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // With neither box checked there is nothing to clear.
    const auto enable = [this] { m_clear->setEnabled(m_filter->isChecked() || m_selection->isChecked()); };
    connect(m_filter, &QCheckBox::toggled, this, enable);
    connect(m_selection, &QCheckBox::toggled, this, enable);
    // Run once so the button starts right: with both boxes passed in false, Clear starts disabled.
    enable();
    TranslateWindow(this);
}

// Read after the dialog closes; the box states hold whichever button ended it.
bool ClearDialog::clearFilter() const {
    return m_filter->isChecked();
}

bool ClearDialog::clearSelection() const {
    return m_selection->isChecked();
}
