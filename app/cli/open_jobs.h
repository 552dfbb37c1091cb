#pragma once
// What the database commands of the command-line tool share: a prompter answered from the arguments and
// the database opened as the program opens it, with its last job current.

#include "core/prompter.h"
#include "data/data_folder.h"
#include "data/data_module.h"
#include "data/database_choice.h"
#include "data/job_database.h"
#include "data/job_store.h"
#include "data/setup_config.h"

#include <QFileInfo>

#include <cstdio>
#include <optional>
#include <utility>

// The one question a command asks is answered from its arguments; confirmations by --yes. Messages go to
// standard error, as the user would see them in the window's message boxes.
class ArgumentPrompter : public Prompter {
public:
    explicit ArgumentPrompter(bool yes) : m_yes(yes) {}
    std::optional<QString> answer;

    void inform(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    bool confirm(const QString& text) override {
        if (m_yes) return true;
        std::fprintf(stderr, "%s (answered no; --yes answers yes)\n", qPrintable(text));
        return false;
    }
    std::optional<QString> askText(const QString&, const QString&) override {
        return std::exchange(answer, {});
    }
    int choose(const QString& prompt, const QStringList& candidates, int) override {
        std::fprintf(stderr, "%s: %s (not asked here; the configured database is used)\n", qPrintable(prompt),
                     qPrintable(candidates.join(QLatin1String(", "))));
        return -1;
    }

private:
    bool m_yes;
};

// The database as the program opens it, with the job it last had open current. Nothing is created: a data
// folder without a database is refused.
class OpenJobs {
public:
    // Closing the database (when it goes away) saves the settings as the program does.
    explicit OpenJobs(ArgumentPrompter& prompter)
        : m_prompter(prompter), m_database(DataFolder::fromEnvironment()) {}

    bool open(const char* command) {
        SetupConfig config;
        QString error;
        if (!ReadSetupConfig(m_database.folder().configPath(), config, &error)) return fail(command, error);
        if (!QFileInfo(ChooseDatabase(m_database.folder(), config, m_prompter).path).isFile())
            return fail(command,
                        QStringLiteral("there is no database yet; \"voranta-cli db init\" creates one"));
        if (!m_database.open(m_prompter)) return fail(command, m_database.errorString());
        m_data.emplace(m_database, m_prompter);
        m_store.emplace(*m_data);
        if (!m_store->selectSavedJob() && !m_store->errorString().isEmpty())
            return fail(command, m_store->errorString());
        return true;
    }

    JobStore& store() { return *m_store; }
    DataModule& data() { return *m_data; }

    // The job named, else the job of that ID.
    bool resolve(const QString& text, JobRef& job, const char* command) {
        if (m_store->findJob(text, job)) return true;
        bool isNumber = false;
        const int id = text.toInt(&isNumber);
        if (isNumber && m_store->jobName(id, job.name)) {
            job.projectId = id;
            return true;
        }
        if (!m_store->errorString().isEmpty()) return fail(command, m_store->errorString());
        return fail(command, QStringLiteral("there is no job named or numbered \"%1\"").arg(text));
    }

    static bool fail(const char* command, const QString& why) {
        std::fprintf(stderr, "voranta-cli %s: %s\n", command, qPrintable(why));
        return false;
    }

private:
    ArgumentPrompter& m_prompter;
    JobDatabase m_database;
    std::optional<DataModule> m_data;
    std::optional<JobStore> m_store;
};
