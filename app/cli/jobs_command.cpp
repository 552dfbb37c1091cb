// voranta-cli jobs and job: the jobs list, and what the jobs window's Add, Rename, Delete and Merge do.
#include "commands.h"
#include "open_jobs.h"

#include "data/data_module.h"
#include "data/job_commands.h"
#include "data/job_store.h"
#include "data/jobs_model.h"

#include <QHash>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

namespace {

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
    if (!jobs.open("jobs", {.readOnly = true})) return 2;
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
