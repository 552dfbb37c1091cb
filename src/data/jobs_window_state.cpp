// The jobs window's state and commands.
#include "data/jobs_window_state.h"

#include "core/prompter.h"
#include "data/data_module.h"

// The grid's job is set before the connections and before the first refresh, so the reset handler
// can find its row.
JobsWindowState::JobsWindowState(JobStore& store, QObject* parent)
    : QObject(parent), m_store(store), m_model(store.data().db()), m_commands(store) {
    DataModule& data = m_store.data();
    m_previousJobId = data.currentJobId();
    m_rowJobId = m_previousJobId;
    // The model connects to jobsChanged before this class does below, so on jobsChanged the list
    // is reread before readDefaultJob runs.
    m_model.follow(m_store);
    connect(&m_model, &JobsModel::databaseFailed, this, &JobsWindowState::tell);
    connect(&m_model, &JobsModel::editRefused, this,
            [this](int, int, const QString& message) { tell(message); });
    connect(&m_model, &JobsModel::editingChanged, this, &JobsWindowState::changed);
    // The grid keeps its job when the list is read again; a job that is gone leaves the grid on the row
    // that took its place.
    connect(&m_model, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_rowBeforeReset = currentRow(); });
    connect(&m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (m_model.rowOf(m_rowJobId) < 0) {
            const int count = m_model.rowCount();
            // With the grid on row 4 of 5 and that job gone, 4 rows remain and qBound(0, 4, 3)
            // gives row 3. Before the first read the row is -1, which qBound turns into 0.
            m_rowJobId = count == 0 ? 0 : projectIdAt(qBound(0, m_rowBeforeReset, count - 1));
        }
        emit currentRowChanged(currentRow());
        emit changed();
    });
    connect(&m_model, &QAbstractItemModel::layoutChanged, this,
            [this] { emit currentRowChanged(currentRow()); });
    connect(&m_store, &JobStore::jobsChanged, this, [this] {
        readDefaultJob();
        emit changed();
    });
    m_model.refresh();
    // When the current job is not listed, the grid goes to the first row, or to none (id 0) when
    // the list is empty.
    if (m_model.rowOf(m_rowJobId) < 0) m_rowJobId = projectIdAt(0);
    readDefaultJob();
}

bool JobsWindowState::showsBits2() const {
    return m_store.data().database().config().dxfTwice;
}

bool JobsWindowState::showsCaptions() const {
    return m_store.data().settings().get<"ShowCaptions">();
}

void JobsWindowState::tell(const QString& message) {
    // Empty messages are skipped, such as an empty errorString.
    if (!message.isEmpty()) m_store.data().prompter().inform(message);
}

void JobsWindowState::readDefaultJob() {
    JobRef job;
    // m_defaultJob takes the job even when the read failed; the user is then told why.
    if (!m_store.getDefaultJob(job)) tell(m_store.errorString());
    m_defaultJob = job;
}

int JobsWindowState::currentRow() const {
    // A job id of 0 means the grid is on no row.
    return m_rowJobId != 0 ? m_model.rowOf(m_rowJobId) : -1;
}

void JobsWindowState::setCurrentRow(int row) {
    const int id = projectIdAt(row);
    if (id == m_rowJobId) return;
    // As a dataset posts a row when its cursor moves on.
    if (m_model.isEditing() && m_model.editRow() != row) m_model.saveEdit();
    m_rowJobId = id;
    // Only changed() is emitted: the grid moved itself, so no currentRowChanged is needed.
    emit changed();
}

void JobsWindowState::moveToJob(int projectId) {
    // A job that is not listed is ignored and the grid stays put.
    if (m_model.rowOf(projectId) < 0) return;
    m_rowJobId = projectId;
    emit currentRowChanged(currentRow());
}

// While a row is in edit mode only Save, Cancel, Print, Select (with a row) and Close, as canLeave
// allows, are enabled. Merge needs at least two jobs.
JobsButtons JobsWindowState::buttons() const {
    const bool hasRow = currentRow() >= 0;
    const bool browsing = !m_model.isEditing();
    const int count = m_model.rowCount();
    JobsButtons b;
    b.add = browsing;
    b.remove = hasRow && browsing;
    b.edit = hasRow && browsing;
    b.save = !browsing;
    b.cancel = !browsing;
    b.print = true;
    b.select = hasRow;
    b.close = canLeave();
    b.setDefault = hasRow && browsing;
    b.updateAll = count > 0 && browsing;
    b.rename = hasRow && browsing;
    b.merge = hasRow && count > 1 && browsing;
    return b;
}

bool JobsWindowState::canLeave() const {
    // Delete one of three jobs and leaving is refused until a job is chosen; delete the last job
    // and it is allowed.
    return !m_deleted || m_model.rowCount() == 0;
}

bool JobsWindowState::saveEdits() {
    return !m_model.isEditing() || m_model.saveEdit();
}

JobCommandResult JobsWindowState::finish(JobCommandResult result) {
    emit changed();
    return result;
}

JobCommandResult JobsWindowState::add() {
    if (!saveEdits()) return JobCommandResult::Failed;
    JobCommandResult result;
    {
        const PromptCaption caption(m_store.data().prompter(),
                                    QString::fromUtf8(jobs_window_text::kAddCaption));
        result = m_commands.add();
    }
    // The grid follows whatever job the data module holds as current after the command.
    if (result == JobCommandResult::Done) moveToJob(m_store.data().currentJobId());
    return finish(result);
}

JobCommandResult JobsWindowState::rename() {
    const int id = projectIdAt(currentRow());
    // With no row there is nothing to rename, so no pending edit is saved.
    if (id == 0) return JobCommandResult::Refused;
    if (!saveEdits()) return JobCommandResult::Failed;
    const PromptCaption caption(m_store.data().prompter(),
                                QString::fromUtf8(jobs_window_text::kRenameCaption));
    return finish(m_commands.rename(id));
}

JobCommandResult JobsWindowState::remove(Confirm confirm) {
    const int id = projectIdAt(currentRow());
    if (id == 0) return JobCommandResult::Refused;
    // A row in edit mode is deleted as it stands.
    if (m_model.isEditing()) m_model.cancelEdit();
    const JobCommandResult result = m_commands.remove(id, confirm);
    // Only a completed delete locks leaving through canLeave.
    if (result == JobCommandResult::Done) m_deleted = true;
    return finish(result);
}

JobCommandResult JobsWindowState::merge() {
    const int id = projectIdAt(currentRow());
    if (id == 0) return JobCommandResult::Refused;
    if (!saveEdits()) return JobCommandResult::Failed;
    JobCommandResult result;
    {
        const PromptCaption caption(m_store.data().prompter(),
                                    QString::fromUtf8(jobs_window_text::kMergeCaption));
        result = m_commands.merge(id);
    }
    if (result == JobCommandResult::Done) {
        // partsChanged reports this job afterwards.
        m_changedJobs.insert(id);
        moveToJob(id);
    }
    return finish(result);
}

JobCommandResult JobsWindowState::select() {
    const int row = currentRow();
    if (row < 0) return JobCommandResult::Refused;
    if (!saveEdits()) return JobCommandResult::Failed;
    // The command gets the job's name, not its id.
    return finish(m_commands.select(m_model.nameAt(row)));
}

JobCommandResult JobsWindowState::setDefault() {
    const int id = projectIdAt(currentRow());
    if (id == 0) return JobCommandResult::Refused;
    if (!saveEdits()) return JobCommandResult::Failed;
    return finish(m_commands.setDefault(id));
}

JobCommandResult JobsWindowState::updateAll() {
    if (!saveEdits()) return JobCommandResult::Failed;
    return finish(m_commands.updateAll());
}

void JobsWindowState::print() {
    m_store.data().prompter().inform(QString::fromUtf8(jobs_window_text::kPrintMessage));
}

bool JobsWindowState::runAction(RecordAction action, Confirm confirm) {
    switch (action) {
    case RecordAction::Insert:
        return false;
    case RecordAction::Delete:
        return remove(confirm) == JobCommandResult::Done;
    case RecordAction::Edit:
        // With no row, currentRow() is -1 and beginEdit returns false.
        return m_model.beginEdit(currentRow());
    case RecordAction::Save:
        return m_model.saveEdit();
    case RecordAction::Cancel:
        m_model.cancelEdit();
        return true;
    }
    return false;
}

void JobsWindowState::altPressed(int column) {
    // Bits2 counts only while it is shown.
    const bool bitsColumn = column == JobsModel::Bits || (column == JobsModel::Bits2 && showsBits2());
    const int row = currentRow();
    if (!bitsColumn || row < 0) return;
    // Read through EditRole, so the held value is an int.
    m_heldBits = HeldBits{column, m_model.index(row, column).data(Qt::EditRole)};
}

bool JobsWindowState::altClicked(int row) {
    if (!m_heldBits || projectIdAt(row) == 0) return false;
    // setCurrentRow saves any other waiting row before this one enters edit mode.
    setCurrentRow(row);
    if (!m_model.beginEdit(row)) return false;
    // The row is in edit mode, so the value waits for Save. The held value stays for further
    // clicks until keyReleased.
    const bool written = m_model.setData(m_model.index(row, m_heldBits->column), m_heldBits->value);
    emit changed();
    return written;
}

void JobsWindowState::keyReleased() {
    m_heldBits.reset();
}

bool JobsWindowState::restorePreviousJob() {
    // Cancelled first, so nothing typed since the last save reaches the database.
    m_model.cancelEdit();
    DataModule& data = m_store.data();
    if (data.currentJobId() == m_previousJobId) return true;
    QString name;
    if (m_previousJobId != 0 && m_store.jobName(m_previousJobId, name)) {
        if (m_store.selectJob(name)) return true;
    }
    // An empty store error is taken to mean the job is gone, not that the database failed.
    if (!m_store.errorString().isEmpty()) {
        tell(m_store.errorString());
        return false;
    }
    // The job shown before is gone: no job is current, as after deleting it.
    data.setCurrentJob(0, {}, data.jobBits(), data.jobBits2());
    return true;
}
