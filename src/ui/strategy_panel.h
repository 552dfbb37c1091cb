#pragma once
// The optimizer controls of the main window: the strategy panel ("Level 1", "Level 2", "Sort Parts",
// "Level 3"), which takes input only under the "Manual" strategy, and the sliding-window box with its
// button. They show OptimizeCommands' controls; a change by the user optimizes the current material.

#include <QWidget>

class FilterCombo;
class OptimizeCommands;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class StrategyPanel : public QWidget {
    Q_OBJECT
public:
    explicit StrategyPanel(OptimizeCommands& optimizer, QWidget* parent = nullptr);

    // The strategy of the material shown, in a word; empty while none is shown.
    QLabel* strategyLabel() const { return m_strategyLabel; }
    // The four controls that only "Manual" enables.
    QWidget* levels() const { return m_levels; }
    QComboBox* fitRule() const { return m_fit; }
    QComboBox* splitRule() const { return m_split; }
    QComboBox* sortParts() const { return m_sort; }
    QCheckBox* merge() const { return m_merge; }
    FilterCombo* windowBox() const { return m_window; }
    QPushButton* windowButton() const { return m_windowButton; }

    // Shows the controls' values and enables them for the current strategy and run state.
    void refresh();

private:
    // The user changed one of the four: the controls take it and the current material is optimized.
    void levelsChanged();
    void optimizeWithWindow();

    OptimizeCommands& m_optimizer;
    QLabel* m_strategyLabel;
    QWidget* m_levels;
    QComboBox* m_fit;
    QComboBox* m_split;
    QComboBox* m_sort;
    QCheckBox* m_merge;
    FilterCombo* m_window;
    QPushButton* m_windowButton;
};
