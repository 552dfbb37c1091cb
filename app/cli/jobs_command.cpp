// voranta-cli jobs and job: the jobs list, and what the jobs window's Add, Rename, Delete and Merge do.
#include "cli_text.h"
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

// A projectId of 0 means no job, so "none" is printed instead of "0" and an empty name.
QString describe(const JobRef& job) {
    return job.projectId == 0 ? QStringLiteral("none")
                              : QStringLiteral("%1 %2").arg(job.projectId).arg(job.name);
}

// Each word's position in this list is passed as the model's sort column, so the order must follow
// JobsModel's columns, with id at 0.
const char* const kSortColumns[] = {"id", "name", "note", "created", "modified", "parts", "filtered"};

constexpr CliOption kJobsOptions[] = {
    {"--sort", "COLUMN", "orders the list by id, name, note, created, modified, parts or filtered"},
    {"--desc", nullptr, "in descending order"},
};

constexpr CliOption kJobOptions[] = {
    {"--yes", nullptr, "answers the confirmation (delete)"},
};

// Every result other than Done exits with 2.
int exitCode(JobCommandResult result) {
    return result == JobCommandResult::Done ? 0 : 2;
}

} // namespace

const CliCommand kJobsCommand{"jobs", "[--sort COLUMN] [--desc]",
                              "Lists the jobs with their part counts, the current job and the default job.",
                              kJobsOptions};

const CliCommand kJobCommand{"job", "add NAME\nrename JOB NEW-NAME\ndelete JOB [--yes]\nmerge JOB OTHER-ID",
                             "What the jobs window's buttons do. JOB is a job's name or ID.", kJobOptions};

int JobsCommand(const QStringList& arguments) {
    CliArgs args;
    if (const CliParse parse = ParseCliArgs(kJobsCommand, arguments, args); parse != CliParse::Run)
        return CliParseExit(parse);
    if (!args.positional.isEmpty())
        return CliUsageError(kJobsCommand, QStringLiteral("unknown argument \"%1\"").arg(args.positional[0]));
    // Sorted by name when --sort is absent. The word is lowercased before the lookup, so "Parts"
    // and "PARTS" are accepted too.
    int sortColumn = JobsModel::Name;
    const bool descending = args.has("--desc");
    if (args.has("--sort")) {
        const auto known =
            std::find(std::begin(kSortColumns), std::end(kSortColumns), args.value("--sort").toLower());
        if (known == std::end(kSortColumns))
            return CliUsageError(
                kJobsCommand,
                QStringLiteral("--sort takes id, name, note, created, modified, parts or filtered"));
        sortColumn = int(known - std::begin(kSortColumns));
    }
    ArgumentPrompter prompter(false);
    OpenJobs jobs(prompter);
    if (!jobs.open("jobs", {.readOnly = true})) return 2;
    JobsModel model(jobs.data().db());
    model.sort(sortColumn, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    JobRef defaultJob;
    // Either failure prints the model's error when it has one, else the store's, and exits 2
    // before any row is printed.
    if (!model.refresh() || !jobs.store().getDefaultJob(defaultJob)) {
        OpenJobs::fail("jobs",
                       model.errorString().isEmpty() ? jobs.store().errorString() : model.errorString());
        return 2;
    }

    std::printf("%6s %7s %9s  %-16s  %s\n", "ID", "Parts", "Filtered", "Modified", "Name");
    // ID, Parts and Filtered are right-aligned at widths 6, 7 and 9, and Modified is left-aligned
    // at 16. Name comes last and unpadded, so a long name cannot shift the other columns, and
    // shownCell keeps a line break in it from splitting the row.
    for (int row = 0; row < model.rowCount(); ++row) {
        const auto cell = [&](int column) { return model.index(row, column).data(Qt::EditRole).toString(); };
        // "yyyy-MM-ddTHH:mm" of the stored time.
        const QString modified = cell(JobsModel::Modified).left(16).replace(u'T', u' ');
        std::printf("%6s %7s %9s  %-16s  %s\n", shown(cell(JobsModel::ProjectId)).constData(),
                    shown(cell(JobsModel::Parts)).constData(), shown(cell(JobsModel::Filtered)).constData(),
                    shown(modified).constData(), shownCell(cell(JobsModel::Name)).constData());
    }
    const DataModule& data = jobs.data();
    std::printf("Current job: %s\n",
                shown(describe({data.currentJobId(), data.currentJobName()})).constData());
    std::printf("Default job: %s\n", shown(describe(defaultJob)).constData());
    return 0;
}

// Checks the action and its argument count before the data folder is opened, then resolves JOB for
// every action except add. It then hands the step to JobCommands, with the prompter holding the
// value the jobs window would ask for.
int JobCommand(const QStringList& arguments) {
    CliArgs parsed;
    if (const CliParse parse = ParseCliArgs(kJobCommand, arguments, parsed); parse != CliParse::Run)
        return CliParseExit(parse);
    const bool yes = parsed.has("--yes");
    QStringList args = parsed.positional;
    const auto usageError = [] {
        return CliUsageError(kJobCommand, QStringLiteral("expected \"add NAME\", \"rename JOB NEW-NAME\", "
                                                         "\"delete JOB [--yes]\" or \"merge JOB OTHER-ID\""));
    };
    if (args.isEmpty()) return usageError();
    const QString action = args.takeFirst();
    // The arguments each action takes after its name.
    const QHash<QString, qsizetype> arity{{"add", 1}, {"rename", 2}, {"delete", 1}, {"merge", 2}};
    // An unknown action maps to -1, which never equals a count, so it gets the same usage error as
    // a wrong count; for example, "rename 5" has one argument where two are needed.
    if (arity.value(action, -1) != args.size()) return usageError();

    ArgumentPrompter prompter(yes);
    OpenJobs jobs(prompter);
    if (!jobs.open("job")) return 2;
    JobCommands commands(jobs.store());

    if (action == QLatin1String("add")) {
        // add receives the new name only through the prompter's answer, so the answer must be set
        // before the call.
        prompter.answer = args[0];
        const JobCommandResult result = commands.add();
        if (result == JobCommandResult::Done)
            std::printf("Added job %d: %s\n", jobs.data().currentJobId(),
                        shown(jobs.data().currentJobName()).constData());
        return exitCode(result);
    }
    JobRef job;
    // JOB may be a name or an ID. When resolve finds no match, the run ends here with 2 and prints
    // nothing more of its own.
    if (!jobs.resolve(args[0], job, "job")) return 2;
    if (action == QLatin1String("rename")) {
        prompter.answer = args[1];
        const JobCommandResult result = commands.rename(job.projectId);
        if (result == JobCommandResult::Done)
            std::printf("Renamed job %d to %s\n", job.projectId, shown(args[1]).constData());
        return exitCode(result);
    }
    if (action == QLatin1String("delete")) {
        // Delete takes no answer; --yes, passed to the prompter, covers its confirmation.
        const JobCommandResult result = commands.remove(job.projectId);
        if (result == JobCommandResult::Done)
            std::printf("Deleted job %d: %s\n", job.projectId, shown(job.name).constData());
        return exitCode(result);
    }
    // Only merge can reach this point, because the arity check let through only the four actions.
    // OTHER-ID goes in as the prompter's answer and is printed trimmed.
    prompter.answer = args[1];
    const JobCommandResult result = commands.merge(job.projectId);
    if (result == JobCommandResult::Done)
        std::printf("Merged job %s into job %d: %s\n", shown(args[1].trimmed()).constData(), job.projectId,
                    shown(job.name).constData());
    return exitCode(result);
}
