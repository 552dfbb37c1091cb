// The optimizer controls of the main window.
#include "ui/strategy_panel.h"

#include "ui/filter_combo.h"
#include "ui/translate_forms.h"

#include "optimizer/pack_rules.h"
#include "session/optimize_commands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <tuple>

namespace {

// Adds the names in array order, so an item's index is its position in the array; that index is
// what StoredRule and RuleFromStored convert. The hint serves as both status tip and tool tip.
template <std::size_t N>
QComboBox* RuleBox(const char* const (&names)[N], const QString& hint, QWidget* parent) {
    auto* box = new QComboBox(parent);
    for (const char* name : names)
        box->addItem(QLatin1String(name));
    box->setStatusTip(hint);
    box->setToolTip(hint);
    return box;
}

// Skips the call when the box is already at that index; otherwise it blocks signals, so showing a
// stored value does not feed back into its listeners.
void ShowIndex(QComboBox* box, int index) {
    if (box->currentIndex() == index) return;
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(index);
}

} // namespace

// Builds the strategy row, the rule form and the sliding-window row, then connects the user's
// edits to the controls and the optimizer's signals to refresh. It ends with refresh, so the
// widgets start with the stored controls and the right enabled state.
StrategyPanel::StrategyPanel(OptimizeCommands& optimizer, QWidget* parent)
    : QWidget(parent), m_optimizer(optimizer) {
    m_strategyLabel = new QLabel(this);
    m_strategyLabel->setObjectName(QStringLiteral("StrategyLabel"));
    QFont bold = m_strategyLabel->font();
    bold.setBold(true);
    m_strategyLabel->setFont(bold);
    m_strategyLabel->setStatusTip(tr("The strategy of the material shown"));
    m_levels = new QWidget(this);
    m_levels->setObjectName(QStringLiteral("strategyPanel"));
    m_fit = RuleBox(kFitRuleNames, tr("Level 1: which free piece of the sheet a part goes into"), m_levels);
    m_fit->setObjectName(QStringLiteral("cbLevel1"));
    m_split = RuleBox(kSplitRuleNames, tr("Level 2: which way the rest of a piece is cut"), m_levels);
    m_split->setObjectName(QStringLiteral("cbLevel2"));
    m_sort = RuleBox(kPartSortNames, tr("Sort Parts: the size parts are placed by, largest first"), m_levels);
    m_sort->setObjectName(QStringLiteral("cbSortParts"));
    m_merge = new QCheckBox(tr("Level 3"), m_levels);
    m_merge->setObjectName(QStringLiteral("cbLevel3"));
    m_merge->setStatusTip(tr("Level 3: merge the free pieces after each placement"));
    m_merge->setToolTip(m_merge->statusTip());
    auto* form = new QFormLayout(m_levels);
    form->setContentsMargins(0, 0, 0, 0);
    // Each rule box gets a named caption label whose buddy is the box, so the label's shortcut
    // moves focus to it.
    const std::tuple<QString, const char*, QComboBox*> rows[] = {
        {tr("Level 1"), "Level1Label", m_fit},
        {tr("Level 2"), "Level2Label", m_split},
        {tr("Sort Parts"), "SortPartsLabel", m_sort}};
    for (const auto& [caption, name, box] : rows) {
        auto* label = new QLabel(caption, m_levels);
        label->setObjectName(QLatin1String(name));
        label->setBuddy(box);
        form->addRow(label, box);
    }
    // The Level 3 check box has no caption in the label column; its own text serves instead.
    form->addRow(QString(), m_merge);

    // Editable with NoInsert, so typed text never becomes a list item; it starts at "0" until
    // refresh shows the stored windowText.
    m_window = new FilterCombo(this);
    m_window->setObjectName(QStringLiteral("EditSlidingWindow"));
    m_window->setEditable(true);
    m_window->setInsertPolicy(QComboBox::NoInsert);
    m_window->setEditText(QStringLiteral("0"));
    m_window->setStatusTip(tr("Press Enter Key to optimize."));
    m_window->setToolTip(m_window->statusTip());
    m_windowButton = new QPushButton(tr("Sliding Window"), this);
    m_windowButton->setObjectName(QStringLiteral("Button1"));
    m_windowButton->setStatusTip(tr("Optimize the current material with the sliding window"));
    auto* windowRow = new QHBoxLayout;
    windowRow->addWidget(m_window, 1);
    windowRow->addWidget(m_windowButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* strategyRow = new QHBoxLayout;
    auto* strategyCaption = new QLabel(tr("Strategy:"), this);
    strategyCaption->setObjectName(QStringLiteral("StrategyCaption"));
    strategyRow->addWidget(strategyCaption);
    strategyRow->addWidget(m_strategyLabel, 1);
    layout->addLayout(strategyRow);
    layout->addWidget(m_levels);
    layout->addLayout(windowRow);

    // activated and clicked come from the user and not from setCurrentIndex or setChecked, so
    // refresh writing values never starts an optimization.
    connect(m_fit, &QComboBox::activated, this, &StrategyPanel::levelsChanged);
    connect(m_split, &QComboBox::activated, this, &StrategyPanel::levelsChanged);
    connect(m_sort, &QComboBox::activated, this, &StrategyPanel::levelsChanged);
    connect(m_merge, &QCheckBox::clicked, this, &StrategyPanel::levelsChanged);
    // Enter in the box and the button both run optimizeWithWindow.
    connect(m_window->lineEdit(), &QLineEdit::returnPressed, this, &StrategyPanel::optimizeWithWindow);
    connect(m_windowButton, &QPushButton::clicked, this, &StrategyPanel::optimizeWithWindow);
    // Every keystroke stores the text in the controls without optimizing; setEditText does not
    // emit textEdited, and refresh skips it while the text already matches, so no loop forms.
    connect(m_window->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        OptimizerControls controls = m_optimizer.controls();
        controls.windowText = text;
        m_optimizer.setControls(controls);
    });
    // Any change to the controls, the run state, the result or the statistics makes refresh read
    // everything again.
    connect(&m_optimizer, &OptimizeCommands::controlsChanged, this, &StrategyPanel::refresh);
    connect(&m_optimizer, &OptimizeCommands::runningChanged, this, &StrategyPanel::refresh);
    connect(&m_optimizer, &OptimizeCommands::resultChanged, this, &StrategyPanel::refresh);
    connect(&m_optimizer, &OptimizeCommands::statisticsChanged, this, &StrategyPanel::refresh);
    refresh();
}

void StrategyPanel::refresh() {
    const OptimizerControls& c = m_optimizer.controls();
    // Each control is written only when it differs from the stored value, and with its signals
    // blocked.
    ShowIndex(m_fit, StoredRule(c.fitRule));
    ShowIndex(m_split, StoredRule(c.splitRule));
    ShowIndex(m_sort, StoredRule(c.sortBy));
    if (m_merge->isChecked() != c.merge) {
        const QSignalBlocker blocker(m_merge);
        m_merge->setChecked(c.merge);
    }
    if (m_window->currentText() != c.windowText) m_window->setEditText(c.windowText);
    const TMaterial* shown = m_optimizer.current();
    // Empty when no material is shown or the shown material has no strategy.
    m_strategyLabel->setText(shown && shown->strategy ? UiText(StrategyLabel(*shown->strategy)) : QString());
    // While a run is going, every control is disabled; the four rule controls also need
    // strategyPanelEnabled.
    const bool idle = !m_optimizer.running();
    m_levels->setEnabled(idle && m_optimizer.strategyPanelEnabled());
    m_window->setEnabled(idle);
    m_windowButton->setEnabled(idle);
}

// Reads all four controls, not just the one that changed; an index that RuleFromStored cannot map,
// such as -1, keeps the previous rule. The controls are stored before Optimize, so the run uses
// them.
void StrategyPanel::levelsChanged() {
    OptimizerControls controls = m_optimizer.controls();
    controls.fitRule = RuleFromStored<FitRule>(m_fit->currentIndex()).value_or(controls.fitRule);
    controls.splitRule = RuleFromStored<SplitRule>(m_split->currentIndex()).value_or(controls.splitRule);
    controls.sortBy = RuleFromStored<PartSort>(m_sort->currentIndex()).value_or(controls.sortBy);
    controls.merge = m_merge->isChecked();
    m_optimizer.setControls(controls);
    m_optimizer.Optimize();
}

// Takes whatever the box shows at this moment, stores it in the controls and then optimizes the
// current material.
void StrategyPanel::optimizeWithWindow() {
    OptimizerControls controls = m_optimizer.controls();
    controls.windowText = m_window->currentText();
    m_optimizer.setControls(controls);
    m_optimizer.Optimize();
}
