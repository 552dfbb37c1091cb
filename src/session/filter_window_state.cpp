// The filter window and the Clear dialog without their widgets.
#include "session/filter_window_state.h"

#include "core/prompter.h"
#include "data/part_filter.h"
#include "data/parts_records.h"
#include "session/session.h"

#include <QSqlError>

#include <algorithm>
#include <optional>

namespace {

// Passes the English text through the session's translator when one is set; without one the text
// is returned unchanged.
QString Translated(const Session& session, const char* text) {
    const QString english = QString::fromUtf8(text);
    return session.translator() ? session.translator()(english) : english;
}

// A typed list as an undo step names it: its start, when long.
QString StepList(const QString& list) {
    // Lists of up to 40 characters are kept whole; a 55-character list becomes its first 40
    // characters followed by a single ellipsis character.
    constexpr int kShown = 40;
    return list.size() <= kShown ? list : list.left(kShown) + QChar(0x2026);
}

// The rows every filter command may change: the marks of the job's parts.
UndoScope MarksOfJob(int jobId, QStringList columns) {
    // The undo step records only the given columns of the Parts rows whose ProjectID is the job,
    // keyed by ID, so undoing restores just those marks.
    return UndoScope{QStringLiteral("Parts"),
                     QStringLiteral("ID"),
                     QStringLiteral("[ProjectID] = ?"),
                     {jobId},
                     std::move(columns)};
}

// Refuses a command while an optimization runs, telling the user; true when it may go on. A part the grid
// is editing is saved first: read anew after the command, it would write its old marks over the new ones.
// A refused save is reported by the model and stops the command.
bool MayChangeParts(Session& session) {
    // While an optimization runs, the user is told and no command starts.
    if (session.busy()) {
        session.data().prompter().inform(QString::fromUtf8(kSessionBusyMessage));
        return false;
    }
    PartModel& parts = session.parts();
    // With no row being edited this is true at once; otherwise it is the result of saving that
    // row.
    return !parts.isEditing() || parts.save();
}

// Runs change (commands of filter) as one undo step; the user is told why when it failed.
template <class Change>
bool RunMarksStep(Session& session, PartFilter& filter, const QString& name, const UndoScope& scope,
                  Change change) {
    // Records whether the change itself returned false, as opposed to the undo run failing around
    // it. That choice decides whether the filter's own error or the not-saved text is shown.
    bool refused = false;
    const bool done = session.undo().run(name, scope, [&] {
        refused = !change();
        return !refused;
    });
    if (done) return true;
    // Told only now: nothing is shown while the transaction is open.
    QString why = refused ? filter.errorString() : QString::fromUtf8(filter_window_text::kNotSaved);
    // The database's last error is added only when the change did not refuse, since a refusal
    // already carries the filter's reason.
    if (!refused && session.data().db().lastError().isValid())
        why += QLatin1Char('\n') + session.data().db().lastError().text();
    session.data().prompter().inform(why);
    return false;
}

} // namespace

void ShowChangedMarks(Session& session, int materialId) {
    PartModel& parts = session.parts();
    // The grid and its filtered and selected counts are read anew only when the grid is open on
    // the current job; otherwise it shows another job's rows and is left alone.
    if (parts.isActive() && parts.jobId() == session.data().currentJobId()) {
        parts.refresh();
        parts.CountFiltered();
        parts.CountSelected();
    }
    MaterialsList& list = session.materialsList();
    // A material id of 0 or less, or one missing from the list, selects nothing.
    if (const int line = materialId > 0 ? list.lineOfMaterial(materialId) : -1; line >= 0) list.select(line);
}

bool ClearPartFlags(Session& session, bool clearFilter, bool clearSelection) {
    const int jobId = session.data().currentJobId();
    // When neither mark is asked for, or no job is current, nothing changes, no undo step is made
    // and the call counts as a success.
    if ((!clearFilter && !clearSelection) || jobId <= 0) return true;
    if (!MayChangeParts(session)) return false;
    QStringList columns;
    if (clearFilter) columns << QStringLiteral("Flag");
    if (clearSelection) columns << QStringLiteral("Option");
    // The undo step's name follows the marks cleared: both, only the filter, or only the
    // selection.
    const char* name = clearFilter && clearSelection ? filter_window_text::kStepClearBoth
                       : clearFilter                 ? filter_window_text::kStepClear
                                                     : filter_window_text::kStepUnselect;
    PartFilter filter(session.data().db(), jobId);
    if (!RunMarksStep(session, filter, Translated(session, name), MarksOfJob(jobId, columns), [&] {
            // With both marks asked for, the selection is cleared only after the filter was
            // cleared; a false from either ends the step as refused.
            return (!clearFilter || filter.clear()) && (!clearSelection || filter.unselectAll());
        }))
        return false;
    // The materials list's current line is selected again, or none when no material is current.
    const TMaterial* shown = session.materialsList().current();
    ShowChangedMarks(session, shown ? shown->materialId : 0);
    return true;
}

FilterWindowState::FilterWindowState(Session& session, QObject* parent)
    : QObject(parent), m_session(session) {}

QString FilterWindowState::translated(const char* text) const {
    return Translated(m_session, text);
}

void FilterWindowState::tell(const QString& text) {
    m_session.data().prompter().inform(text);
}

bool FilterWindowState::open() {
    const int jobId = m_session.data().currentJobId();
    // The list kept belongs to the job it was applied to.
    if (jobId != m_jobId) m_applied.clear();
    m_jobId = jobId;
    // The filter counts as active only when the job has at least one part carrying the Flag mark.
    m_active = jobId > 0 && CountMarkedParts(m_session.data().db(), jobId, PartMark::Flag) > 0;
    MaterialsList& list = m_session.materialsList();
    m_materialLine = list.selected();
    m_materialId = m_materialLine >= 0 ? list.at(m_materialLine).materialId : 0;
    // Without a material shown there is none to keep the parts of.
    if (!hasMaterial()) currentMaterialOnly = false;
    bool read = true;
    // The stored selections are read once per state object, and a failed read is tried again at
    // the next open. After a successful read the first selection is chosen, which also sets the
    // type boxes.
    if (!m_selectionsRead) {
        read = readSelections();
        m_selectionsRead = read;
        if (read && !m_selections.isEmpty()) read = chooseSelection(0);
    }
    emit changed();
    // False when reading or choosing failed; changed is emitted either way.
    return read;
}

bool FilterWindowState::readSelections() {
    FilterSelections store(m_session.data().db(), m_session.data().prompter());
    const std::optional<QList<FilterSelection>> list = store.list();
    if (!list) {
        tell(store.errorString());
        return false;
    }
    m_selections = *list;
    // After a read no selection is current until one is chosen.
    m_current = -1;
    return true;
}

bool FilterWindowState::typeChecked(int type) const {
    // A type outside 0 up to kFilterTypeCount minus 1 reads as unchecked.
    return type >= 0 && type < kFilterTypeCount && m_types[std::size_t(type)];
}

void FilterWindowState::setTypeChecked(int type, bool checked) {
    // An out-of-range type or an unchanged box emits nothing.
    if (type < 0 || type >= kFilterTypeCount || m_types[std::size_t(type)] == checked) return;
    m_types[std::size_t(type)] = checked;
    emit changed();
}

QList<int> FilterWindowState::checkedTypes() const {
    QList<int> types;
    for (int type = 0; type < kFilterTypeCount; ++type)
        if (m_types[std::size_t(type)]) types << type;
    return types;
}

void FilterWindowState::toggleTypes() {
    for (bool& checked : m_types)
        checked = !checked;
    emit changed();
}

void FilterWindowState::uncheckTypes() {
    m_types.fill(false);
    emit changed();
}

bool FilterWindowState::chooseSelection(int index) {
    if (index < 0 || index >= m_selections.size()) return false;
    FilterSelections store(m_session.data().db(), m_session.data().prompter());
    const std::optional<QList<int>> types = store.types(m_selections[index].id);
    if (!types) {
        tell(store.errorString());
        return false;
    }
    // The boxes are set to exactly the selection's stored types; stored types outside the range
    // are skipped.
    m_types.fill(false);
    for (const int type : *types)
        if (type >= 0 && type < kFilterTypeCount) m_types[std::size_t(type)] = true;
    m_current = int(index);
    emit changed();
    return true;
}

bool FilterWindowState::addSelection() {
    FilterSelections store(m_session.data().db(), m_session.data().prompter());
    const std::optional<FilterSelection> added = store.add(checkedTypes());
    if (!added) {
        // A cancel or a refused name (told already) leaves no error.
        if (!store.errorString().isEmpty()) tell(store.errorString());
        return false;
    }
    m_selections.append(*added);
    // The new selection becomes the current one.
    m_current = int(m_selections.size()) - 1;
    emit changed();
    return true;
}

bool FilterWindowState::deleteSelection() {
    if (m_current < 0 || m_current >= m_selections.size()) return false;
    FilterSelections store(m_session.data().db(), m_session.data().prompter());
    if (!store.remove(m_selections[m_current].id)) {
        tell(store.errorString());
        return false;
    }
    m_selections.removeAt(m_current);
    // For example, deleting index 2 of three selections leaves two, and next is min(2, 1) = 1;
    // deleting the only one gives -1. m_current is reset first, so a failed choose leaves no
    // current selection.
    const int next = std::min(m_current, int(m_selections.size()) - 1);
    m_current = -1;
    // The boxes follow the selection that is now current; with none left they stay as they are.
    if (next >= 0) chooseSelection(next);
    emit changed();
    return true;
}

bool FilterWindowState::updateSelection() {
    if (m_current < 0 || m_current >= m_selections.size()) return false;
    FilterSelections store(m_session.data().db(), m_session.data().prompter());
    // The checked boxes are written as the current selection's types. Nothing held here changes,
    // so no signal is emitted.
    if (!store.update(m_selections[m_current].id, checkedTypes())) {
        tell(store.errorString());
        return false;
    }
    return true;
}

bool FilterWindowState::mayRun() {
    // Uses the job stored at the last open, not the current job.
    return m_jobId > 0 && MayChangeParts(m_session);
}

template <class Command>
bool FilterWindowState::runFilter(const QString& stepName, bool activeAfter, Command command) {
    if (!mayRun()) return false;
    PartFilter filter(m_session.data().db(), m_jobId);
    if (!RunMarksStep(m_session, filter, stepName, MarksOfJob(m_jobId, {QStringLiteral("Flag")}),
                      [&] { return command(filter); }))
        return false;
    // Only after the step succeeds does the state take the filter's applied list and active flag,
    // then refresh the grid for the material kept at open.
    m_applied = filter.appliedList();
    m_active = activeAfter;
    ShowChangedMarks(m_session, m_materialId);
    emit changed();
    emit filterChanged();
    return true;
}

bool FilterWindowState::applyCabinets() {
    const QString list = cabinetText.trimmed();
    const std::optional<int> material =
        currentMaterialOnly && hasMaterial() ? std::optional<int>(m_materialId) : std::nullopt;
    // The types take part only when asked for and at least one is checked.
    const QList<int> types = includeTypes ? checkedTypes() : QList<int>();
    // The step name carries the start of the typed list, as StepList shortens it.
    return runFilter(translated(filter_window_text::kStepCabinets).arg(StepList(list)), true,
                     [&](PartFilter& f) { return f.filterCabinets(list, material, types); });
}

bool FilterWindowState::applyParts() {
    const QString list = partsText.trimmed();
    return runFilter(translated(filter_window_text::kStepParts).arg(StepList(list)), true,
                     [&](PartFilter& f) { return f.filterParts(list); });
}

bool FilterWindowState::applyTypes() {
    const QList<int> types = checkedTypes();
    return runFilter(translated(filter_window_text::kStepTypes).arg(StepList(TypeListText(types))), true,
                     [&](PartFilter& f) { return f.filterTypes(types); });
}

bool FilterWindowState::clearFilter() {
    // Clearing leaves the filter inactive; every other command marks it active.
    return runFilter(translated(filter_window_text::kStepClear), false,
                     [](PartFilter& f) { return f.clear(); });
}

bool FilterWindowState::filterSelected() {
    // Runs the filter's keepSelected as one undo step over the job's Flag column.
    return runFilter(translated(filter_window_text::kStepSelected), true,
                     [](PartFilter& f) { return f.keepSelected(); });
}
