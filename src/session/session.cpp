// The session: its models wired together, the grid commands and the last optimization's lists.
#include "session/session.h"

// Members are built in the order the class declares them, not the order of this list. m_offcuts is
// handed m_materials, which is declared before it, so moving declarations around could pass it a
// model not yet constructed.
Session::Session(DataModule& data, QObject* parent)
    : QObject(parent), m_data(data), m_materials(data), m_offcuts(data, m_materials), m_edgings(data),
      m_parts(data), m_undo(data) {
    // The parts grid looks up edging codes in the session's own list, and asks the session (as
    // PlacementStatus, through wasPlaced and wasSkipped) how the last optimization treated each
    // row.
    m_parts.setEdgingList(&m_edgingList);
    m_parts.setPlacementStatus(this);
    // The grids' refusals and database failures reach the user as messages; a window may show the
    // refusals of typed values beside the cell instead.
    for (RecordModel* model :
         std::initializer_list<RecordModel*>{&m_materials, &m_offcuts, &m_edgings, &m_parts})
        ShowRecordMessages(*model, m_data.prompter());
    connect(&m_parts, &PartModel::partSaved, this, &Session::onPartSaved);
    // The parts grid shows material names and edge banding: it follows every change of them.
    const auto materialsChanged = [this] { m_parts.reloadLookups(); };
    connect(&m_materials, &RecordModel::recordSaved, this, materialsChanged);
    connect(&m_materials, &RecordModel::recordDeleted, this, materialsChanged);
    connect(&m_edgings, &RecordModel::recordSaved, this, &Session::ReloadEdgingCodes);
    connect(&m_edgings, &RecordModel::recordDeleted, this, &Session::ReloadEdgingCodes);
    // A job reset that arrives while busy only sets m_rebuildPending. The busyChanged(false)
    // handler below then runs the deferred rebuild once the last SessionBusy is gone.
    connect(&m_data, &DataModule::jobReset, this, &Session::onJobReset);
    connect(this, &Session::busyChanged, this, [this](bool busy) {
        if (!busy && m_rebuildPending) onJobReset();
    });
    // The materials list's lines show thicknesses in the display unit.
    connect(&m_data, &DataModule::settingsChanged, this,
            [this] { m_materialsList.setLengthUnit(m_data.lengthUnit()); });
    // This runs after the other connections, so every parts, sheets and off-cuts write from here
    // on goes through the undo journal.
    connectUndo();
}

// A failed edging read is reported here. The three refreshes before the return all run regardless
// of one another, but m_parts.refresh() is reached only when the first three succeeded. m_opened
// is set even on failure, so later job resets still rebuild the list.
bool Session::open() {
    QString error;
    const bool edgingsRead = m_edgingList.RebuildEdgingList(m_data.db(), &error);
    if (!edgingsRead) m_data.prompter().inform(error);
    const bool materialsRead = m_materials.refresh();
    const bool edgingRowsRead = m_edgings.refresh();
    m_opened = true;
    return edgingsRead && materialsRead && edgingRowsRead && m_parts.refresh();
}

// The pending flag is cleared before rebuilding, so a reset arriving during the rebuild is not
// lost behind a stale flag.
void Session::onJobReset() {
    // Before open() nothing of the job is shown yet; the import builds the new job's list itself.
    if (!m_opened || m_ownListDepth > 0) return;
    if (busy()) {
        m_rebuildPending = true;
        return;
    }
    m_rebuildPending = false;
    clearOptimizationLists();
    emit jobReloaded(RebuildMaterialsList());
}

bool Session::ReloadEdgingCodes() {
    QString error;
    const bool read = m_edgingList.RebuildEdgingList(m_data.db(), &error);
    if (!read) m_data.prompter().inform(error);
    m_parts.redisplay();
    return read;
}

// Texts are read as Latin-1; with no translator set, the English text comes back unchanged.
QString Session::translated(const char* text) const {
    const QString english = QString::fromLatin1(text);
    return m_translate ? m_translate(english) : english;
}

// The stored value is normalised through LengthUnitFromStored, and the unit applied is read back
// from the data module rather than taken from the argument.
void Session::SetDisplayUnits(int unit) {
    m_data.settings().set<"DisplayUnits">(int(LengthUnitFromStored(unit)));
    const LengthUnit shown = m_data.lengthUnit();
    m_materialsList.setLengthUnit(shown);
    m_parts.redisplay();
    m_materials.redisplay();
    m_offcuts.redisplay();
    m_edgings.redisplay();
}

// Only the outermost guard signals. With two nested guards the depth goes 0→1 (emits true), 1→2
// (silent), 2→1 (silent), 1→0 (emits false).
SessionBusy::SessionBusy(Session& session) : m_session(session) {
    if (m_session.m_busyDepth++ == 0) emit m_session.busyChanged(true);
}

SessionBusy::~SessionBusy() {
    if (--m_session.m_busyDepth == 0) emit m_session.busyChanged(false);
}

bool Session::refuseWhileBusy() {
    if (!busy()) return true;
    m_data.prompter().inform(translated(kSessionBusyMessage));
    return false;
}

// Column names match exactly and case-sensitively; "hasgrain" falls through to false.
bool Session::ToggleField(const QString& column) {
    if (!refuseWhileBusy()) return false;
    if (column == QLatin1String("HasGrain")) return m_materials.toggle(MaterialModel::HasGrain);
    if (column == QLatin1String("Base")) return m_parts.toggle(PartModel::Base);
    if (column == QLatin1String("Flag")) return m_parts.toggle(PartModel::Flag);
    if (column == QLatin1String("Option")) return m_parts.toggle(PartModel::Option);
    return false;
}

// An out-of-range action is rejected before the busy check, so it returns false without telling
// the user. Dataset 4 yields false until setJobsActions has supplied a target.
bool Session::NavigateAction(int dataset, int action, Confirm confirm) {
    if (action < 0 || action >= kRecordActionCount) return false;
    if (!refuseWhileBusy()) return false;
    RecordActions* target = nullptr;
    switch (dataset) {
    case int(Dataset::Parts):
        target = &m_parts;
        break;
    case int(Dataset::Materials):
        target = &m_materials;
        break;
    case int(Dataset::OffCuts):
        target = &m_offcuts;
        break;
    case int(Dataset::Edgings):
        target = &m_edgings;
        break;
    case int(Dataset::Jobs):
        target = m_jobsActions;
        break;
    default:
        break;
    }
    return target && target->runAction(RecordAction(action), confirm);
}

// The hash sets mirror the vectors for constant-time lookups from the grid. Redisplaying makes the
// parts grid re-ask wasPlaced and wasSkipped.
void Session::setOptimizationLists(std::vector<int> accepted, std::vector<SkippedRow> skipped) {
    m_accepted = std::move(accepted);
    m_skipped = std::move(skipped);
    m_acceptedSet = {m_accepted.begin(), m_accepted.end()};
    m_skippedSet.clear();
    for (const SkippedRow& s : m_skipped)
        m_skippedSet.insert(s.row);
    m_parts.redisplay();
}

// The sum is kept as 64-bit so that many rows with large refused counts cannot overflow it.
int64_t Session::skippedInstances() const {
    int64_t n = 0;
    for (const SkippedRow& s : m_skipped)
        n += s.count;
    return n;
}

// A row listed as both accepted and skipped counts as skipped, never as placed.
bool Session::wasPlaced(int partRowId) const {
    return m_acceptedSet.contains(partRowId) && !m_skippedSet.contains(partRowId);
}

bool Session::wasSkipped(int partRowId) const {
    return m_skippedSet.contains(partRowId);
}
