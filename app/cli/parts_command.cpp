// voranta-cli parts: a job's parts with the values the parts grid derives from them, for people and scripts.
#include "cli_interrupt.h"
#include "cli_text.h"
#include "commands.h"
#include "open_jobs.h"

#include "core/interrupt.h"
#include "core/units.h"
#include "data/edging_list.h"
#include "data/part_model.h"
#include "data/part_values.h"
#include "session/optimize_commands.h"
#include "session/session.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <vector>

namespace {

// Option table for "parts". Only --job takes a value.
constexpr CliOption kPartsOptions[] = {
    {"--job", "JOB", "the job (a name or an ID) instead of the current one"},
    {"--plans", nullptr,
     "restores the stored plans as stats does (a material without one is optimized with its defaults), "
     "so that Status says which parts are placed"},
    {"--json", nullptr, "prints a JSON array, one object per part row"},
};

// One part row as listed: the stored values and what the grid derives from them.
struct PartLine {
    // The database ID of the row, read as an integer.
    int id = 0;
    QString partId;
    int quantity = 0;
    double thickness = 0, width = 0, length = 0; // mm, as typed
    // Computed from width and length, the part and cabinet types, and the thicknesses of the row's
    // edging, with the final argument fixed to true.
    AdjustedSize adjusted;                       // less the edging, always
    int materialId = 0;
    QString material, edging, rotation, status, cabinet, description;
    int rotate = 0;
    // Read from the Option, Flag and Base columns in that order.
    bool selected = false, filtered = false, base = false;
};

// Builds one PartLine per model row, in row order. It reads the values the model holds at that
// moment, so the placement status must be settled before the call.
std::vector<PartLine> ReadLines(Session& session) {
    const PartModel& parts = session.parts();
    std::vector<PartLine> lines;
    lines.reserve(std::size_t(parts.rowCount()));
    for (int row = 0; row < parts.rowCount(); ++row) {
        // Captures row by reference, so each call reads the current row of the loop.
        const auto v = [&](int column) { return parts.value(row, column); };
        PartLine l;
        l.id = ReadInteger(v(PartModel::ID));
        l.partId = v(PartModel::PartID).toString();
        l.quantity = ReadInteger(v(PartModel::Quantity));
        l.thickness = ReadReal(v(PartModel::TH));
        l.width = ReadReal(v(PartModel::WD));
        l.length = ReadReal(v(PartModel::HT));
        l.edging = v(PartModel::Edging).toString();
        // The edging name is looked up in the session's edging list to get the thicknesses that
        // AdjustPartSize takes off.
        l.adjusted = AdjustPartSize(l.width, l.length, ReadInteger(v(PartModel::PartType)),
                                    ReadInteger(v(PartModel::CabType)),
                                    session.edgingList().edgeThicknesses(l.edging), true);
        l.materialId = ReadInteger(v(PartModel::MaterialID));
        l.material = v(PartModel::Material).toString();
        l.rotate = ReadInteger(v(PartModel::Rotate));
        l.rotation = v(PartModel::Rotation).toString();
        l.status = v(PartModel::Status).toString();
        l.cabinet = v(PartModel::Cabinet).toString();
        l.description = v(PartModel::Description).toString();
        l.selected = ReadBoolean(v(PartModel::Option));
        l.filtered = ReadBoolean(v(PartModel::Flag));
        l.base = ReadBoolean(v(PartModel::Base));
        lines.push_back(std::move(l));
    }
    return lines;
}

// "SF-": selected, filtered out, base cabinet.
QString Flags(const PartLine& l) {
    // Always three characters. For example, a selected base part that is not filtered out gives
    // "S-B".
    return QString(l.selected ? u'S' : u'-') + QChar(l.filtered ? u'F' : u'-') + QChar(l.base ? u'B' : u'-');
}

// Renders the header and every part as cell text first, then takes each column's widest cell, then
// pads every row to those widths.
void PrintTable(const std::vector<PartLine>& lines, LengthUnit unit) {
    const QStringList titles = {"ID",       "Part",    "Qty",      "Thick",      "Width",
                                "Length",   "Width-E", "Length-E", "Material",   "Edging",
                                "Rotation", "Flags",   "Status",   "Description"};
    // Columns of numbers are right-aligned.
    const std::vector<bool> right = {true, true,  true,  true,  true,  true,  true,
                                     true, false, false, false, false, false, false};
    std::vector<QStringList> rows;
    rows.push_back(titles);
    for (const PartLine& l : lines) {
        QStringList cells = {QString::number(l.id),
                             l.partId,
                             QString::number(l.quantity),
                             FormatLength(unit, l.thickness),
                             FormatLength(unit, l.width),
                             FormatLength(unit, l.length),
                             FormatLength(unit, l.adjusted.width),
                             FormatLength(unit, l.adjusted.length),
                             l.material,
                             l.edging,
                             l.rotation,
                             Flags(l),
                             l.status,
                             l.description};
        // Control characters and line breaks shown as escapes, so that one part is one line.
        for (QString& cell : cells)
            cell = QString::fromLocal8Bit(shownCell(cell));
        rows.push_back(cells);
    }
    // Widths count characters after escaping, so an escaped line break widens its column by the
    // length of its escape.
    std::vector<qsizetype> widths(std::size_t(titles.size()), 0);
    for (const QStringList& row : rows)
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[std::size_t(c)] = std::max(widths[std::size_t(c)], row[c].size());
    for (const QStringList& row : rows) {
        QStringList padded;
        for (qsizetype c = 0; c < row.size(); ++c) {
            const qsizetype w = widths[std::size_t(c)];
            // The last column is not padded.
            padded << (c + 1 == row.size()     ? row[c]
                       : right[std::size_t(c)] ? row[c].rightJustified(w)
                                               : row[c].leftJustified(w));
        }
        // Columns are joined by two spaces, and each row is printed in the local 8-bit encoding.
        std::printf("%s\n", padded.join(QLatin1String("  ")).toLocal8Bit().constData());
    }
}

// Each length appears twice: as text in the display unit, and as a plain number in millimetres
// under the keys ending in "Mm". Scripts can read the exact value without parsing the unit.
void PrintJson(const std::vector<PartLine>& lines, LengthUnit unit) {
    QJsonArray array;
    for (const PartLine& l : lines) {
        array.append(QJsonObject{
            {"id", l.id},
            {"partId", l.partId},
            {"quantity", l.quantity},
            {"thickness", FormatLength(unit, l.thickness)},
            {"width", FormatLength(unit, l.width)},
            {"length", FormatLength(unit, l.length)},
            {"adjustedWidth", FormatLength(unit, l.adjusted.width)},
            {"adjustedLength", FormatLength(unit, l.adjusted.length)},
            {"adjusted", l.adjusted.adjusted},
            {"thicknessMm", l.thickness},
            {"widthMm", l.width},
            {"lengthMm", l.length},
            {"adjustedWidthMm", l.adjusted.width},
            {"adjustedLengthMm", l.adjusted.length},
            {"materialId", l.materialId},
            {"material", l.material},
            {"edging", l.edging},
            {"rotate", l.rotate},
            {"rotation", l.rotation},
            {"selected", l.selected},
            {"filtered", l.filtered},
            {"base", l.base},
            {"status", l.status},
            {"cabinet", l.cabinet},
            {"description", l.description},
        });
    }
    // One compact line for the whole array, followed by a newline.
    std::fputs(QJsonDocument(array).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
}

} // namespace

// The help text describes the Status values and says the command only reads; the job is opened
// with readOnly below.
const CliCommand kPartsCommand{
    "parts", "[--job JOB] [--plans] [--json]",
    "Lists the job's parts as the parts grid shows them: sizes as typed and less their edging (Width-E, "
    "Length-E), in the display unit; Flags S selected, F filtered out, B base cabinet. Status is * or Skip "
    "as the stored plans place the part (with --plans), else _. Reads only.",
    kPartsOptions};

// Returns 0 on success, 2 when the job or its parts cannot be opened or restored, and the
// Cancelled code after an interrupt.
int PartsCommand(const QStringList& arguments) {
    CliArgs args;
    if (const CliParse parse = ParseCliArgs(kPartsCommand, arguments, args); parse != CliParse::Run)
        return CliParseExit(parse);
    // The command takes no file or other positional argument, so the first one found is reported.
    if (!args.positional.isEmpty())
        return CliUsageError(kPartsCommand,
                             QStringLiteral("unknown argument \"%1\"").arg(args.positional[0]));
    // Reports the reason under "parts". If an interrupt arrived meanwhile, it returns Cancelled
    // instead of 2.
    const auto failed = [](const QString& why) {
        OpenJobs::fail("parts", why);
        return InterruptRequested() ? Cancelled("parts") : 2;
    };
    ArgumentPrompter prompter(false);
    OpenJobs jobs(prompter);
    if (!jobs.open("parts", {.readOnly = true})) return InterruptRequested() ? Cancelled("parts") : 2;
    if (args.has("--job")) {
        JobRef job;
        // A name or ID that does not resolve returns 2 without going through failed.
        if (!jobs.resolve(args.value("--job"), job, "parts")) return 2;
        if (!jobs.store().selectJob(job.name)) return failed(jobs.store().errorString());
    }
    // An ID of 0 or less means no current job, whether or not --job was given.
    if (jobs.data().currentJobId() <= 0) return failed(QStringLiteral("no job is open; --job names one"));
    Session& session = jobs.startup().session();
    if (!session.open()) return failed(QStringLiteral("the job's parts could not be read"));
    if (args.has("--plans")) {
        // The materials list must be rebuilt before the stored plans are restored for those
        // materials.
        if (session.RebuildMaterialsList() != Session::PartsRead::Done)
            return failed(QStringLiteral("the job's parts could not be read"));
        OptimizeCommands commands(session);
        commands.loadDefaults();
        // The commands are registered for interrupts only while the restore runs and is awaited.
        // They are cleared before the object goes out of scope.
        SetInterruptible(&commands);
        // waitForFinished runs only if RestorePlans started, because && short-circuits.
        const bool restored = commands.RestorePlans() && commands.waitForFinished();
        SetInterruptible(nullptr);
        // Cancellation is checked before the restore result, so an interrupted restore returns
        // Cancelled rather than an error.
        if (commands.wasCancelled() || InterruptRequested()) return Cancelled("parts");
        // A job with no materials has no plans to restore, so a false result then is not treated
        // as a failure.
        if (!restored && !session.materialsList().isEmpty())
            return failed(QStringLiteral("the stored plans could not be restored"));
    } else {
        // Without a plan shown no part is placed or skipped.
        session.parts().setPlacementStatus(nullptr);
    }
    const std::vector<PartLine> lines = ReadLines(session);
    // The unit comes from the job data and applies to both the table and the JSON text lengths.
    const LengthUnit unit = jobs.data().lengthUnit();
    if (args.has("--json"))
        PrintJson(lines, unit);
    else
        PrintTable(lines, unit);
    return 0;
}
