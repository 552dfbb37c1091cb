// voranta-cli jobs and job: the jobs list, and what the jobs window's Add, Rename, Delete and Merge do.
#include "commands.h"

#include "core/prompter.h"
#include "data/data_folder.h"
#include "data/data_module.h"
#include "data/database_choice.h"
#include "data/job_commands.h"
#include "data/job_database.h"
#include "data/job_store.h"
#include "data/jobs_model.h"
#include "data/setup_config.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

namespace {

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

QString describe(const JobRef& job) {
    return job.projectId == 0 ? QStringLiteral("none")
                              : QStringLiteral("%1 %2").arg(job.projectId).arg(job.name);
}

const char* const kSortColumns[] = {"id", "name", "note", "created", "modified", "parts", "filtered"};

int usageError() {
    std::fputs("voranta-cli job: expected \"add NAME\", \"rename JOB NEW-NAME\", \"delete JOB [--yes]\" or "
               "\"merge JOB OTHER-ID\"\n",
               stderr);
    return 2;
}

int exitCode(JobCommandResult result) {
    return result == JobCommandResult::Done ? 0 : 2;
}

} // namespace

int JobsCommand(const QStringList& args) {
    int sortColumn = JobsModel::Name;
    bool descending = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--desc")) {
            descending = true;
        } else if (args[i] == QLatin1String("--sort") && i + 1 < args.size()) {
            const auto known =
                std::find(std::begin(kSortColumns), std::end(kSortColumns), args[++i].toLower());
            if (known == std::end(kSortColumns)) {
                std::fprintf(
                    stderr,
                    "voranta-cli jobs: --sort takes id, name, note, created, modified, parts or filtered\n");
                return 2;
            }
            sortColumn = int(known - std::begin(kSortColumns));
        } else {
            std::fprintf(stderr, "voranta-cli jobs: unknown argument \"%s\"\n", qPrintable(args[i]));
            return 2;
        }
    }
    ArgumentPrompter prompter(false);
    OpenJobs jobs(prompter);
    if (!jobs.open("jobs")) return 2;
    JobsModel model(jobs.data().db());
    model.sort(sortColumn, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    JobRef defaultJob;
    if (!model.refresh() || !jobs.store().getDefaultJob(defaultJob)) {
        OpenJobs::fail("jobs",
                       model.errorString().isEmpty() ? jobs.store().errorString() : model.errorString());
        return 2;
    }

    std::printf("%6s %7s %9s  %-16s  %s\n", "ID", "Parts", "Filtered", "Modified", "Name");
    for (int row = 0; row < model.rowCount(); ++row) {
        const auto cell = [&](int column) { return model.index(row, column).data(Qt::EditRole).toString(); };
        // "yyyy-MM-ddTHH:mm" of the stored time.
        const QString modified = cell(JobsModel::Modified).left(16).replace(u'T', u' ');
        std::printf("%6s %7s %9s  %-16s  %s\n", qPrintable(cell(JobsModel::ProjectId)),
                    qPrintable(cell(JobsModel::Parts)), qPrintable(cell(JobsModel::Filtered)),
                    qPrintable(modified), qPrintable(cell(JobsModel::Name)));
    }
    const DataModule& data = jobs.data();
    std::printf("Current job: %s\n", qPrintable(describe({data.currentJobId(), data.currentJobName()})));
    std::printf("Default job: %s\n", qPrintable(describe(defaultJob)));
    return 0;
}

int JobCommand(const QStringList& arguments) {
    QStringList args = arguments;
    const bool yes = args.removeAll(QStringLiteral("--yes")) > 0;
    if (args.isEmpty()) return usageError();
    const QString action = args.takeFirst();
    // The arguments each action takes after its name.
    const QHash<QString, qsizetype> arity{{"add", 1}, {"rename", 2}, {"delete", 1}, {"merge", 2}};
    if (arity.value(action, -1) != args.size()) return usageError();

    ArgumentPrompter prompter(yes);
    OpenJobs jobs(prompter);
    if (!jobs.open("job")) return 2;
    JobCommands commands(jobs.store());

    if (action == QLatin1String("add")) {
        prompter.answer = args[0];
        const JobCommandResult result = commands.add();
        if (result == JobCommandResult::Done)
            std::printf("Added job %d: %s\n", jobs.data().currentJobId(),
                        qPrintable(jobs.data().currentJobName()));
        return exitCode(result);
    }
    JobRef job;
    if (!jobs.resolve(args[0], job, "job")) return 2;
    if (action == QLatin1String("rename")) {
        prompter.answer = args[1];
        const JobCommandResult result = commands.rename(job.projectId);
        if (result == JobCommandResult::Done)
            std::printf("Renamed job %d to %s\n", job.projectId, qPrintable(args[1]));
        return exitCode(result);
    }
    if (action == QLatin1String("delete")) {
        const JobCommandResult result = commands.remove(job.projectId);
        if (result == JobCommandResult::Done)
            std::printf("Deleted job %d: %s\n", job.projectId, qPrintable(job.name));
        return exitCode(result);
    }
    prompter.answer = args[1];
    const JobCommandResult result = commands.merge(job.projectId);
    if (result == JobCommandResult::Done)
        std::printf("Merged job %s into job %d: %s\n", qPrintable(args[1].trimmed()), job.projectId,
                    qPrintable(job.name));
    return exitCode(result);
}
