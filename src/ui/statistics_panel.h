#pragma once
// The status labels of the main window: the statistics of the material shown and of the whole batch, one
// row each under the figures' titles, and the counts of the job's parts.

#include <QWidget>

#include <array>

class MainCommands;
class OptimizeCommands;
class QLabel;
class Session;
struct StatisticTexts;

class StatisticsPanel : public QWidget {
    Q_OBJECT
public:
    StatisticsPanel(MainCommands& commands, QWidget* parent = nullptr);

    // Waste, sheets, parts, time, used area, parts area, cost, waste cost.
    using Labels = std::array<QLabel*, 8>;
    const Labels& currentLabels() const { return m_current; }
    const Labels& batchLabels() const { return m_batch; }
    QLabel* batchHeading() const { return m_heading; }
    QLabel* partsCountLabel() const { return m_partsCount; }
    QLabel* partsSkippedLabel() const { return m_partsSkipped; }

    // Shows the figures as the optimizer and the session hold them now.
    void refresh();

private:
    QLabel* addRow(class QGridLayout* grid, int row, const QString& heading, Labels& labels);
    static void show(const Labels& labels, const StatisticTexts& texts);
    void refreshCounts();

    MainCommands& m_commands;
    OptimizeCommands& m_optimizer;
    Session& m_session;
    Labels m_current{};
    Labels m_batch{};
    QLabel* m_heading = nullptr;
    QLabel* m_partsCount = nullptr;
    QLabel* m_partsSkipped = nullptr;
    QLabel* m_partsFiltered = nullptr;
    QLabel* m_partsSelected = nullptr;
};
