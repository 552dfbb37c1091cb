// The optimization commands of the open job and the statistics they leave.
#include "session/optimize_commands.h"

#include "session/session.h"

#include "optimizer/plan_store.h"
#include "optimizer/sheet_info.h"
#include "rules/dxf_data.h"

int OptimizerControls::window() const {
    bool ok = false;
    const int n = windowText.trimmed().toInt(&ok);
    return ok ? n : 0;
}

OptimizeCommands::OptimizeCommands(Session& session, QObject* parent) : QObject(parent), m_session(session) {}

void OptimizeCommands::loadDefaults() {
    const Settings& settings = m_session.data().settings();
    m_controls.strategy = settings.get<"DefaultPlan">();
    m_controls.layout = settings.get<"Layout">();
    m_controls.windowText = QString::number(settings.get<"Slide">());
    emit controlsChanged();
}

void OptimizeCommands::setControls(const OptimizerControls& controls) {
    if (m_controls == controls) return;
    m_controls = controls;
    emit controlsChanged();
}

void OptimizeCommands::takeControlsFrom(const TMaterial& material) {
    m_controls.strategy = material.strategy;
    m_controls.fitRule = material.fitRule;
    m_controls.splitRule = material.splitRule;
    m_controls.sortBy = material.sortBy;
    m_controls.merge = material.merge;
    m_controls.windowText = QString::number(material.window);
    m_controls.layout = material.layout;
    emit controlsChanged();
}

std::vector<const TMaterial*> OptimizeCommands::allMaterials() const {
    std::vector<const TMaterial*> all;
    const MaterialsList& list = m_session.materialsList();
    for (int i = 0; i < list.count(); ++i)
        all.push_back(&list.at(i));
    return all;
}

template <typename Body> bool OptimizeCommands::frame(Body body) {
    if (m_running) return false;
    m_running = true;
    m_cancel = false;
    m_cancelled = false;
    emit runningChanged(true);
    QString error;
    if (!m_session.edgingList().RebuildEdgingList(m_session.data().db(), &error))
        m_session.data().prompter().inform(error);

    const bool done = body();

    // The export reads the sheets of every material as they stand now.
    const int thumbNails = m_session.data().settings().get<"ThumbNails">();
    MaterialsList& list = m_session.materialsList();
    for (int i = 0; i < list.count(); ++i)
        if (list.at(i).checked) BuildSheetInfo(list.at(i), thumbNails);
    m_session.setOptimizationLists(m_lists.accepted, m_lists.skipped);
    m_running = false;
    emit statisticsChanged();
    emit resultChanged();
    emit runningChanged(false);
    return done;
}

bool OptimizeCommands::optimizeLine(int line, bool restoreSettings) {
    MaterialsList& list = m_session.materialsList();
    TMaterial& material = list.at(line);
    DataModule& data = m_session.data();
    const Settings& settings = data.settings();

    if (restoreSettings && material.strategy != -1) takeControlsFrom(material);
    m_labelsBlank = true;
    emit statisticsChanged();

    TDxfData rules(data.db(), data.prompter());
    if (!rules.readSwitches()) data.prompter().inform(rules.errorString());

    OptimizeRequest request;
    request.projectId = data.currentJobId();
    request.strategy = m_controls.strategy;
    request.controls = {m_controls.fitRule, m_controls.splitRule, m_controls.sortBy, m_controls.merge,
                        m_controls.window()};
    request.restoreSettings = restoreSettings;
    request.useOffcuts = m_controls.offcuts;
    request.trim = settings.get<"TrimSheets">();
    request.trials.threads = m_threads;
    request.trials.cancel = &m_cancel;
    const int total = m_controls.strategy == PackTightest ? 72 : 8;
    request.trials.progress = [this, total](int done) { emit trialProgress(done, total); };

    // A result about to be replaced loses its sheet records with it.
    FreeSheetInfo(material);
    const OptimizeOutcome out =
        OptimizeMaterial(data.db(), rules.switches(), m_session.edgingList(), material, request, m_lists);
    if (out.cancelled) {
        m_cancelled = true;
        if (material.checked) BuildSheetInfo(material, settings.get<"ThumbNails">());
    } else if (!out.ok) {
        data.prompter().inform(out.error);
    } else {
        if (!out.packError.isEmpty()) data.prompter().inform(out.packError);
        m_controls.strategy = out.strategy;
        m_controls.fitRule = out.settings.fitRule;
        m_controls.splitRule = out.settings.splitRule;
        m_controls.sortBy = out.settings.sortBy;
        m_controls.merge = out.settings.merge;
        material.layout = restoreSettings && material.strategy != -1 ? material.layout : m_controls.layout;
        material.checked = true;
        emit controlsChanged();
    }
    list.select(line);
    if (material.checked) showMaterial(material);
    m_labelsBlank = false;
    emit statisticsChanged();
    return !out.cancelled;
}

void OptimizeCommands::showMaterial(TMaterial& material) {
    m_current = &material;
    m_currentGeneration = m_session.materialsList().generation();
    material.shownSheets = material.run.ShownSheets(m_session.data().settings().get<"ThumbNails">());
    emit resultChanged();
}

bool OptimizeCommands::Optimize() {
    MaterialsList& list = m_session.materialsList();
    if (m_running || list.isEmpty()) return false;
    if (list.selected() < 0) list.select(0);
    return frame([&] { return optimizeLine(list.selected(), false); });
}

bool OptimizeCommands::Batch() {
    MaterialsList& list = m_session.materialsList();
    if (m_running) return false;
    return frame([&] {
        m_lists.clear();
        const int count = list.count();
        for (int i = 0; i < count; ++i) {
            emit batchProgress(i, count);
            if (m_cancel || !optimizeLine(i, true)) {
                m_cancelled = true;
                return false;
            }
        }
        emit batchProgress(count, count);
        return true;
    });
}

bool OptimizeCommands::RestorePlans() {
    if (m_running) return false;
    MaterialsList& list = m_session.materialsList();
    DataModule& data = m_session.data();
    for (int i = 0; i < list.count(); ++i) {
        QString error;
        if (!LoadMaterialPlan(data.db(), data.currentJobId(), list.at(i), &error)) {
            data.prompter().inform(error);
            return false;
        }
    }
    emit m_session.materialsListChanged();
    return Batch();
}

bool OptimizeCommands::SelectLine(int line) {
    MaterialsList& list = m_session.materialsList();
    if (m_running || !list.select(line)) return false;
    TMaterial& material = list.at(line);
    if (material.checked) {
        takeControlsFrom(material);
        showMaterial(material);
        emit statisticsChanged();
        return true;
    }
    if (!material.planStored) ApplyDefaultPlan(m_session.data().settings(), material);
    takeControlsFrom(material);
    return frame([&] { return optimizeLine(line, false); });
}

bool OptimizeCommands::AfterPartsEdited(int lineSelectedBeforeEdit) {
    if (m_running) return false;
    MaterialsList& list = m_session.materialsList();
    switch (m_session.data().settings().get<"ReturnAfterEdit">()) {
    case 2:
        return Batch();
    case 1:
        if (list.selected() < 0 && !list.select(lineSelectedBeforeEdit)) return false;
        if (list.selected() < 0) return false;
        return frame([&] { return optimizeLine(list.selected(), false); });
    default:
        return Optimize();
    }
}

bool OptimizeCommands::JobOpened(bool suppressOptimizeOnOpen) {
    m_current = nullptr;
    m_lists.clear();
    emit statisticsChanged();
    emit resultChanged();
    if (suppressOptimizeOnOpen || !m_session.data().settings().get<"OptimizeOnOpen">()) return true;
    if (m_session.materialsList().isEmpty()) return true;
    return Batch();
}

void OptimizeCommands::ClearSelected() {
    MaterialsList& list = m_session.materialsList();
    if (m_running || list.selected() < 0) return;
    TMaterial& material = list.at(list.selected());
    FreeSheetInfo(material);
    material.run.Reset();
    material.shownSheets.clear();
    material.partCount = 0;
    material.sheetCount = 0;
    material.usedArea = 0;
    material.partsArea = 0;
    material.checked = false;
    m_current = nullptr;
    emit statisticsChanged();
    emit resultChanged();
    emit m_session.materialsListChanged();
}

bool OptimizeCommands::ClearAll() {
    if (m_running) return false;
    m_lists.clear();
    m_session.clearOptimizationLists();
    m_current = nullptr;
    const int result = m_session.RebuildMaterialsList();
    m_controls.layout = m_session.data().settings().get<"Layout">();
    JobOpened(true);
    emit controlsChanged();
    return result == 0;
}

bool OptimizeCommands::SavePlans() {
    if (m_running) return false;
    MaterialsList& list = m_session.materialsList();
    std::vector<TMaterial*> materials;
    for (int i = 0; i < list.count(); ++i)
        materials.push_back(&list.at(i));
    DataModule& data = m_session.data();
    QString error;
    const bool saved = ::SavePlans(data.db(), data.currentJobId(), materials, &error);
    if (!saved) data.prompter().inform(error);
    emit m_session.materialsListChanged();
    return saved;
}

bool OptimizeCommands::DeletePlan() {
    MaterialsList& list = m_session.materialsList();
    if (m_running || list.selected() < 0) return false;
    TMaterial& material = list.at(list.selected());
    if (!material.planStored) return false;
    DataModule& data = m_session.data();
    QString error;
    const bool deleted = ::DeletePlan(data.db(), data.currentJobId(), material, &error);
    if (!deleted) data.prompter().inform(error);
    emit m_session.materialsListChanged();
    return deleted;
}

TMaterial* OptimizeCommands::current() const {
    // A job loaded or imported since frees the lines; what was shown is gone with them.
    return m_session.materialsList().generation() == m_currentGeneration ? m_current : nullptr;
}

ResultStatistics OptimizeCommands::currentStatistics() const {
    return current() && !m_labelsBlank ? MaterialStatistics(*m_current) : ResultStatistics{};
}

ResultStatistics OptimizeCommands::batchStatistics() const {
    return BatchStatistics(allMaterials());
}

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
