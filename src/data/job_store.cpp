// The job operations of the data module.
#include "data/job_store.h"

#include "core/safe_name.h"
#include "data/data_folder.h"
#include "data/data_module.h"
#include "data/import_fields.h"
#include "data/job_database.h"
#include "data/sql_savepoint.h"

#include <QDateTime>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The tables whose rows a merge hands to the receiving job, in the order they move.
constexpr const char* kMergedTables[] = {"Cabinets", "Doors", "DrawerBox", "Hardware", "Parts"};
// The data of a job, in the order it is deleted.
constexpr const char* kJobDataTables[] = {"Parts", "Plan", "Cabinets", "Doors", "DrawerBox", "Hardware"};

// Prepares the statement, binds the values to its ? placeholders by position (the first value to
// the first ?), then runs it. It returns false when either preparing or running fails, and the
// reason is left in query.lastError() for the caller to pass on. One query object can be reused
// for several statements, as the loops in mergeJob do, because each prepare replaces the previous
// statement.
bool run(QSqlQuery& query, const QString& sql, const QVariantList& values = {}) {
    if (!query.prepare(sql)) return false;
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    return query.exec();
}

// Used as the "why" half of fail(). For ID 7 the stored error reads "Cannot delete the job: there
// is no job with ID 7".
QString noSuchJob(int projectId) {
    return QStringLiteral("there is no job with ID %1").arg(projectId);
}

} // namespace

// Local time with milliseconds. Every field is fixed-width and runs from year down to millisecond,
// so two stamps compare as text in the same order as their times on the same clock.
QString JobTimestamp() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// Only builds the path: the name goes through safeFileName and is joined below jobsPath(). No
// folder is created here.
QString JobFolderPath(const DataFolder& folder, const QString& jobName) {
    return QDir(folder.jobsPath()).filePath(safeFileName(jobName));
}

JobStore::JobStore(DataModule& data, QObject* parent) : QObject(parent), m_data(data) {}

// Joins the two parts with ": ", or keeps only what when why is empty. It always returns false, so
// callers can write "return fail(...)".
bool JobStore::fail(const QString& what, const QString& why) {
    m_error = why.isEmpty() ? what : what + QStringLiteral(": ") + why;
    return false;
}

// Tells the user through the prompter and leaves m_error untouched. Callers cleared it first, so a
// refusal shows as false with an empty errorString().
bool JobStore::refuse(const char* message) {
    m_data.prompter().inform(QString::fromUtf8(message));
    return false;
}

bool JobStore::selectJob(const QString& name) {
    // A run that only reads keeps the job it opened for itself.
    return select(name, !m_data.database().isReadOnly());
}

// Passing remember as false also keeps a read-only run from writing here.
bool JobStore::selectSavedJob() {
    // The name is the stored one already, so selecting it writes nothing.
    return select(m_data.settings().get<"ProjectName">(), false);
}

// The name is matched with SQL "=" on Name. Remembering happens before the job is made current, so
// a failed write leaves the current job as it was.
bool JobStore::select(const QString& name, bool remember) {
    m_error.clear();
    QSqlQuery query(m_data.db());
    if (!run(query,
             QStringLiteral("SELECT [ProjectID], [Name], [Bits], [Bits2] FROM [Project] WHERE [Name] = ?"),
             {name}))
        return fail(QStringLiteral("Cannot read the jobs"), query.lastError().text());
    // No such row: false with m_error left empty, which tells "not found" apart from a database
    // failure.
    if (!query.next()) return false;
    const int id = query.value(0).toInt();
    const QString stored = query.value(1).toString();
    const JobBits bits{query.value(2).toInt(), query.value(3).toInt()};
    // Releases the result of the read before rememberJob writes.
    query.finish();
    // The job remembered already is not written again.
    if (remember && stored != m_data.settings().get<"ProjectName">() && !rememberJob(stored)) return false;
    m_data.setCurrentJob(id, stored, bits.bits, bits.bits2);
    // Bits of 0 or below are not offered, so selecting such a job leaves the options editor as it
    // is.
    if (bits.bits > 0) emit optionBitsSelected(bits.bits, bits.bits2);
    return true;
}

// The UPDATE has no WHERE, so every Defaults row gets the name. The in-memory setting is changed
// only after that write succeeded.
bool JobStore::rememberJob(const QString& name) {
    QSqlQuery query(m_data.db());
    if (!run(query, QStringLiteral("UPDATE [Defaults] SET [ProjectName] = ?"), {name}))
        return fail(QStringLiteral("Cannot remember the current job"), query.lastError().text());
    m_data.settings().set<"ProjectName">(name);
    return true;
}

// Also returns false on a database failure; callers tell the two cases apart through m_error, as
// checkNewName does.
bool JobStore::jobExists(const QString& name) {
    m_error.clear();
    QSqlQuery query(m_data.db());
    // Compared here rather than with SQL's lower(), which folds only ASCII letters.
    if (!run(query, QStringLiteral("SELECT [Name] FROM [Project]")))
        return fail(QStringLiteral("Cannot read the jobs"), query.lastError().text());
    // For example, a stored "KITCHEN" matches "Kitchen".
    while (query.next())
        if (query.value(0).toString().compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// An exact match wins at once, even if case-folded matches came earlier. Otherwise a case-folded
// match is used only when it is the only one. Example: with rows "Shop", "shop" and "SHOP",
// searching "shop" returns that row, while searching "sHOP" finds three folded matches and returns
// false with job empty.
bool JobStore::findJob(const QString& name, JobRef& job) {
    m_error.clear();
    job = {};
    QSqlQuery query(m_data.db());
    if (!run(query, QStringLiteral("SELECT [ProjectID], [Name] FROM [Project]")))
        return fail(QStringLiteral("Cannot read the jobs"), query.lastError().text());
    int matches = 0;
    JobRef folded;
    while (query.next()) {
        const JobRef row{query.value(0).toInt(), query.value(1).toString()};
        if (row.name == name) {
            job = row;
            return true;
        }
        if (row.name.compare(name, Qt::CaseInsensitive) == 0) {
            folded = row;
            ++matches;
        }
    }
    // Zero or several folded matches: false with m_error empty.
    if (matches != 1) return false;
    job = folded;
    return true;
}

bool JobStore::jobName(int projectId, QString& name) {
    m_error.clear();
    QSqlQuery query(m_data.db());
    if (!run(query, QStringLiteral("SELECT [Name] FROM [Project] WHERE [ProjectID] = ?"), {projectId}))
        return fail(QStringLiteral("Cannot read the jobs"), query.lastError().text());
    if (!query.next()) return false;
    name = query.value(0).toString();
    return true;
}

// Does not clear m_error and emits nothing; callers do both. The note is stored as an empty
// string, and both dates get the same stamp.
bool JobStore::appendJob(const QString& name, const JobBits& bits) {
    const QString now = JobTimestamp();
    QSqlQuery query(m_data.db());
    if (!run(query,
             QStringLiteral("INSERT INTO [Project] ([Name], [Note], [Create_Date], [Modified_Date], [Bits], "
                            "[Bits2]) VALUES (?, '', ?, ?, ?, ?)"),
             {name, now, now, bits.bits, bits.bits2}))
        return fail(QStringLiteral("Cannot add the job"), query.lastError().text());
    return true;
}

// The bits are the data module's current ones, not the default job's. jobsChanged is emitted
// before selecting, so job lists re-read the new row even when selecting it then fails.
bool JobStore::addJob(const QString& name) {
    m_error.clear();
    if (!appendJob(name, {m_data.jobBits(), m_data.jobBits2()})) return false;
    emit jobsChanged();
    return selectJob(name);
}

// Checked in this order: blank after trimming (e.g. "   "), longer than 50 QString units, then an
// existing name in any letter case. The last line turns a jobExists database failure, which
// returned false, into false with its error kept.
bool JobStore::checkNewName(const QString& name) {
    if (name.trimmed().isEmpty()) return refuse(job_text::kNameEmpty);
    if (name.size() > kMaxJobNameLength) return refuse(job_text::kNameTooLong);
    if (jobExists(name)) return refuse(job_text::kJobExists);
    return m_error.isEmpty();
}

bool JobStore::createOrReplaceJob(bool replace, const QString& name) {
    m_error.clear();
    JobBits bits;
    if (!getDefaultJobBits(bits)) return false;
    JobRef job;
    // findJob returning false with an empty m_error means no such job, so the code goes on and
    // appends one. With an error it stops. Without replace, job stays empty and a new job is
    // always appended.
    if (replace && !findJob(name, job) && !m_error.isEmpty()) return false;
    // A new name is checked before anything is written, so that its refusal is told with no transaction open.
    if (job.projectId == 0 && !checkNewName(name)) return false;

    const MessageHold held = m_data.holdMessages();
    // Every write below happens between the start of this savepoint and commit().
    SqlSavepoint savepoint(m_data.db());
    if (!savepoint.isActive())
        return fail(QStringLiteral("Cannot start the import"), savepoint.errorString());
    if (job.projectId == 0) {
        if (!appendJob(name, bits)) return false;
        QSqlQuery query(m_data.db());
        // last_insert_rowid() reads the rowid of this connection's most recent insert, which is
        // taken as the new job's ID.
        if (!run(query, QStringLiteral("SELECT last_insert_rowid()")) || !query.next())
            return fail(QStringLiteral("Cannot add the job"), query.lastError().text());
        job = {query.value(0).toInt(), name};
    } else {
        const QString now = JobTimestamp();
        QSqlQuery query(m_data.db());
        if (!run(query,
                 QStringLiteral("UPDATE [Project] SET [Create_Date] = ?, [Modified_Date] = ?, [Bits] = ?, "
                                "[Bits2] = ? WHERE [ProjectID] = ?"),
                 {now, now, bits.bits, bits.bits2, job.projectId}))
            return fail(QStringLiteral("Cannot replace the job"), query.lastError().text());
        // On the replace path, the dates and bits are reset first, and then the parts, plans and
        // cabinet data are deleted.
        if (!deleteDataOf(job.projectId)) return false;
    }
    // Inside the savepoint, so the remembered name is committed together with the job.
    if (!rememberJob(job.name)) return false;
    if (!savepoint.commit()) return fail(QStringLiteral("Cannot save the job"), savepoint.errorString());

    // Emitted whenever replace was asked, including when no job was found and a new one was
    // appended.
    if (replace) emit jobDataDeleted(job.projectId);
    emit jobsChanged();
    // The in-memory current job changes only after the commit succeeded.
    m_data.setCurrentJob(job.projectId, job.name, bits.bits, bits.bits2);
    if (bits.bits > 0) emit optionBitsSelected(bits.bits, bits.bits2);
    return true;
}

bool JobStore::renameJob(int projectId, const QString& newName) {
    m_error.clear();
    if (newName.trimmed().isEmpty()) return refuse(job_text::kNameEmpty);
    if (newName.size() > kMaxJobNameLength) return refuse(job_text::kNameTooLong);
    // Counts exact equals only. Renaming a job to its own present name counts 1 and is refused
    // with kNameTaken.
    QSqlQuery query(m_data.db());
    if (!run(query, QStringLiteral("SELECT COUNT(*) FROM [Project] WHERE [Name] = ?"), {newName}) ||
        !query.next())
        return fail(QStringLiteral("Cannot read the jobs"), query.lastError().text());
    if (query.value(0).toInt() > 0) return refuse(job_text::kNameTaken);
    // Frees the count result so the same query can carry the UPDATE.
    query.finish();

    const bool current = projectId == m_data.currentJobId();
    const MessageHold held = m_data.holdMessages();
    SqlSavepoint savepoint(m_data.db());
    if (!savepoint.isActive()) return fail(QStringLiteral("Cannot rename the job"), savepoint.errorString());
    if (!run(query, QStringLiteral("UPDATE [Project] SET [Name] = ? WHERE [ProjectID] = ?"),
             {newName, projectId}))
        return fail(QStringLiteral("Cannot rename the job"), query.lastError().text());
    // No row changed means no job has that ID; the savepoint is not committed.
    if (query.numRowsAffected() == 0)
        return fail(QStringLiteral("Cannot rename the job"), noSuchJob(projectId));
    // The job to open next time keeps being this one.
    if (current && !rememberJob(newName)) return false;
    if (!savepoint.commit()) return fail(QStringLiteral("Cannot rename the job"), savepoint.errorString());
    if (current) m_data.setCurrentJobName(newName);
    emit jobsChanged();
    return true;
}

bool JobStore::mergeJob(int receivingId, const QString& otherIdText) {
    m_error.clear();
    // An empty optional is taken as "not an integer". The checks then run in order: not an
    // integer, the receiving ID itself, an ID with no row.
    const std::optional<int> otherId = ReadImportInteger(otherIdText);
    if (!otherId) return refuse(job_text::kNotAnInteger);
    if (*otherId == receivingId) return refuse(job_text::kMergeIntoItself);
    QSqlQuery query(m_data.db());
    if (!run(query, QStringLiteral("SELECT COUNT(*) FROM [Project] WHERE [ProjectID] = ?"), {*otherId}) ||
        !query.next())
        return fail(QStringLiteral("Cannot read the jobs"), query.lastError().text());
    if (query.value(0).toInt() == 0) return refuse(job_text::kNoSuchId);
    query.finish();
    QString receivingName;
    // A false with an empty m_error means the receiving job is missing; noSuchJob then supplies
    // the reason.
    if (!jobName(receivingId, receivingName))
        return fail(QStringLiteral("Cannot merge the jobs"),
                    m_error.isEmpty() ? noSuchJob(receivingId) : m_error);

    const MessageHold held = m_data.holdMessages();
    SqlSavepoint savepoint(m_data.db());
    if (!savepoint.isActive()) return fail(QStringLiteral("Cannot merge the jobs"), savepoint.errorString());
    // Reassigns the other job's rows table by table in kMergedTables order, stopping at the first
    // failure.
    for (const char* table : kMergedTables)
        if (!run(query,
                 QStringLiteral("UPDATE [%1] SET [ProjectID] = ? WHERE [ProjectID] = ?")
                     .arg(QLatin1String(table)),
                 {receivingId, *otherId}))
            return fail(QStringLiteral("Cannot merge the jobs"), query.lastError().text());
    // The other job's plans are deleted rather than moved, then its Project row goes.
    for (const char* table : {"Plan", "Project"})
        if (!run(query, QStringLiteral("DELETE FROM [%1] WHERE [ProjectID] = ?").arg(QLatin1String(table)),
                 {*otherId}))
            return fail(QStringLiteral("Cannot merge the jobs"), query.lastError().text());
    // The receiving job's parts changed.
    if (!run(query, QStringLiteral("UPDATE [Project] SET [Modified_Date] = ? WHERE [ProjectID] = ?"),
             {JobTimestamp(), receivingId}))
        return fail(QStringLiteral("Cannot merge the jobs"), query.lastError().text());
    if (!savepoint.commit()) return fail(QStringLiteral("Cannot merge the jobs"), savepoint.errorString());

    emit jobsChanged();
    // After the commit; selecting also remembers the receiving job unless the database is
    // read-only.
    return selectJob(receivingName);
}

// Opens no savepoint of its own; every caller wraps it in one. It deletes in kJobDataTables order
// and stops at the first failing table.
bool JobStore::deleteDataOf(int projectId) {
    QSqlQuery query(m_data.db());
    for (const char* table : kJobDataTables)
        if (!run(query, QStringLiteral("DELETE FROM [%1] WHERE [ProjectID] = ?").arg(QLatin1String(table)),
                 {projectId}))
            return fail(QStringLiteral("Cannot delete the job's data"), query.lastError().text());
    return true;
}

bool JobStore::deleteJobData(int projectId) {
    m_error.clear();
    const MessageHold held = m_data.holdMessages();
    SqlSavepoint savepoint(m_data.db());
    if (!savepoint.isActive())
        return fail(QStringLiteral("Cannot delete the job's data"), savepoint.errorString());
    if (!deleteDataOf(projectId)) return false;
    if (!savepoint.commit())
        return fail(QStringLiteral("Cannot delete the job's data"), savepoint.errorString());
    emit jobDataDeleted(projectId);
    // Only after the commit, so the in-memory job is reset only when the deletion is stored.
    if (projectId == m_data.currentJobId()) m_data.resetCurrentJob();
    return true;
}

bool JobStore::deleteJob(int projectId) {
    m_error.clear();
    const MessageHold held = m_data.holdMessages();
    SqlSavepoint savepoint(m_data.db());
    if (!savepoint.isActive()) return fail(QStringLiteral("Cannot delete the job"), savepoint.errorString());
    QSqlQuery query(m_data.db());
    // The Project row is deleted first; zero rows affected stops the deletion before any data
    // table is touched.
    if (!run(query, QStringLiteral("DELETE FROM [Project] WHERE [ProjectID] = ?"), {projectId}))
        return fail(QStringLiteral("Cannot delete the job"), query.lastError().text());
    if (query.numRowsAffected() == 0)
        return fail(QStringLiteral("Cannot delete the job"), noSuchJob(projectId));
    if (!deleteDataOf(projectId)) return false;
    if (!savepoint.commit()) return fail(QStringLiteral("Cannot delete the job"), savepoint.errorString());

    // The current job becomes ID 0 with an empty name but keeps the current option bits.
    if (projectId == m_data.currentJobId()) m_data.setCurrentJob(0, {}, m_data.jobBits(), m_data.jobBits2());
    emit jobDataDeleted(projectId);
    emit jobsChanged();
    return true;
}

bool JobStore::getDefaultJob(JobRef& job) {
    m_error.clear();
    job = {};
    QSqlQuery query(m_data.db());
    if (!run(query, QStringLiteral("SELECT [ProjectID], [Name] FROM [Project] WHERE [ProjectID] = "
                                   "(SELECT DISTINCT [DefaultProjectID] FROM [Defaults])")))
        return fail(QStringLiteral("Cannot read the default job"), query.lastError().text());
    // No row: success with job empty (ID 0).
    if (!query.next()) return true;
    const JobRef found{query.value(0).toInt(), query.value(1).toString()};
    // A second row leaves job empty, so only a single match counts as the default.
    if (!query.next()) job = found;
    return true;
}

bool JobStore::setDefaultJob(int projectId) {
    m_error.clear();
    QSqlQuery query(m_data.db());
    // Updates every Defaults row and does not check that the ID exists.
    if (!run(query, QStringLiteral("UPDATE [Defaults] SET [DefaultProjectID] = ?"), {projectId}))
        return fail(QStringLiteral("Cannot set the default job"), query.lastError().text());
    m_data.settings().set<"DefaultProjectID">(projectId);
    emit jobsChanged();
    return true;
}

// Three outcomes: a failure (false), no row (true with found false and bits unchanged), or found.
bool JobStore::readBits(int projectId, bool& found, JobBits& bits) {
    found = false;
    QSqlQuery query(m_data.db());
    if (!run(query, QStringLiteral("SELECT [Bits], [Bits2] FROM [Project] WHERE [ProjectID] = ?"),
             {projectId}))
        return fail(QStringLiteral("Cannot read the job's option bits"), query.lastError().text());
    if (!query.next()) return true;
    bits = {query.value(0).toInt(), query.value(1).toInt()};
    found = true;
    return true;
}

bool JobStore::getDefaultJobBits(JobBits& bits) {
    bits = {};
    JobRef job;
    if (!getDefaultJob(job)) return false;
    bool found = false;
    // With no default job, or with a default ID whose row is missing, bits stay 0 and 0 and the
    // call succeeds.
    return job.projectId == 0 || readBits(job.projectId, found, bits);
}

bool JobStore::copyBitsToAllJobs(int projectId) {
    m_error.clear();
    bool found = false;
    JobBits bits;
    if (!readBits(projectId, found, bits)) return false;
    // Without the source row every job would lose its bits.
    if (!found) return fail(QStringLiteral("Cannot update all jobs"), noSuchJob(projectId));
    QSqlQuery query(m_data.db());
    // No WHERE, so every Project row is updated, the source job included.
    if (!run(query, QStringLiteral("UPDATE [Project] SET [Bits] = ?, [Bits2] = ?"), {bits.bits, bits.bits2}))
        return fail(QStringLiteral("Cannot update all jobs"), query.lastError().text());
    // What the current job now holds, so that storing its bits later keeps this.
    if (m_data.currentJobId() != 0) m_data.setJobBits(bits.bits, bits.bits2);
    emit jobsChanged();
    return true;
}

bool JobStore::storeJobBits() {
    m_error.clear();
    // With no current job (ID 0) there is nothing to write, and this counts as success.
    if (m_data.currentJobId() == 0) return true;
    QSqlQuery query(m_data.db());
    if (!run(query, QStringLiteral("UPDATE [Project] SET [Bits] = ?, [Bits2] = ? WHERE [ProjectID] = ?"),
             {m_data.jobBits(), m_data.jobBits2(), m_data.currentJobId()}))
        return fail(QStringLiteral("Cannot store the job's option bits"), query.lastError().text());
    return true;
}

bool JobStore::touchJob() {
    m_error.clear();
    // Likewise a success that writes nothing when no job is current.
    if (m_data.currentJobId() == 0) return true;
    QSqlQuery query(m_data.db());
    if (!run(query, QStringLiteral("UPDATE [Project] SET [Modified_Date] = ? WHERE [ProjectID] = ?"),
             {JobTimestamp(), m_data.currentJobId()}))
        return fail(QStringLiteral("Cannot mark the job as changed"), query.lastError().text());
    return true;
}
