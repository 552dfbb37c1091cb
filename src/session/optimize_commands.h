#pragma once
// The optimization commands of the open job: optimizing the current material or every material, restoring
// and saving the stored plans, clearing results, and the statistics the main window shows. Widget-free: the
// window shows the controls and labels from here and forwards the user's clicks.

#include "optimizer/optimize_material.h"
#include "optimizer/statistics.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <atomic>
#include <deque>
#include <memory>
#include <optional>

class Session;
class SessionBusy;
class TMaterial;

// What the optimizer controls of the main window show: the current strategy, "Level 1", "Level 2",
// "Sort Parts", "Level 3", the sliding-window box, the layout choice and the "Off Cuts" button.
struct OptimizerControls {
    Strategy strategy = Strategy::PackTightest;
    FitRule fitRule = FitRule::CrossCut;
    SplitRule splitRule = SplitRule::CrossCut1;
    PartSort sortBy = PartSort::ByWidth;
    bool merge = false;
    QString windowText = QStringLiteral("0");
    int layout = 0;
    bool offcuts = false;
    int effort = kDefaultYieldEffort; // search steps of "Best Yield"; not stored with a plan

    // The sliding-window text as a number; 0 when it is not one.
    int window() const;
    bool operator==(const OptimizerControls&) const = default;
};

// Optimizing runs off the calling thread: a command reads each material's problem from the database on
// the calling thread, packs it on a thread pool into a fresh result and applies that result to the
// material on the calling thread in one step. Progress and the end reach the calling thread as queued
// signals, so it must run an event loop; what is shown never holds half a result. While a command runs
// the session is busy and refuses other commands that change the job.
class OptimizeCommands : public QObject {
    Q_OBJECT
public:
    explicit OptimizeCommands(Session& session, QObject* parent = nullptr);
    ~OptimizeCommands() override;

    // Takes the start-up strategy and the layout choice from the settings.
    void loadDefaults();

    const OptimizerControls& controls() const { return m_controls; }
    // What the user set in the controls; the next single optimization uses it.
    void setControls(const OptimizerControls& controls);
    // Threads for the trials: 0 one per core, 1 serial.
    void setThreads(int threads) { m_threads = threads; }

    // --- Commands. Those that optimize start the work and return true when it started; finished() tells
    // the end. None starts while another command runs or the session is busy. ---

    // "Optimize" (also the sliding-window button and the Level and Sort controls): the selected material
    // with the settings of the controls; the first line is selected when none is.
    bool Optimize();
    // "Batch": every material line in list order, each with its own last settings.
    bool Batch();
    // "Restore Plans": every line reads its stored plan again, then a batch.
    bool RestorePlans();
    // A click on a materials-list line: an optimized line shows its result and settings at once (true,
    // nothing started); any other is given its stored or default settings and optimized.
    bool SelectLine(int line);
    // After parts were edited, as ReturnAfterEdit says: a batch, or the line selected before the edit
    // (selected again when none is), else the current material. A stored value that is none of the choices
    // optimizes the current material and says so.
    bool AfterPartsEdited(int lineSelectedBeforeEdit);
    // The job's materials list was (re)built: a batch when OptimizeOnOpen is on, unless suppressed.
    // Returns whether a batch started.
    bool JobOpened(bool suppressOptimizeOnOpen = false);

    // "Clear Selected": drops the selected material's result; its stored plan stays.
    void ClearSelected();
    // "Clear All": drops every result by reloading the job's materials (without the batch on open); the
    // stored plans stay.
    bool ClearAll();
    // "Save": stores the settings of every optimized or loaded material of the job.
    bool SavePlans();
    // File "Delete": removes the selected material's stored plan.
    bool DeletePlan();

    // Asks a running optimization to stop; safe from any thread. A stopped material keeps its last result.
    void cancel() { m_cancel = true; }
    bool running() const { return m_running; }
    // For callers without an event loop of their own (the command line, tests): serves the queued
    // signals until the running command ends. Returns true when it completed (not cancelled). Never call
    // it from a handler of this object's signals.
    bool waitForFinished();

    // The material whose result is shown; null when none is.
    TMaterial* current() const;
    ResultStatistics currentStatistics() const;
    ResultStatistics batchStatistics() const;
    StatisticTexts currentLabels() const;
    StatisticTexts batchLabels() const;
    const OptimizeLists& lists() const { return m_lists; }
    // The strategy menu: the current strategy, which the next optimization of a material without
    // settings of its own uses.
    void setStrategy(Strategy strategy);
    // The panel of "Level 1", "Level 2", "Sort Parts" and "Level 3" takes input only while the current
    // strategy is "Manual": the menu's choice, or the strategy of the material shown, which a click on
    // its line or its optimization makes current.
    bool strategyPanelEnabled() const;
    // The last command was cancelled.
    bool wasCancelled() const { return m_cancelled; }

signals:
    void runningChanged(bool running);
    // A material's trials: done of total, on the calling thread.
    void trialProgress(int done, int total);
    // A batch: materials done of total.
    void batchProgress(int done, int total);
    // A command that optimizes has ended; completed is false when it was cancelled.
    void finished(bool completed);
    void controlsChanged();
    // The statistic labels change: blanked at the start of a material, filled at its end.
    void statisticsChanged();
    // The shown result changed: the layout view repaints, the layout list is rebuilt.
    void resultChanged();

private:
    struct PendingLine {
        int materialId = 0;
        bool restoreSettings = false;
    };
    using PackOutcome = std::shared_ptr<MaterialPackResult>;

    // Starts a command over the lines; false when another runs or the session is busy.
    bool start(std::vector<PendingLine> lines, bool batch);
    // Reads and launches the next line, or ends the command.
    void nextLine();
    void linePacked();
    void endCommand();
    void showMaterial(TMaterial& material);
    void takeControlsFrom(const TMaterial& material);
    std::vector<const TMaterial*> allMaterials() const;
    bool mayStart() const;

    Session& m_session;
    OptimizerControls m_controls;
    OptimizeLists m_lists;
    int m_currentId = -1; // MaterialID of the material shown; -1 for none
    int m_threads = 0;
    bool m_running = false;
    bool m_cancelled = false;
    bool m_labelsBlank = false;
    std::atomic<bool> m_cancel{false};

    // The running command.
    std::unique_ptr<SessionBusy> m_busy;
    std::deque<PendingLine> m_pending;
    bool m_batch = false;
    int m_batchTotal = 0;
    int m_batchDone = 0;
    PendingLine m_line;
    std::optional<MaterialPackInput> m_input;
    QFutureWatcher<PackOutcome> m_watcher;
};
