// The status labels of the main window.
#include "ui/statistics_panel.h"

#include "session/app_startup.h"
#include "session/main_commands.h"
#include "session/optimize_commands.h"
#include "session/session.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <iterator>
#include <tuple>

namespace {

// Index order of each Labels array and of the grid's figure columns; the title, object-name and
// StatisticTexts orders below must all follow it.
enum Figure { kWaste, kSheets, kParts, kTime, kUsedArea, kPartsArea, kCost, kWasteCost };

// Figures can be selected and copied but not edited; addRow passes an empty name, and the
// constructor names those labels afterwards.
QLabel* ValueLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// Lays out a grid whose row 0 holds the titles, row 1 the material shown and row 2 the batch, with
// the row headings in column 0 and figure f in column f + 1, then puts the part counts on a row
// below it. It ends by connecting the signals and filling every label once.
StatisticsPanel::StatisticsPanel(MainCommands& commands, QWidget* parent)
    : QWidget(parent), m_commands(commands), m_optimizer(commands.optimizer()),
      m_session(commands.app().session()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* table = new QFrame(this);
    table->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(table);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    // Parallel arrays of eight in Figure order: each title goes with the object name at the same
    // position.
    const QString titles[] = {tr("Waste"),      tr("Sheets"),     tr("Parts"), tr("Time"),
                              tr("Sheet Area"), tr("Parts Area"), tr("Cost"),  tr("Waste Cost")};
    const char* titleNames[] = {"WasteTitle",     "SheetsTitle",    "PartsTitle", "TimeTitle",
                                "SheetAreaTitle", "PartsAreaTitle", "CostTitle",  "WasteCostTitle"};
    for (int f = 0; f < int(std::size(titles)); ++f) {
        auto* title = new QLabel(titles[f], table);
        title->setObjectName(QLatin1String(titleNames[f]));
        title->setEnabled(false); // drawn grey: a title, not a figure
        grid->addWidget(title, 0, f + 1, Qt::AlignRight);
        // Equal stretch makes the eight figure columns share the width, while the heading column
        // takes only what it needs.
        grid->setColumnStretch(f + 1, 1);
    }
    // addRow fills m_current and m_batch in place; the naming loop below depends on every entry
    // already being set.
    QLabel* current = addRow(grid, 1, tr("Material"), m_current);
    current->setObjectName(QStringLiteral("MaterialTitle"));
    QFont bold = current->font();
    bold.setBold(true);
    current->setFont(bold);
    m_heading = addRow(grid, 2, tr("Batch Summary"), m_batch);
    m_heading->setObjectName(QStringLiteral("BatchSummaryLabel"));
    // The job's note or the heading's words, translated where they are made.
    m_heading->setProperty("tag", -1);
    const char* currentNames[] = {"TotalWasteLabel", "TotalPanelsLabel",   "TotalPartsLabel",
                                  "TimeLabel",       "PanelAreaLabel",     "TotalAreaLabel",
                                  "TotalCostLabel",  "TotalWasteCostLabel"};
    const char* batchNames[] = {"BatchWasteLabel", "BatchPanelsLabel",    "BatchPartsLabel",
                                "BatchTimeLabel",  "BatchPanelAreaLabel", "BatchAreaLabel",
                                "BatchCostLabel",  "BatchWasteCostLabel"};
    // Both name arrays hold eight entries, matching the size of Labels, so the loop covers every
    // figure of both rows.
    for (std::size_t i = 0; i < m_current.size(); ++i) {
        m_current[i]->setObjectName(QLatin1String(currentNames[i]));
        m_batch[i]->setObjectName(QLatin1String(batchNames[i]));
    }
    // Only the waste figure of each row gets a hint, and its tool tip copies the status tip.
    for (Labels* labels : {&m_current, &m_batch}) {
        (*labels)[kWaste]->setStatusTip(tr("Waste does not consider useable off cuts"));
        (*labels)[kWaste]->setToolTip((*labels)[kWaste]->statusTip());
    }
    layout->addWidget(table);

    auto* counts = new QHBoxLayout;
    counts->setContentsMargins(4, 0, 4, 0);
    m_partsCount = ValueLabel(this, QStringLiteral("PartsCountLabel"));
    m_partsSkipped = ValueLabel(this, QStringLiteral("PartsSkippedLabel"));
    m_partsFiltered = ValueLabel(this, QStringLiteral("PartsFilteredLabel"));
    m_partsSelected = ValueLabel(this, QStringLiteral("PartsSelectedLabel"));
    // Each entry is a caption, the caption's object name and the value label it precedes; every
    // pair is followed by a 16 pixel gap, and the stretch afterwards keeps the counts to the left.
    const std::tuple<QString, const char*, QLabel*> items[] = {
        {tr("Parts:"), "PartsCountCaption", m_partsCount},
        {tr("Skipped:"), "PartsSkippedCaption", m_partsSkipped},
        {tr("Filtered:"), "PartsFilteredCaption", m_partsFiltered},
        {tr("Selected:"), "PartsSelectedCaption", m_partsSelected}};
    for (const auto& [caption, captionName, label] : items) {
        auto* captionLabel = new QLabel(caption, this);
        captionLabel->setObjectName(QLatin1String(captionName));
        counts->addWidget(captionLabel);
        counts->addWidget(label);
        counts->addSpacing(16);
    }
    counts->addStretch(1);
    m_partsCount->setStatusTip(tr("Parts of the job"));
    m_partsSkipped->setStatusTip(tr("Part instances the last optimization could not place on a sheet"));
    m_partsFiltered->setStatusTip(tr("Parts of the job that are filtered"));
    m_partsSelected->setStatusTip(tr("Parts of the job that are selected"));
    layout->addLayout(counts);

    // The figure rows follow optimizer results, loaded jobs and unit changes, whereas changes to
    // the part model only update the counts.
    connect(&m_optimizer, &OptimizeCommands::statisticsChanged, this, &StatisticsPanel::refresh);
    connect(&m_optimizer, &OptimizeCommands::resultChanged, this, &StatisticsPanel::refresh);
    connect(&m_commands, &MainCommands::jobLoaded, this, &StatisticsPanel::refresh);
    connect(&m_commands, &MainCommands::displayUnitsChanged, this, &StatisticsPanel::refresh);
    PartModel& parts = m_session.parts();
    connect(&parts, &PartModel::countsChanged, this, &StatisticsPanel::refreshCounts);
    connect(&parts, &QAbstractItemModel::modelReset, this, &StatisticsPanel::refreshCounts);
    connect(&parts, &QAbstractItemModel::rowsInserted, this, &StatisticsPanel::refreshCounts);
    connect(&parts, &QAbstractItemModel::rowsRemoved, this, &StatisticsPanel::refreshCounts);
    // Fills every label before the panel is first shown.
    refresh();
}

// Heading and value labels are parented to the grid's widget; the returned heading lets the caller
// name and style it.
QLabel* StatisticsPanel::addRow(QGridLayout* grid, int row, const QString& heading, Labels& labels) {
    auto* title = new QLabel(heading, grid->parentWidget());
    grid->addWidget(title, row, 0);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        labels[i] = ValueLabel(grid->parentWidget(), {});
        grid->addWidget(labels[i], row, int(i) + 1, Qt::AlignRight);
    }
    return title;
}

// Expects all eight labels to exist, which holds once addRow has run for that row.
void StatisticsPanel::show(const Labels& labels, const StatisticTexts& texts) {
    labels[kWaste]->setText(texts.waste);
    labels[kSheets]->setText(texts.sheets);
    labels[kParts]->setText(texts.parts);
    labels[kTime]->setText(texts.time);
    labels[kUsedArea]->setText(texts.usedArea);
    labels[kPartsArea]->setText(texts.partsArea);
    labels[kCost]->setText(texts.cost);
    labels[kWasteCost]->setText(texts.wasteCost);
}

void StatisticsPanel::refresh() {
    show(m_current, m_optimizer.currentLabels());
    // The batch figures show once some material holds a result.
    const MaterialsList& list = m_session.materialsList();
    // Stops at the first checked material; with three materials of which only the second is
    // checked, the loop ends after i = 1 and the batch figures are shown.
    bool anyResult = false;
    for (int i = 0; i < list.count() && !anyResult; ++i)
        anyResult = list.at(i).checked;
    // With no checked material, the batch row gets a default-constructed StatisticTexts instead of
    // the optimizer's batch figures.
    show(m_batch, anyResult ? m_optimizer.batchLabels() : StatisticTexts{});
    const BatchSummaryHeading heading = m_commands.batchSummaryHeading();
    m_heading->setText(heading.text);
    QFont font = m_heading->font();
    // A note is shown plain, and the heading's own words bold and underlined; both flags are set
    // on every refresh so the style switches back either way.
    font.setUnderline(!heading.isNote);
    font.setBold(!heading.isNote);
    m_heading->setFont(font);
    // The counts are refreshed here as well, because a job load or a new result changes them too.
    refreshCounts();
}

// Reads the counts live from the part model and the session, on each model signal and at the end
// of refresh.
void StatisticsPanel::refreshCounts() {
    PartModel& parts = m_session.parts();
    m_partsCount->setText(QString::number(parts.rowCount()));
    m_partsSkipped->setText(QString::number(m_session.skippedInstances()));
    m_partsFiltered->setText(QString::number(parts.filteredCount()));
    m_partsSelected->setText(QString::number(parts.selectedCount()));
}
