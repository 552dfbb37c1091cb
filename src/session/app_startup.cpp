// The start-up shared by the front ends.
#include "session/app_startup.h"

#include "core/prompter.h"

#include <QDir>
#include <QLocale>
#include <QLockFile>

#include <clocale>

void ApplyProcessSettings() {
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, "C");
}

AppStartup::AppStartup(Prompter& prompter, const DataFolder& folder)
    : m_prompter(prompter), m_database(folder) {}

AppStartup::~AppStartup() {
    close();
    m_lock.reset();
}

bool AppStartup::fail(StartupFailure failure, const QString& error) {
    m_failure = failure;
    m_error = error;
    return false;
}

QString AppStartup::lockFilePath() const {
    return folder().filePath(QString::fromLatin1(kInstanceLockName));
}

bool AppStartup::holdsInstanceLock() const {
    return m_lock && m_lock->isLocked();
}

bool AppStartup::lockInstance() {
    if (holdsInstanceLock()) return true;
    QString why;
    if (!folder().create(&why)) return fail(StartupFailure::Failed, why);
    auto lock = std::make_unique<QLockFile>(lockFilePath());
    // Held for the whole run: never stale by age, only when the program that wrote it is gone (QLockFile
    // compares the process ID and its name).
    lock->setStaleLockTime(0);
    if (lock->tryLock(kInstanceLockTimeoutMs)) {
        m_lock = std::move(lock);
        return true;
    }
    if (lock->error() == QLockFile::LockFailedError)
        return fail(StartupFailure::AlreadyRunning, QString::fromLatin1(kAlreadyRunningMessage));
    return fail(
        StartupFailure::Failed,
        QStringLiteral("Cannot create the lock file %1").arg(QDir::toNativeSeparators(lockFilePath())));
}

bool AppStartup::open(const StartupOptions& options) {
    if (isOpen()) return true;
    m_failure = StartupFailure::None;
    m_error.clear();
    if (options.singleInstance && !lockInstance()) return false;

    m_database.setSaveSettingsOnClose(!options.readOnly);
    if (!m_database.open(m_prompter, options.missing,
                         options.readOnly ? DatabaseAccess::ReadOnly : DatabaseAccess::ReadWrite))
        return fail(m_database.databaseMissing() ? StartupFailure::NoDatabase : StartupFailure::Failed,
                    m_database.errorString());
    m_data = std::make_unique<DataModule>(m_database, m_prompter);
    m_jobs = std::make_unique<JobStore>(*m_data);
    // No saved job, or one that no longer exists, leaves no job current.
    if (!m_jobs->selectSavedJob() && !m_jobs->errorString().isEmpty()) return abandon(m_jobs->errorString());
    if (options.machiningData) {
        m_machining.emplace(m_database.db(), m_prompter);
        if (!m_machining->start()) return abandon(m_machining->errorString());
    }
    m_session = std::make_unique<Session>(*m_data);
    return true;
}

void AppStartup::release() {
    m_session.reset();
    m_machining.reset();
    m_jobs.reset();
    m_data.reset();
}

bool AppStartup::abandon(const QString& error) {
    const QString why = error; // it may belong to what goes away
    release();
    // A start that failed leaves the settings as they were stored.
    m_database.setSaveSettingsOnClose(false);
    m_database.close();
    return fail(StartupFailure::Failed, why);
}

bool AppStartup::close() {
    const bool wasOpen = m_database.isOpen();
    release();
    if (!wasOpen || m_database.close()) return true;
    return fail(StartupFailure::Failed, m_database.errorString());
}
