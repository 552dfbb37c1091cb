#pragma once
// The jobs of the database: choosing the current job, adding, renaming, merging and deleting jobs, the
// default job and the jobs' option bits.

#include <QObject>
#include <QString>

class DataFolder;
class DataModule;

// The messages and questions of the job operations and of the jobs window, word for word.
namespace job_text {
inline constexpr char kNewJobPrompt[] = "New Job";
inline constexpr char kNewNamePrompt[] = "New Name";
inline constexpr char kMergeIdPrompt[] = "Job ID";
inline constexpr char kNameTooShort[] = "A Job name must be at least 4 characters long.";
inline constexpr char kJobExists[] = "The job already exists. Job names must be unique.";
inline constexpr char kNameTaken[] = "Project Name already exists. Please choose a different Name.";
inline constexpr char kNotAnInteger[] = "Please enter a valid integer value.";
inline constexpr char kMergeIntoItself[] =
    "The ID you entered is the Current Project.\nPlease choose a different Project.";
inline constexpr char kNoSuchId[] = "Project ID does not exist. Please choose a different Project.";
inline constexpr char kDeleteDefault[] = "You can not delete the default Job.";
inline constexpr char kConfirmDelete[] = "Do you wish to delete the selected Job?";
inline constexpr char kNeedDefault[] = "You need a Default Project with a non 0 ID before updating all";
// Ours: names the stored column cannot hold, or that could not be chosen again.
inline constexpr char kNameEmpty[] = "A Job name cannot be empty.";
inline constexpr char kNameTooLong[] = "A Job name can be at most 50 characters long.";
} // namespace job_text

// The longest name the job list holds.
inline constexpr int kMaxJobNameLength = 50;

struct JobRef {
    int projectId = 0;
    QString name;
    bool operator==(const JobRef&) const = default;
};

struct JobBits {
    int bits = 0;
    int bits2 = 0;
    bool operator==(const JobBits&) const = default;
};

// The current time as job dates are stored: local time, "yyyy-MM-ddTHH:mm:ss.zzz".
QString JobTimestamp();

// The folder of a job's files and exports below the jobs folder; the name is made safe to use as one
// folder name first, so that no job name reaches outside the jobs folder.
QString JobFolderPath(const DataFolder& folder, const QString& jobName);

// Every operation starts by clearing errorString(). An operation that returns false either refused (the
// user was told through the data module's prompter, or the answer was plainly "no") and left errorString()
// empty, or failed in the database and says why in errorString(); either way nothing was changed.
class JobStore : public QObject {
    Q_OBJECT
public:
    explicit JobStore(DataModule& data, QObject* parent = nullptr);

    DataModule& data() { return m_data; }
    QString errorString() const { return m_error; }

    // Makes the job of exactly that name current, remembers it as the job to open next time (unless the
    // database is open read-only) and, when its Bits are above 0, offers its bits to the options editor.
    // False when there is no such job.
    bool selectJob(const QString& name);
    // selectJob with the job remembered in the settings (start-up); it writes nothing.
    bool selectSavedJob();
    // Whether a job of that name exists, without regard to letter case.
    bool jobExists(const QString& name);
    // The job of exactly that name, else the only one of that name without regard to letter case.
    bool findJob(const QString& name, JobRef& job);
    // The name of a job; false when there is none of that ID.
    bool jobName(int projectId, QString& name);

    // Appends a job with an empty note, both dates now and the current option bits, and selects it. The
    // name is stored as given; the jobs window checks it first (JobCommands).
    bool addJob(const QString& name);
    // The entry point of the parts import. With replace the job of that name (found as findJob finds it)
    // gets both dates now and the default job's bits, and loses its parts, plans and cabinet data;
    // without replace, or when there is no such job, a new job is appended with the default job's bits.
    // The job becomes current and is remembered in the settings. Appending refuses, with the message, a
    // name that exists, and one that is empty or too long.
    bool createOrReplaceJob(bool replace, const QString& name);
    // Renames a job; the name is compared with the others with regard to letter case. Refuses, with a
    // message, a name in use, an empty one and one that is too long.
    bool renameJob(int projectId, const QString& newName);
    // Moves the parts and cabinet data of the job whose ID is otherIdText into the receiving job, deletes
    // the other job and its plans (in one transaction) and selects the receiving job. The checks of the
    // text tell the user what is wrong.
    bool mergeJob(int receivingId, const QString& otherIdText);
    // Deletes the parts, plans and cabinet data of a job, all or nothing.
    bool deleteJobData(int projectId);
    // Deletes a job with all its data, all or nothing. The current job, when deleted, is no longer current.
    bool deleteJob(int projectId);

    // The default job; ID 0 and the empty name when the settings name no single job.
    bool getDefaultJob(JobRef& job);
    bool setDefaultJob(int projectId);
    // The default job's bits; 0 and 0 without a default job.
    bool getDefaultJobBits(JobBits& bits);
    // Gives every job the bits of that job. Fails, changing nothing, when there is no such job.
    bool copyBitsToAllJobs(int projectId);
    // Writes the current option bits into the current job's row (nothing to do without a current job).
    bool storeJobBits();
    // The current job's Modified_Date becomes now; called after every change of its parts.
    bool touchJob();

signals:
    // The list of jobs or a job's row changed; lists of jobs read them again.
    void jobsChanged();
    // A job was selected whose Bits are above 0: the options editor applies these bits.
    void optionBitsSelected(int bits, int bits2);
    // The parts, plans and cabinet data of a job were deleted (the job itself may remain).
    void jobDataDeleted(int projectId);

private:
    bool fail(const QString& what, const QString& why);
    bool refuse(const char* message);
    bool select(const QString& name, bool remember);
    bool checkNewName(const QString& name);
    bool rememberJob(const QString& name);
    bool readBits(int projectId, bool& found, JobBits& bits);
    bool deleteDataOf(int projectId);
    bool appendJob(const QString& name, const JobBits& bits);

    DataModule& m_data;
    QString m_error;
};
