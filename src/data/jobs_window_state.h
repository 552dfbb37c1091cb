#pragma once
// The jobs window without its widgets: the job list and the row the grid is on, what each button does and
// when it may be pressed, copying option bits from row to row, and how the window may be left.

#include "data/job_commands.h"
#include "data/job_store.h"
#include "data/jobs_model.h"
#include "data/record_actions.h"

#include <QObject>
#include <QSet>

#include <optional>

// The texts of the jobs window, word for word.
namespace jobs_window_text {
inline constexpr char kCaption[] = "Jobs";
inline constexpr char kAdd[] = "Add";
inline constexpr char kAddHint[] = "Add New Job";
inline constexpr char kDelete[] = "Delete";
inline constexpr char kDeleteHint[] = "Delete Job";
inline constexpr char kEdit[] = "Edit";
inline constexpr char kSave[] = "Save";
inline constexpr char kCancel[] = "Cancel";
inline constexpr char kPrint[] = "Print";
inline constexpr char kPrintHint[] = "Print Job List";
inline constexpr char kSelect[] = "Select";
inline constexpr char kSelectHint[] = "Use Selected Job";
inline constexpr char kClose[] = "Close";
inline constexpr char kCloseHint[] = "Cancel  do not change Jobs";
inline constexpr char kSetDefault[] = "Set As Default";
inline constexpr char kUpdateAll[] = "Update All";
inline constexpr char kRename[] = "Rename Job";
inline constexpr char kRenameHint[] = "Or press F2 to rename a Job.";
inline constexpr char kMerge[] = "Merge Job";
inline constexpr char kAddCaption[] = "Add Empty Job";
inline constexpr char kRenameCaption[] = "Enter new Name";
inline constexpr char kMergeCaption[] = "Enter a Project ID that you wish to merg";
inline constexpr char kPrintMessage[] = "Future Version will have a report";
// Ours: the default job's panel, the hints of the buttons without one, and why Close is disabled.
inline constexpr char kDefaultJob[] = "Default Job";
inline constexpr char kDefaultId[] = "ID:";
inline constexpr char kDefaultName[] = "Name:";
inline constexpr char kEditHint[] = "Edit the note and the bits of the selected job";
inline constexpr char kSaveHint[] = "Save the job being edited";
inline constexpr char kCancelHint[] = "Drop the changes of the job being edited";
inline constexpr char kSetDefaultHint[] = "New jobs take the bits of the default job";
inline constexpr char kUpdateAllHint[] = "Give every job the bits of the default job";
inline constexpr char kMergeHint[] = "Move the parts of another job into the selected job";
inline constexpr char kChooseAfterDelete[] = "A job was deleted: choose the job to work on with Select.";
} // namespace jobs_window_text

// Which of the window's buttons may be pressed.
struct JobsButtons {
    bool add = false;
    bool remove = false;
    bool edit = false;
    bool save = false;
    bool cancel = false;
    bool print = false;
    bool select = false;
    bool close = false;
    bool setDefault = false;
    bool updateAll = false;
    bool rename = false;
    bool merge = false;
    bool operator==(const JobsButtons&) const = default;
};

class JobsWindowState : public QObject, public RecordActions {
    Q_OBJECT
public:
    // Opening the window: the current job is remembered, the list is read (sorted by name) with the grid on
    // the current job's row, and the default job is read.
    explicit JobsWindowState(JobStore& store, QObject* parent = nullptr);

    JobsModel& model() { return m_model; }
    JobStore& store() { return m_store; }
    // The job current when the window opened; 0 for none.
    int previousJobId() const { return m_previousJobId; }
    // The default job as its panel shows it; ID 0 for none.
    JobRef defaultJob() const { return m_defaultJob; }
    // The second group of bits is shown only while DXF files are written twice.
    bool showsBits2() const;
    // Tool bar buttons with their captions (the ShowCaptions setting).
    bool showsCaptions() const;

    // The grid's row; -1 for none. Moving to another row saves a row in edit mode first.
    int currentRow() const;
    void setCurrentRow(int row);
    JobsButtons buttons() const;
    // Whether the window may be left without choosing a job (Close, Esc, the window's close box): not
    // once a job was deleted while jobs remain to choose from, but always when no job is left.
    bool canLeave() const;

    // The buttons, on the grid's row. Questions and messages go through the data module's prompter, the
    // input boxes under their captions.
    JobCommandResult add();
    JobCommandResult rename();
    JobCommandResult remove(Confirm confirm = Confirm::Ask);
    // Done: the row's job holds the other one's parts and is current; the window closes as with Select.
    JobCommandResult merge();
    // Done: the row's job is current; the window closes with OK.
    JobCommandResult select();
    JobCommandResult setDefault();
    JobCommandResult updateAll();
    void print();
    // Edit, Save and Cancel of the grid's row and Delete as remove(); a new row typed into the grid
    // (Insert) is refused, jobs are added only with Add.
    bool runAction(RecordAction action, Confirm confirm) override;

    // Copying option bits: Alt pressed while the grid is on a Bits or Bits2 cell remembers its value; each
    // Alt + left click on a row then writes it into that row's cell of the same column and leaves the row
    // in edit mode; releasing any key forgets the value.
    void altPressed(int column);
    // True when a value was written.
    bool altClicked(int row);
    void keyReleased();
    bool holdsBits() const { return m_heldBits.has_value(); }

    // The window was left without choosing a job with OK: a row in edit mode drops its changes and the job
    // current before becomes current again, or none when it is gone. False when the database failed (the
    // user was told).
    bool restorePreviousJob();
    // The parts of that job changed while the window was open (another job was merged into it).
    bool partsChanged(int projectId) const { return m_changedJobs.contains(projectId); }

signals:
    // The list, the row, the edit mode or the default job changed: the buttons and panels show it anew.
    void changed();
    // The grid is to show this row as its current one (-1: none), after the list was read or sorted again
    // or a command moved to another job.
    void currentRowChanged(int row);

private:
    int projectIdAt(int row) const { return m_model.projectIdAt(row); }
    // The grid goes to that job's row.
    void moveToJob(int projectId);
    void readDefaultJob();
    // Tells the user about a failed read or write of the list.
    void tell(const QString& message);
    // Saves a row in edit mode before a command; false when that failed.
    bool saveEdits();
    JobCommandResult finish(JobCommandResult result);

    JobStore& m_store;
    JobsModel m_model;
    JobCommands m_commands;
    int m_previousJobId = 0;
    int m_rowJobId = 0;        // the job of the grid's row
    int m_rowBeforeReset = -1; // the grid's row while the list is read again
    JobRef m_defaultJob;
    bool m_deleted = false; // a job was deleted since the window opened
    QSet<int> m_changedJobs;
    struct HeldBits {
        int column;
        QVariant value;
    };
    std::optional<HeldBits> m_heldBits;
};
