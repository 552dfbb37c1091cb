#pragma once
// What the database commands of the command-line tool share: a prompter answered from the arguments and
// the database opened as the program opens it, with its last job current.

#include "cli_text.h"

#include "core/interrupt.h"
#include "core/prompter.h"
#include "data/data_module.h"
#include "data/job_store.h"
#include "session/app_startup.h"

#include <cstdio>
#include <optional>
#include <utility>

// The one question a command asks is answered from its arguments; confirmations by --yes. Messages go to
// standard error, as the user would see them in the window's message boxes.
class ArgumentPrompter : public Prompter {
public:
    explicit ArgumentPrompter(bool yes) : m_yes(yes) {}
    std::optional<QString> answer;

    void inform(const QString& text) override { std::fprintf(stderr, "%s\n", shown(text).constData()); }
    bool confirm(const QString& text) override {
        if (m_yes) return true;
        std::fprintf(stderr, "%s (answered no; --yes answers yes)\n", shown(text).constData());
        return false;
    }
    std::optional<QString> askText(const QString&, const QString&) override {
        return std::exchange(answer, {});
    }
    int choose(const QString& prompt, const QStringList& candidates, int) override {
        std::fprintf(stderr, "%s: %s (not asked here; the configured database is used)\n",
                     shown(prompt).constData(), shown(candidates.join(QLatin1String(", "))).constData());
        return -1;
    }

private:
    bool m_yes;
};

// What a command says when the data folder has no database.
inline constexpr char kNoDatabaseYet[] = "there is no database yet; \"voranta-cli db init\" creates one";

// The database as the program opens it (AppStartup), with the job it last had open current. Nothing is
// created: a data folder without a database is refused.
class OpenJobs {
public:
    // Closing the database (when it goes away) saves the settings as the program does, unless the command
    // opened it read-only.
    explicit OpenJobs(ArgumentPrompter& prompter) : m_startup(prompter) {}

    // False also when a Ctrl+C came while opening (nothing said): the command stops there.
    bool open(const char* command, StartupOptions options = {}) {
        options.missing = MissingDatabase::Refuse;
        if (m_startup.open(options)) return !InterruptRequested();
        return fail(command, m_startup.failure() == StartupFailure::NoDatabase
                                 ? QString::fromLatin1(kNoDatabaseYet)
                                 : m_startup.errorString());
    }

    AppStartup& startup() { return m_startup; }
    JobStore& store() { return m_startup.jobs(); }
    DataModule& data() { return m_startup.data(); }

    // The job named, else the job of that ID.
    bool resolve(const QString& text, JobRef& job, const char* command) {
        JobStore& jobs = store();
        if (jobs.findJob(text, job)) return true;
        bool isNumber = false;
        const int id = text.toInt(&isNumber);
        if (isNumber && jobs.jobName(id, job.name)) {
            job.projectId = id;
            return true;
        }
        if (!jobs.errorString().isEmpty()) return fail(command, jobs.errorString());
        return fail(command, QStringLiteral("there is no job named or numbered \"%1\"").arg(text));
    }

    // After a Ctrl+C whatever fails failed because of it, which the command says instead.
    static bool fail(const char* command, const QString& why) {
        if (!InterruptRequested())
            std::fprintf(stderr, "voranta-cli %s: %s\n", command, shown(why).constData());
        return false;
    }

private:
    AppStartup m_startup;
};
