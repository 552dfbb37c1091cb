// voranta-cli sheets, offcuts and edgings: the stock a shop keeps, entered as the sheet, off-cut and edging
// grids enter it, so their save rules hold.
#include "cli_text.h"
#include "commands.h"
#include "open_jobs.h"

#include "core/expr_eval.h"
#include "core/limits.h"
#include "core/units.h"
#include "data/edging_model.h"
#include "data/material_model.h"
#include "data/offcut_model.h"

#include <cstdio>

namespace {

// Prints the message prefixed with the command's name and returns 2, so callers can write "return
// fail(...)".
int fail(const char* command, const QString& why) {
    std::fprintf(stderr, "voranta-cli %s: %s\n", command, shown(why).constData());
    return 2;
}

// A length typed in millimetres, in the text a grid stores; none (after saying why) when it is not one.
std::optional<QString> lengthText(const char* command, const QString& what, const QString& typed,
                                  bool mayBeZero = false) {
    TExprEval eval;
    // The copy in text is what the evaluator may rewrite; typed stays as the user wrote it for the
    // error message.
    QString message, text = typed; // the evaluator rewrites its text
    double mm = 0;
    // A negative length is always refused and zero only passes when mayBeZero is set: thickness
    // "0" fails, while --kerf 0 or --extra 0 passes.
    if (!ParseLength(eval, Millimetres, text, message, mm) || mm < 0 || (mm == 0 && !mayBeZero)) {
        fail(command, QStringLiteral("%1 \"%2\" is not a length in millimetres").arg(what, typed));
        return std::nullopt;
    }
    // The upper bound is checked after parsing so the message can name both the typed text and
    // kMaxLengthMm.
    if (mm > kMaxLengthMm) {
        fail(command, QStringLiteral("%1 \"%2\" is more than %3 mm").arg(what, typed).arg(kMaxLengthMm));
        return std::nullopt;
    }
    // Returns the stored text form rather than the number; callers give it to setValue as it is,
    // or turn it back with ReadStorageLength to compare.
    return LengthStorageText(mm);
}

constexpr CliOption kSheetsOptions[] = {
    {"--length", "MM", "the sheet's length (default: the shop's DefaultHeight)"},
    {"--width", "MM", "the sheet's width (default: the shop's DefaultWidth)"},
    {"--kerf", "MM", "the saw kerf (default: the shop's Kerf)"},
    {"--cost", "PRICE", "the price of a sheet"},
    {"--grain", nullptr, "the sheet has a grain"},
    {"--note", "TEXT", "a note"},
};

constexpr CliOption kOffcutsOptions[] = {
    {"--quantity", "N", "how many there are (default: 1)"},
    {"--note", "TEXT", "a note"},
};

constexpr CliOption kEdgingsOptions[] = {
    {"--name", "TEXT", "the full name (default: the code)"},
    {"--cost", "PRICE", "the price"},
    {"--extra", "MM", "the extra length at each end"},
};

// Types a value into a cell of the row being edited, as the grid does: the model's rules decide, and a
// refused value is said and cancels the row.
bool typed(RecordModel& model, int column, const QString& text) {
    // The value goes through setData on the current row, so the model's own checks decide; on
    // refusal its error, if any, is printed and the row cancelled, leaving no half-filled row.
    if (model.setData(model.index(model.currentRow(), column), text)) return true;
    if (!model.errorString().isEmpty()) std::fprintf(stderr, "%s\n", shown(model.errorString()).constData());
    model.cancel();
    return false;
}

// Saves the row being edited; a refused row is said and cancelled.
int saved(const char* command, RecordModel& model) {
    // Returns 0 on success, so "if (const int code = saved(...)) return code;" carries on only
    // when the row was stored; the error text is read before cancel(), and an empty one still gets
    // a message.
    if (model.save()) return 0;
    const QString why = model.errorString();
    model.cancel();
    if (why.isEmpty()) return fail(command, QStringLiteral("the row was not saved"));
    std::fprintf(stderr, "%s\n", shown(why).constData());
    return 2;
}

int listSheets(OpenJobs& jobs) {
    MaterialModel sheets(jobs.data());
    if (!sheets.refresh()) return fail("sheets", sheets.errorString());
    std::printf("%-6s %-32s %9s %9s %9s %7s %10s %s\n", "id", "material", "thickness", "length", "width",
                "kerf", "cost", "grain");
    for (int row = 0; row < sheets.rowCount(); ++row) {
        const auto& r = sheets.record(row);
        // Cost is held as an integer and printed through FormatCost; the lengths are printed as
        // their stored text.
        std::printf("%-6d %-32s %9s %9s %9s %7s %10s %s\n", r[MaterialModel::MaterialID].toInt(),
                    shown(r[MaterialModel::Material].toString()).constData(),
                    shown(r[MaterialModel::Thickness].toString()).constData(),
                    shown(r[MaterialModel::Length].toString()).constData(),
                    shown(r[MaterialModel::Width].toString()).constData(),
                    shown(r[MaterialModel::Kerf].toString()).constData(),
                    shown(FormatCost(r[MaterialModel::Cost].toLongLong())).constData(),
                    r[MaterialModel::HasGrain].toBool() ? "yes" : "no");
    }
    return 0;
}

} // namespace

const CliCommand kSheetsCommand{"sheets", "list\nadd NAME THICKNESS [options]",
                                "Lists the sheets, or adds one as the sheets grid does. Lengths in mm.",
                                kSheetsOptions};
const CliCommand kOffcutsCommand{"offcuts", "add NAME THICKNESS LENGTH WIDTH [options]",
                                 "Adds an off cut to the sheet of that name and thickness. Lengths in mm.",
                                 kOffcutsOptions};
const CliCommand kEdgingsCommand{"edgings", "add CODE THICKNESS [options]",
                                 "Adds an edging as the edging grid does. Lengths in mm.", kEdgingsOptions};

int SheetsCommand(const QStringList& args) {
    const char* command = "sheets";
    CliArgs parsed;
    if (const CliParse parse = ParseCliArgs(kSheetsCommand, args, parsed); parse != CliParse::Run)
        return CliParseExit(parse);
    const CliArgs* n = &parsed;
    const QString action = n->positional.value(0, QStringLiteral("list"));
    // Constructed with true, the value the settings command passes when --yes is given; the stock
    // commands have no --yes option of their own.
    ArgumentPrompter prompter(true);
    OpenJobs jobs(prompter);
    // list is taken only with nothing after it, so "sheets list x" falls through to the usage
    // error; a bare "sheets" lists, opening the jobs read-only.
    if (action == "list" && n->positional.size() <= 1)
        return jobs.open(command, {.readOnly = true}) ? listSheets(jobs) : 2;
    if (action != "add" || n->positional.size() != 3)
        return CliUsageError(kSheetsCommand, QStringLiteral("expected list, or add NAME THICKNESS"));
    const QString name = n->positional[1];
    // The name is checked before anything is opened, so a refused name never opens the jobs.
    if (const QString refusal = MaterialModel::nameRefusal(name); !refusal.isEmpty()) {
        prompter.inform(refusal);
        return 2;
    }
    // Lengths not given are the shop's, as a new row of the grid starts with them.
    const auto thickness = lengthText(command, "thickness", n->positional[2]);
    if (!thickness) return 2;
    // lengths[i] belongs to given[i]; an empty optional means the option was not given, and that
    // column keeps the value the new row starts with.
    std::optional<QString> lengths[3];
    const std::pair<const char*, int> given[] = {{"--length", MaterialModel::Length},
                                                 {"--width", MaterialModel::Width},
                                                 {"--kerf", MaterialModel::Kerf}};
    for (std::size_t i = 0; i < std::size(given); ++i) {
        const auto [option, column] = given[i];
        if (!n->has(option)) continue;
        // option + 2 skips the leading "--", so the message names "length", "width" or "kerf"; of
        // the three, only the kerf may be zero.
        lengths[i] =
            lengthText(command, QLatin1String(option + 2), n->value(option), column == MaterialModel::Kerf);
        if (!lengths[i]) return 2;
    }
    // The jobs are opened for writing only after every argument has passed its checks.
    if (!jobs.open(command)) return 2;
    MaterialModel sheets(jobs.data());
    if (!sheets.refresh()) return fail(command, sheets.errorString());
    // A sheet is unique by name and thickness; the thickness is read back from its stored text, so
    // it is compared in the stored form.
    if (sheets.locateByNameAndThickness(name, ReadStorageLength(*thickness)) >= 0)
        return fail(command, QStringLiteral("a sheet %1 %2 exists already").arg(*thickness, name));
    // insert() starts the row being edited that typed(), setValue() and saved() all act on.
    if (!sheets.insert()) return fail(command, sheets.errorString());
    // The name is typed so the model's rules judge it; thickness and lengths are set directly,
    // since lengthText already checked them.
    if (!typed(sheets, MaterialModel::Material, name)) return 2;
    sheets.setValue(MaterialModel::Thickness, *thickness);
    for (std::size_t i = 0; i < std::size(given); ++i)
        if (lengths[i]) sheets.setValue(given[i].second, *lengths[i]);
    // The cost is typed only when given, so without --cost the row keeps its starting cost.
    if (n->has("--cost") && !typed(sheets, MaterialModel::Cost, n->value("--cost"))) return 2;
    // HasGrain is always written: true with --grain, false without it.
    sheets.setValue(MaterialModel::HasGrain, n->has("--grain"));
    // The note is typed even without --note, so whatever value() returns for an absent option
    // still passes through the model's rules.
    if (!typed(sheets, MaterialModel::Note, n->value("--note"))) return 2;
    if (const int code = saved(command, sheets)) return code;
    // The printed values are read back from the saved row, so lengths not given show the shop's
    // values the row started with.
    const auto stored = [&](int column) { return shown(sheets.currentValue(column).toString()); };
    std::printf("sheet %s %s: %s x %s, kerf %s\n", stored(MaterialModel::Thickness).constData(),
                stored(MaterialModel::Material).constData(), stored(MaterialModel::Length).constData(),
                stored(MaterialModel::Width).constData(), stored(MaterialModel::Kerf).constData());
    return 0;
}

int OffcutsCommand(const QStringList& args) {
    const char* command = "offcuts";
    CliArgs parsed;
    if (const CliParse parse = ParseCliArgs(kOffcutsCommand, args, parsed); parse != CliParse::Run)
        return CliParseExit(parse);
    const CliArgs* n = &parsed;
    // Exactly five words: add and the four values.
    if (n->positional.value(0) != "add" || n->positional.size() != 5)
        return CliUsageError(kOffcutsCommand, QStringLiteral("expected add NAME THICKNESS LENGTH WIDTH"));
    const auto thickness = lengthText(command, "thickness", n->positional[2]);
    const auto length = lengthText(command, "length", n->positional[3]);
    const auto width = lengthText(command, "width", n->positional[4]);
    bool ok = true;
    // "abc" leaves ok false and "0" is below the range; both get the same message naming the
    // allowed range 1 to kMaxRowQuantity.
    const int quantity = n->value("--quantity", "1").toInt(&ok);
    if (!ok || quantity < 1 || quantity > kMaxRowQuantity)
        return fail(command,
                    QStringLiteral("--quantity expects a whole number from 1 to %1").arg(kMaxRowQuantity));
    // The three lengths were all parsed first, so every bad one has already printed its own
    // message before this single return.
    if (!thickness || !length || !width) return 2;
    ArgumentPrompter prompter(true);
    OpenJobs jobs(prompter);
    if (!jobs.open(command)) return 2;
    MaterialModel sheets(jobs.data());
    // The off-cut model is given the sheet model, and the sheet is looked up there before the
    // off-cut row is inserted.
    OffcutModel offcuts(jobs.data(), sheets);
    if (!sheets.refresh()) return fail(command, sheets.errorString());
    if (sheets.locateByNameAndThickness(n->positional[1], ReadStorageLength(*thickness)) < 0)
        return fail(command, QStringLiteral("there is no sheet %1 %2").arg(*thickness, n->positional[1]));
    if (!offcuts.insert()) return fail(command, offcuts.errorString());
    // Length and width are set directly, as lengthText already checked them.
    offcuts.setValue(OffcutModel::Length, *length);
    offcuts.setValue(OffcutModel::Width, *width);
    offcuts.setValue(OffcutModel::Quantity, quantity);
    offcuts.setValue(OffcutModel::Note, n->value("--note"));
    if (const int code = saved(command, offcuts)) return code;
    // The line is printed from the arguments and the checked values, not read back from the saved
    // row.
    std::printf("off cut of %s %s: %d x %s x %s\n", shown(*thickness).constData(),
                shown(n->positional[1]).constData(), quantity, shown(*length).constData(),
                shown(*width).constData());
    return 0;
}

int EdgingsCommand(const QStringList& args) {
    const char* command = "edgings";
    CliArgs parsed;
    if (const CliParse parse = ParseCliArgs(kEdgingsCommand, args, parsed); parse != CliParse::Run)
        return CliParseExit(parse);
    const CliArgs* n = &parsed;
    if (n->positional.value(0) != "add" || n->positional.size() != 3)
        return CliUsageError(kEdgingsCommand, QStringLiteral("expected add CODE THICKNESS"));
    const auto thickness = lengthText(command, "thickness", n->positional[2]);
    // --extra defaults to "0" and, like the kerf, may be zero.
    const auto extra = lengthText(command, "extra", n->value("--extra", "0"), true);
    if (!thickness || !extra) return 2;
    ArgumentPrompter prompter(true);
    OpenJobs jobs(prompter);
    if (!jobs.open(command)) return 2;
    EdgingModel edgings(jobs.data());
    if (!edgings.refresh()) return fail(command, edgings.errorString());
    // The table would take a second row of a code, but parts could then name either; one is kept here.
    const QString code = n->positional[1];
    // The codes are compared without case, so "ab1" is refused when "AB1" exists.
    if (edgings.locate([&](const RecordModel::Record& r) {
            return r[EdgingModel::Code].toString().compare(code, Qt::CaseInsensitive) == 0;
        }))
        return fail(command, QStringLiteral("an edging %1 exists already").arg(code));
    if (!edgings.insert()) return fail(command, edgings.errorString());
    // The code is typed before the full name; without --name the full name is the code itself.
    if (!typed(edgings, EdgingModel::Code, code) ||
        !typed(edgings, EdgingModel::FullName, n->value("--name", code)))
        return 2;
    edgings.setValue(EdgingModel::Thickness, *thickness);
    edgings.setValue(EdgingModel::Extra, *extra);
    if (n->has("--cost") && !typed(edgings, EdgingModel::Cost, n->value("--cost"))) return 2;
    if (const int code = saved(command, edgings)) return code;
    std::printf("edging %s: %s mm\n", shown(n->positional[1]).constData(), shown(*thickness).constData());
    return 0;
}
