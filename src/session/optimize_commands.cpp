// The optimization commands of the open job and the statistics they leave.
#include "session/optimize_commands.h"

#include "session/session.h"

#include "core/thread_handoff.h"
#include "optimizer/plan_store.h"
#include "optimizer/sheet_info.h"
#include "rules/dxf_data.h"

#include <QEventLoop>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

// Text that is no whole number, such as "abc" or "2.5", gives 0; a number is clamped to
// 0..kMaxWindow, so " -3 " gives 0 and surrounding blanks are ignored.
int OptimizerControls::window() const {
    bool ok = false;
    const int n = windowText.trimmed().toInt(&ok);
    return ok ? std::clamp(n, 0, kMaxWindow) : 0;
}

OptimizeCommands::OptimizeCommands(Session& session, QObject* parent) : QObject(parent), m_session(session) {
    // Each finished pack comes back to linePacked on this object's thread, which is where results
    // are applied to materials.
    connect(&m_watcher, &QFutureWatcher<PackOutcome>::finished, this, &OptimizeCommands::linePacked);
    // Lines freed with the list take what was shown with them, and the strategy returns to the default
    // one, as for a job opened anew.
    MaterialsList& list = m_session.materialsList();
    connect(&list, &QAbstractItemModel::modelReset, this, [this] {
        // The shown material's ID is dropped because the reset freed the line it named; current()
        // would otherwise look up a stale ID.
        m_currentId = -1;
        const Strategy strategy = DefaultStrategy(m_session.data().settings());
        // controlsChanged is only emitted when the default strategy differs from the one the
        // controls hold.
        if (m_controls.strategy == strategy) return;
        m_controls.strategy = strategy;
        emit controlsChanged();
    });
}

OptimizeCommands::~OptimizeCommands() {
    // The packing task refers to nothing of ours but the cancel flag and the input it was given.
    m_cancel = true;
    // Waiting keeps m_cancel and m_input alive until the pool task that reads them has returned.
    m_watcher.waitForFinished();
}

// Only strategy, layout and window are reset; the Level rules, sort, merge, offcuts and effort
// keep what the controls hold.
void OptimizeCommands::loadDefaults() {
    const Settings& settings = m_session.data().settings();
    m_controls.strategy = DefaultStrategy(settings);
    m_controls.layout = DefaultLayout(settings);
    m_controls.windowText = QString::number(DefaultWindow(settings));
    emit controlsChanged();
}

// Equal controls emit nothing, so writing back what a view already shows causes no further signal.
void OptimizeCommands::setControls(const OptimizerControls& controls) {
    if (m_controls == controls) return;
    m_controls = controls;
    emit controlsChanged();
}

void OptimizeCommands::takeControlsFrom(const TMaterial& material) {
    // A material without a strategy of its own leaves the controls' strategy alone; offcuts and
    // effort are never taken from a material.
    if (material.strategy) m_controls.strategy = *material.strategy;
    m_controls.fitRule = material.fitRule;
    m_controls.splitRule = material.splitRule;
    m_controls.sortBy = material.sortBy;
    m_controls.merge = material.merge;
    m_controls.windowText = QString::number(material.window);
    m_controls.layout = material.layout;
    // Emitted even when every copied value equals the old one.
    emit controlsChanged();
}

// The pointers refer into the list's lines and hold only until the list is cleared, rebuilt or its
// lines are taken.
std::vector<const TMaterial*> OptimizeCommands::allMaterials() const {
    std::vector<const TMaterial*> all;
    const MaterialsList& list = m_session.materialsList();
    for (int i = 0; i < list.count(); ++i)
        all.push_back(&list.at(i));
    return all;
}

// Both checks matter: m_running covers this object's own command, busy() covers other holders of
// the session.
bool OptimizeCommands::mayStart() const {
    return !m_running && !m_session.busy();
}

bool OptimizeCommands::start(std::vector<PendingLine> lines, bool batch) {
    if (!mayStart()) return false;
    // The busy guard is held for the whole command and released in endCommand, so other
    // job-changing commands are refused meanwhile.
    m_busy = std::make_unique<SessionBusy>(m_session);
    m_running = true;
    m_cancel = false;
    m_cancelled = false;
    m_batch = batch;
    m_batchTotal = static_cast<int>(lines.size());
    m_batchDone = 0;
    // Lines are queued by MaterialID and popped from the front, so they run in the order given.
    m_pending.assign(lines.begin(), lines.end());
    // Only a batch starts with empty accepted and skipped lists; a single optimization keeps those
    // left by the last batch.
    if (batch) m_lists.clear();
    emit runningChanged(true);
    QString error;
    // The edging list is rebuilt once per command, before any line is read; a failure is reported
    // but the command still runs.
    if (!m_session.edgingList().RebuildEdgingList(m_session.data().db(), &error))
        m_session.data().prompter().inform(error);
    // The first line is launched synchronously, so start returns with either a pack running or the
    // command already ended.
    nextLine();
    return true;
}

// Loops over lines that need no packing and returns as soon as one pack is launched; linePacked
// calls back here, so at most one pack runs at a time and lines finish in queue order.
void OptimizeCommands::nextLine() {
    MaterialsList& list = m_session.materialsList();
    DataModule& data = m_session.data();
    for (;;) {
        if (m_batch) emit batchProgress(m_batchDone, m_batchTotal);
        // A cancel with lines still waiting marks the command cancelled; one that arrives after
        // the last line was taken does not.
        if (m_cancel && !m_pending.empty()) m_cancelled = true;
        if (m_cancelled || m_pending.empty()) {
            endCommand();
            return;
        }
        // The popped entry is kept in m_line because linePacked needs its MaterialID and
        // restoreSettings after the pack.
        m_line = m_pending.front();
        m_pending.pop_front();
        // A material no longer in the list is counted as done and skipped without packing.
        const int line = list.lineOfMaterial(m_line.materialId);
        if (line < 0) {
            ++m_batchDone;
            continue;
        }
        TMaterial& material = list.at(line);
        // Only lines queued with restoreSettings (those of Batch) load a material's own settings,
        // and only when it has a strategy; otherwise the controls as they stand are used.
        if (m_line.restoreSettings && material.strategy) takeControlsFrom(material);
        // The statistic labels stay blank while this material packs and are filled again when its
        // line ends.
        m_labelsBlank = true;
        emit statisticsChanged();

        // The machining switches are read afresh for each line; a failed read is reported and
        // packing goes on.
        TDxfData rules(data.db(), data.prompter());
        if (!rules.readSwitches()) data.prompter().inform(rules.errorString());
        OptimizeRequest request;
        request.projectId = data.currentJobId();
        request.strategy = m_controls.strategy;
        request.controls = {m_controls.fitRule, m_controls.splitRule, m_controls.sortBy, m_controls.merge,
                            m_controls.window()};
        request.restoreSettings = m_line.restoreSettings;
        request.useOffcuts = m_controls.offcuts;
        request.effort = m_controls.effort;
        request.trim = data.settings().get<"TrimSheets">();
        QString error;
        // The input lives in the object, not the task, because the task only gets a pointer to it
        // and the result is applied against it later.
        m_input =
            ReadMaterialPack(data.db(), rules.switches(), m_session.edgingList(), material, request, &error);
        // Selecting the line still happens, so the list points at the material that produced the
        // message.
        if (!m_input) {
            // Nothing to pack: the material keeps what it had and the command goes on.
            data.prompter().inform(error);
            list.select(line);
            if (material.checked) showMaterial(material);
            m_labelsBlank = false;
            emit statisticsChanged();
            ++m_batchDone;
            continue;
        }
        for (const QString& warning : std::as_const(m_input->parts.warnings))
            data.prompter().inform(warning);

        // "Best Yield" counts the trials of its seed and then its search steps.
        const int total = m_input->strategy == Strategy::PackTightest ? 72
                          : m_input->strategy == Strategy::BestYield  ? 72 + m_input->effort
                          : m_input->strategy == Strategy::Manual     ? 0
                                                                      : 8;
        TrialOptions trials;
        trials.threads = m_threads;
        trials.cancel = &m_cancel;
        // Progress is queued to this thread; a report arriving after this object is gone is dropped.
        QPointer<OptimizeCommands> self(this);
        // The lambda runs on pool threads, so it captures only the guarded pointer and plain
        // numbers.
        trials.progress = [self, total](int done) {
            QMetaObject::invokeMethod(self.data(), Handoff([self, done, total] {
                                          if (self) emit self->trialProgress(done, total);
                                      }),
                                      Qt::QueuedConnection);
        };
        // m_input stays set until linePacked resets it after the task has ended, so the raw
        // pointer remains valid for the task's whole life; trials is copied into the task.
        const MaterialPackInput* input = &*m_input;
        // The result is built in a shared_ptr so the watcher can hand it back; HandoffRelease here
        // pairs with HandoffAcquire in linePacked before the result is read.
        m_watcher.setFuture(QtConcurrent::run(Handoff([input, trials] {
            auto result = std::make_shared<MaterialPackResult>(PackMaterial(*input, trials));
            HandoffRelease(result.get());
            return result;
        })));
        return;
    }
}

// Runs on this object's thread once the current pack has finished; it applies the result in one
// step and then moves on to the next line.
void OptimizeCommands::linePacked() {
    MaterialsList& list = m_session.materialsList();
    DataModule& data = m_session.data();
    // result() does not block here because the watcher only emits finished after the future is
    // done.
    const PackOutcome result = m_watcher.future().result();
    HandoffAcquire(result.get());
    const int line = list.lineOfMaterial(m_line.materialId);
    // The line counts as done whether it is applied, cancelled or its material vanished.
    ++m_batchDone;
    // A material removed from the list while it packed drops the result, and the command continues
    // with the next line.
    if (line < 0 || !m_input) {
        m_input.reset();
        nextLine();
        return;
    }
    TMaterial& material = list.at(line);
    // A cancel set after the pack returned but before this slot ran also discards the result.
    if (result->cancelled || m_cancel) {
        // Cancelled while packing, or before the result reached this thread: the material keeps its last
        // result, figures and sheet row alike.
        m_cancelled = true;
    } else {
        // Decided before ApplyMaterialResult, since only a restored line that had its own strategy
        // keeps its stored layout.
        const bool keepLayout = m_line.restoreSettings && material.strategy;
        // These are copied out first because the result is moved into ApplyMaterialResult on the
        // next lines.
        const QString packError = result->packError;
        const Strategy strategy = result->strategy;
        const PackSettings settings = result->settings;
        ApplyMaterialResult(material, *m_input, std::move(*result), m_lists);
        if (!packError.isEmpty()) data.prompter().inform(packError);
        // The controls then show the strategy and Level settings the pack actually used, so they
        // match the material now shown.
        m_controls.strategy = strategy;
        m_controls.fitRule = settings.fitRule;
        m_controls.splitRule = settings.splitRule;
        m_controls.sortBy = settings.sortBy;
        m_controls.merge = settings.merge;
        // Without restored settings the material takes the controls' layout choice.
        if (!keepLayout) material.layout = m_controls.layout;
        material.checked = true;
        emit controlsChanged();
    }
    // The input is freed only here, after the task that pointed into it has ended.
    m_input.reset();
    // Selecting and showing happen cancelled or not; a cancelled material that was checked before
    // shows its previous result again.
    list.select(line);
    if (material.checked) showMaterial(material);
    list.lineChanged(line);
    m_labelsBlank = false;
    emit statisticsChanged();
    nextLine();
}

// Ends every command, cancelled or not, and is the only place m_running is cleared and the busy
// guard released.
void OptimizeCommands::endCommand() {
    // The export reads the sheets of every material as they stand now.
    const int thumbNails = m_session.data().settings().get<"ThumbNails">();
    MaterialsList& list = m_session.materialsList();
    for (int i = 0; i < list.count(); ++i)
        if (list.at(i).checked) BuildSheetInfo(list.at(i), thumbNails);
    // The session receives the lists left by this command; after a single optimization they
    // include those of the last batch.
    m_session.setOptimizationLists(m_lists.accepted, m_lists.skipped);
    m_running = false;
    m_busy.reset();
    emit statisticsChanged();
    emit resultChanged();
    emit runningChanged(false);
    // finished is emitted last, so its handlers already see m_running false and may start another
    // command.
    emit finished(!m_cancelled);
}

bool OptimizeCommands::waitForFinished() {
    if (m_running) {
        QEventLoop loop;
        connect(this, &OptimizeCommands::finished, &loop, &QEventLoop::quit);
        // The nested loop serves the queued progress and finished signals; finished quits it.
        loop.exec();
    }
    // Returns at once when nothing runs, reporting whether the last command completed.
    return !m_cancelled;
}

// Requires a material with a run; the shown sheets are recomputed with the current ThumbNails
// setting, so a changed setting takes effect on the next show.
void OptimizeCommands::showMaterial(TMaterial& material) {
    m_currentId = material.materialId;
    material.shownSheets = material.run->ShownSheets(m_session.data().settings().get<"ThumbNails">());
    emit resultChanged();
}

bool OptimizeCommands::Optimize() {
    MaterialsList& list = m_session.materialsList();
    if (!mayStart() || list.isEmpty()) return false;
    if (list.selected() < 0) list.select(0);
    // restoreSettings is false: the controls' settings are used, not the material's own.
    return start({{list.at(list.selected()).materialId, false}}, false);
}

// An empty list still starts a command, which ends at once with finished(true) and
// batchProgress(0, 0).
bool OptimizeCommands::Batch() {
    if (!mayStart()) return false;
    const MaterialsList& list = m_session.materialsList();
    std::vector<PendingLine> lines;
    // Every line is queued with restoreSettings, so each material packs with its own last settings
    // where it has a strategy.
    for (int i = 0; i < list.count(); ++i)
        lines.push_back({list.at(i).materialId, true});
    return start(std::move(lines), true);
}

// The first plan that fails to load stops everything before any batch, leaving earlier lines with
// their plans already loaded.
bool OptimizeCommands::RestorePlans() {
    if (!mayStart()) return false;
    MaterialsList& list = m_session.materialsList();
    DataModule& data = m_session.data();
    for (int i = 0; i < list.count(); ++i) {
        QString error, invalid;
        // A load can succeed and still report invalid entries in invalid; those are shown and the
        // next line goes on.
        if (!LoadMaterialPlan(data.db(), data.currentJobId(), list.at(i), &error, &invalid)) {
            data.prompter().inform(error);
            return false;
        }
        if (!invalid.isEmpty()) data.prompter().inform(invalid);
    }
    // Every line's plan mark may have changed, so all lines are repainted before the batch starts.
    list.allLinesChanged();
    emit m_session.materialsListChanged();
    // The batch is refused only if mayStart changed since the check above.
    return Batch();
}

// A line that does not exist is refused without any change to the selection.
bool OptimizeCommands::SelectLine(int line) {
    MaterialsList& list = m_session.materialsList();
    if (!mayStart() || !list.select(line)) return false;
    TMaterial& material = list.at(line);
    // A checked line shows its result and its settings at once and starts nothing; true here does
    // not mean a command started.
    if (material.checked) {
        takeControlsFrom(material);
        showMaterial(material);
        emit statisticsChanged();
        return true;
    }
    // A line without a stored plan gets the default plan first, so takeControlsFrom has settings
    // to load.
    if (!material.planStored) ApplyDefaultPlan(m_session.data().settings(), material);
    takeControlsFrom(material);
    // The controls already hold the material's settings, so restoreSettings false still packs with
    // them.
    return start({{material.materialId, false}}, false);
}

// An unknown stored value is reported and falls through to Optimize, as NoOptimization does.
bool OptimizeCommands::AfterPartsEdited(int lineSelectedBeforeEdit) {
    if (!mayStart()) return false;
    MaterialsList& list = m_session.materialsList();
    DataModule& data = m_session.data();
    const int stored = data.settings().get<"ReturnAfterEdit">();
    // nullopt means the stored number is none of the ReturnAfterEdit codes.
    const std::optional<ReturnAfterEdit> choice = CodeFromStored<ReturnAfterEdit>(stored);
    if (!choice)
        data.prompter().inform(QStringLiteral("The setting \"Back To Layout\" holds %1, which is none of its "
                                              "choices; the current material is optimized.")
                                   .arg(stored));
    // An unknown value maps to NoOptimization, which ends in the same call to Optimize as an
    // explicit NoOptimization.
    switch (choice.value_or(ReturnAfterEdit::NoOptimization)) {
    case ReturnAfterEdit::BatchOptimize:
        return Batch();
    case ReturnAfterEdit::OptimizeCurrent:
        // When nothing is selected, the line from before the edit is selected; a line that no
        // longer exists ends here without optimizing.
        if (list.selected() < 0 && !list.select(lineSelectedBeforeEdit)) return false;
        // Reached when lineSelectedBeforeEdit was -1, which select accepts as "none".
        if (list.selected() < 0) return false;
        return start({{list.at(list.selected()).materialId, false}}, false);
    case ReturnAfterEdit::NoOptimization:
        // Whoever calls decides whether anything runs at all; asked anyway, the current material is.
        break;
    }
    // Optimize selects the first line when none is selected.
    return Optimize();
}

bool OptimizeCommands::JobOpened(bool suppressOptimizeOnOpen) {
    // Refuses only while this object runs a command; a session busy elsewhere still gets the reset
    // below, and Batch then refuses.
    if (m_running) return false;
    m_currentId = -1;
    m_lists.clear();
    emit statisticsChanged();
    emit resultChanged();
    // The reset above happens even when no batch follows, so the previous job's result never stays
    // shown.
    if (suppressOptimizeOnOpen || !m_session.data().settings().get<"OptimizeOnOpen">()) return false;
    if (m_session.materialsList().isEmpty()) return false;
    return Batch();
}

// Nothing is shown afterwards, even when the shown material was another line, since m_currentId is
// cleared unconditionally.
void OptimizeCommands::ClearSelected() {
    MaterialsList& list = m_session.materialsList();
    if (!mayStart() || list.selected() < 0) return;
    TMaterial& material = list.at(list.selected());
    // Sheet info is freed before the run it was built from is replaced.
    FreeSheetInfo(material);
    // A fresh empty run takes the place of the old one, and the counts and areas below are zeroed
    // so statistics read zero.
    material.run = std::make_unique<tPack>();
    material.shownSheets.clear();
    material.partCount = 0;
    material.sheetCount = 0;
    material.usedArea = 0;
    material.partsArea = 0;
    // checked false makes the next click on this line in SelectLine optimize it again.
    material.checked = false;
    m_currentId = -1;
    list.lineChanged(list.selected());
    emit statisticsChanged();
    emit resultChanged();
    emit m_session.materialsListChanged();
}

// Returns true only when the job's parts were read completely; the controls and shown state are
// reset either way.
bool OptimizeCommands::ClearAll() {
    if (!mayStart()) return false;
    m_lists.clear();
    m_session.clearOptimizationLists();
    m_currentId = -1;
    // Lists are cleared before the rebuild, and JobOpened(true) afterwards resets what is shown
    // without starting a batch.
    const Session::PartsRead result = m_session.RebuildMaterialsList();
    m_controls.layout = DefaultLayout(m_session.data().settings());
    JobOpened(true);
    emit controlsChanged();
    // Part read results other than Done give false even though the list was rebuilt.
    return result == Session::PartsRead::Done;
}

// Every line is passed, and ::SavePlans decides which ones have something to store.
bool OptimizeCommands::SavePlans() {
    if (!mayStart()) return false;
    MaterialsList& list = m_session.materialsList();
    std::vector<TMaterial*> materials;
    for (int i = 0; i < list.count(); ++i)
        materials.push_back(&list.at(i));
    DataModule& data = m_session.data();
    QString error;
    const bool saved = ::SavePlans(data.db(), data.currentJobId(), materials, &error);
    if (!saved) data.prompter().inform(error);
    // Lines are repainted whether or not saving succeeded, so their plan marks show the database
    // as it now stands.
    list.allLinesChanged();
    emit m_session.materialsListChanged();
    return saved;
}

// Only a selected line with a stored plan gets this far; otherwise nothing is touched and false is
// returned.
bool OptimizeCommands::DeletePlan() {
    MaterialsList& list = m_session.materialsList();
    if (!mayStart() || list.selected() < 0) return false;
    TMaterial& material = list.at(list.selected());
    if (!material.planStored) return false;
    DataModule& data = m_session.data();
    QString error;
    const bool deleted = ::DeletePlan(data.db(), data.currentJobId(), material, &error);
    if (!deleted) data.prompter().inform(error);
    // Repainted even when deleting failed, so the line's plan mark matches the database.
    list.lineChanged(list.selected());
    emit m_session.materialsListChanged();
    return deleted;
}

// A shown material removed from the list makes material() return null, so current() is null too.
TMaterial* OptimizeCommands::current() const {
    return m_currentId < 0 ? nullptr : m_session.materialsList().material(m_currentId);
}

void OptimizeCommands::setStrategy(Strategy strategy) {
    OptimizerControls controls = m_controls;
    controls.strategy = strategy;
    setControls(controls);
}

// The panel follows the controls' strategy, which a click on a line or a finished pack can change.
bool OptimizeCommands::strategyPanelEnabled() const {
    return m_controls.strategy == Strategy::Manual;
}

ResultStatistics OptimizeCommands::currentStatistics() const {
    const TMaterial* shown = current();
    // While a material packs the labels are blank, so the shown material's old figures are not
    // reported.
    return shown && !m_labelsBlank ? MaterialStatistics(*shown) : ResultStatistics{};
}

ResultStatistics OptimizeCommands::batchStatistics() const {
    return BatchStatistics(allMaterials());
}

// Blank when nothing is shown or while a material packs; square feet follow the job's length unit
// and the MetricArea setting.
StatisticTexts OptimizeCommands::currentLabels() const {
    if (!current() || m_labelsBlank) return {};
    const DataModule& data = m_session.data();
    return StatisticLabels(currentStatistics(),
                           UseSquareFeet(data.lengthUnit(), data.settings().get<"MetricArea">()),
                           m_session.translator());
}

StatisticTexts OptimizeCommands::batchLabels() const {
    const DataModule& data = m_session.data();
    return StatisticLabels(batchStatistics(),
                           UseSquareFeet(data.lengthUnit(), data.settings().get<"MetricArea">()),
                           m_session.translator());
}
