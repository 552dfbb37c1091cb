// voranta-cli filter: the filter window's commands on a job's parts, for scripts.
#include "cli_text.h"
#include "commands.h"
#include "open_jobs.h"

#include "data/material_lookup.h"
#include "data/part_filter.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace {

constexpr CliOption kFilterOptions[] = {
    {"--job", "JOB", "the job (a name or an ID) instead of the current one"},
    {"--cabinets", "LIST", "keeps the parts of these cabinets, e.g. 4-7,12"},
    {"--current-material", "NAME", "with --cabinets: only the parts of this material"},
    {"--thickness", "MM", "the material's thickness, when it has several"},
    {"--types", "LIST", "keeps the parts of these types (0-38), alone or with --cabinets"},
    {"--parts", "LIST", "keeps the parts with these part numbers"},
    {"--selected", nullptr, "keeps the parts selected in the parts grid"},
    {"--clear", nullptr, "filters out no part"},
};

// "1,3,14" as part types; none with the reason for anything else.
std::optional<QList<int>> ParseTypes(const QString& text, QString& why) {
    // Empty items are skipped and repeats dropped, so "1,,3,1" gives [1, 3], and an empty text
    // gives an empty list. The first item that is not a number or lies outside 0 to 38 stops the
    // parse with its reason.
    QList<int> types;
    for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int type = item.trimmed().toInt(&ok);
        if (!ok || type < 0 || type > 38) {
            why = QStringLiteral("--types expects part types from 0 to 38, not \"%1\"").arg(item.trimmed());
            return std::nullopt;
        }
        if (!types.contains(type)) types << type;
    }
    return types;
}

} // namespace

const CliCommand kFilterCommand{
    "filter",
    "[--job JOB] (--cabinets LIST [--current-material NAME [--thickness MM]] [--types LIST] | --parts LIST | "
    "--types LIST | --selected | --clear)",
    "Filters the job's parts as the filter window does: the parts not kept are left out of optimizing. "
    "Prints "
    "how many parts are filtered out.",
    kFilterOptions};

int FilterCommand(const QStringList& arguments) {
    CliArgs args;
    if (const CliParse parse = ParseCliArgs(kFilterCommand, arguments, args); parse != CliParse::Run)
        return CliParseExit(parse);
    // Exactly one mode must be chosen. --types counts as a mode of its own only without
    // --cabinets, because with --cabinets it narrows the cabinets' parts. So "--cabinets 4-7
    // --types 3" counts once, while "--parts 1 --types 3" counts twice and fails.
    const int chosen = int(args.has("--cabinets")) + int(args.has("--parts")) + int(args.has("--selected")) +
                       int(args.has("--clear")) + int(args.has("--types") && !args.has("--cabinets"));
    if (chosen != 1 || !args.positional.isEmpty())
        return CliUsageError(
            kFilterCommand,
            QStringLiteral("expected one of --cabinets, --parts, --types, --selected or --clear"));
    if (args.has("--current-material") && !args.has("--cabinets"))
        return CliUsageError(kFilterCommand, QStringLiteral("--current-material goes with --cabinets"));
    QString why;
    // Starts as an empty list, so --cabinets without --types passes an empty list. Only a failed
    // ParseTypes leaves the optional empty.
    std::optional<QList<int>> types = QList<int>{};
    if (args.has("--types")) types = ParseTypes(args.value("--types"), why);
    if (!types) return CliUsageError(kFilterCommand, why);

    const auto failed = [](const QString& reason) {
        OpenJobs::fail("filter", reason);
        return 2;
    };
    ArgumentPrompter prompter(false);
    OpenJobs jobs(prompter);
    if (!jobs.open("filter")) return 2;
    // With --job, the named job is made current in the store, so the rest of the command works on
    // it as the current job.
    if (args.has("--job")) {
        JobRef job;
        if (!jobs.resolve(args.value("--job"), job, "filter")) return 2;
        if (!jobs.store().selectJob(job.name)) return failed(jobs.store().errorString());
    }
    const int jobId = jobs.data().currentJobId();
    // An ID of zero or less is taken to mean that no job is open.
    if (jobId <= 0) return failed(QStringLiteral("no job is open; --job names one"));

    std::optional<int> material;
    if (args.has("--current-material")) {
        bool ok = true;
        // -1 stands for "no thickness given", so every row with that material name is accepted
        // below. A --thickness that is given must parse and be above zero.
        const double thickness = args.has("--thickness") ? args.value("--thickness").toDouble(&ok) : -1;
        if (!ok || (args.has("--thickness") && thickness <= 0))
            return CliUsageError(kFilterCommand, QStringLiteral("--thickness expects millimetres"));
        const QString name = args.value("--current-material");
        QSqlQuery query(jobs.data().db());
        query.prepare(
            QStringLiteral("SELECT [MaterialID], [Thickness] FROM [Material] WHERE [Material] = ?"));
        query.addBindValue(name);
        if (!query.exec()) return failed(query.lastError().text());
        // The name alone may match several rows, one per thickness, and IsSheetThickness narrows
        // them when --thickness is given. No match, or more than one, stops the command, so
        // material is only ever set to a single MaterialID.
        QList<int> found;
        while (query.next())
            if (thickness < 0 || IsSheetThickness(query.value(1).toString(), thickness))
                found << query.value(0).toInt();
        if (found.isEmpty()) return failed(QStringLiteral("there is no material \"%1\"").arg(name));
        if (found.size() > 1)
            return failed(
                QStringLiteral("\"%1\" comes in several thicknesses; --thickness chooses one").arg(name));
        material = found.first();
    }

    PartFilter filter(jobs.data().db(), jobId);
    bool done = false;
    // The branches follow the same precedence as the mode count above, so exactly one of them
    // runs. *types holds a value here, because a failed parse has already returned.
    if (args.has("--cabinets"))
        done = filter.filterCabinets(args.value("--cabinets"), material, *types);
    else if (args.has("--parts"))
        done = filter.filterParts(args.value("--parts"));
    else if (args.has("--types"))
        done = filter.filterTypes(*types);
    else if (args.has("--selected"))
        done = filter.keepSelected();
    else
        done = filter.clear();
    if (!done) return failed(filter.errorString());
    std::printf("%d part rows filtered out\n", filter.filteredCount());
    return 0;
}
