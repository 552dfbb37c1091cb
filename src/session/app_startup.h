#pragma once
// One start-up for every front end: the process-wide settings, the single-instance lock, and the
// database, data module, jobs, machining data and session built in their order and owned together.

#include "data/data_folder.h"
#include "data/data_module.h"
#include "data/job_database.h"
#include "data/job_store.h"
#include "rules/dxf_data.h"
#include "session/session.h"

#include <QString>

#include <memory>
#include <optional>

class Prompter;
class QLockFile;

// What the window says when another program holds the data folder's lock.
inline constexpr char kAlreadyRunningMessage[] = "Voranta is already running.";
// The single-instance lock, a file in the data folder: one running program per data folder.
inline constexpr char kInstanceLockName[] = "voranta.lock";
// How long a start waits for a lock that is being taken or given up at that moment.
inline constexpr int kInstanceLockTimeoutMs = 200;

// The settings that hold for the whole process. Every front end calls this once, right after creating
// its Q(Core)Application (which, on Unix, hands the user's locale to the C library) and before anything
// else runs:
// - QLocale's default is the C locale, so no number text Qt makes follows the user's locale;
// - the C library formats and reads numbers in the "C" locale (LC_NUMERIC), so printf and strtod use
//   '.' too.
// Our own number texts come from core/units.h, which depends on neither; these keep every other
// conversion in line with it.
void ApplyProcessSettings();

enum class StartupFailure {
    None,
    AlreadyRunning, // another program holds the data folder's lock; errorString() is kAlreadyRunningMessage
    NoDatabase,     // MissingDatabase::Refuse and the data folder has no database; nothing was created
    Failed,         // errorString() says why
};

struct StartupOptions {
    // What a data folder without a database gets: a new one (the program, db init) or a refusal.
    MissingDatabase missing = MissingDatabase::Create;
    // Take the single-instance lock before anything else (the desktop program; the command line does not).
    bool singleInstance = false;
    // Start the machining data: rule sets, switches, label choices, layer names and drawer systems.
    bool machiningData = false;
    // For a run that only reads: the database is opened read-only and nothing is written, at start-up,
    // while running or on closing (see DatabaseAccess::ReadOnly); a missing database is refused. Otherwise
    // start-up writes only what a database needs to be used at all (a new or upgraded schema, first-start
    // values).
    bool readOnly = false;
};

// Owns everything a front end works on. Objects return bool and keep errorString(), as everywhere.
class AppStartup {
public:
    explicit AppStartup(Prompter& prompter, const DataFolder& folder = DataFolder::fromEnvironment());
    // close(), then the lock is given up.
    ~AppStartup();
    AppStartup(const AppStartup&) = delete;
    AppStartup& operator=(const AppStartup&) = delete;

    // In order: the lock (when asked); config.ini and the choice of database through the prompter; the
    // database opened, created or upgraded; the data module; the jobs, with the job of the last run
    // current (selecting it writes nothing); the machining data (when asked); the session, built but not
    // read (its reader picks the job to show first). On failure failure() and errorString() say why and
    // nothing stays open; the lock, once taken, is kept until destruction.
    bool open(const StartupOptions& options = {});
    // Everything in reverse order; the database saves the settings unless the run was read-only. False
    // when that failed (errorString()). The lock is kept: the program holding it is still running.
    bool close();
    bool isOpen() const { return m_session != nullptr; }
    StartupFailure failure() const { return m_failure; }
    QString errorString() const { return m_error; }

    // The single-instance lock alone, as open() takes it with singleInstance: the data folder is created
    // when missing and a lock left by a program that is no longer running is taken over. False with
    // AlreadyRunning when another running program holds it, or with Failed when it cannot be written.
    bool lockInstance();
    bool holdsInstanceLock() const;
    bool anotherInstanceRunning() const { return m_failure == StartupFailure::AlreadyRunning; }
    QString lockFilePath() const;

    const DataFolder& folder() const { return m_database.folder(); }
    Prompter& prompter() { return m_prompter; }
    // Valid from open() on (the database also before, closed).
    JobDatabase& database() { return m_database; }
    DataModule& data() { return *m_data; }
    JobStore& jobs() { return *m_jobs; }
    Session& session() { return *m_session; }
    // Only when opened with machiningData.
    bool hasMachiningData() const { return m_machining.has_value(); }
    TDxfData& machining() { return *m_machining; }

private:
    bool fail(StartupFailure failure, const QString& error);
    // Fails a start after the database was opened: everything built is given up, nothing saved.
    bool abandon(const QString& error);
    void release();

    Prompter& m_prompter;
    std::unique_ptr<QLockFile> m_lock;
    JobDatabase m_database;
    std::unique_ptr<DataModule> m_data;
    std::unique_ptr<JobStore> m_jobs;
    std::optional<TDxfData> m_machining;
    std::unique_ptr<Session> m_session;
    StartupFailure m_failure = StartupFailure::None;
    QString m_error;
};
