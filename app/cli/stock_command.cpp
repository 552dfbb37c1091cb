// voranta-cli sheets, offcuts and edgings: the stock a shop keeps, entered as the sheet, off-cut and edging
// grids enter it, so their save rules hold.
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

int fail(const char* command, const QString& why) {
    std::fprintf(stderr, "voranta-cli %s: %s\n", command, qPrintable(why));
    return 2;
}

// A length typed in millimetres, in the text a grid stores; none (after saying why) when it is not one.
std::optional<QString> lengthText(const char* command, const QString& what, QString typed,
                                  bool mayBeZero = false) {
    TExprEval eval;
    QString message;
    double mm = 0;
    if (!ParseLength(eval, Millimetres, typed, message, mm) || mm < 0 || (mm == 0 && !mayBeZero)) {
        fail(command, QStringLiteral("%1 \"%2\" is not a length in millimetres").arg(what, typed));
        return std::nullopt;
    }
    if (mm > kMaxLengthMm) {
        fail(command, QStringLiteral("%1 \"%2\" is more than %3 mm").arg(what, typed).arg(kMaxLengthMm));
        return std::nullopt;
    }
    return LengthStorageText(mm);
}

// Options of the form --name VALUE after the positional arguments; flags have no value.
struct Named {
    QStringList positional;
    QHash<QString, QString> values;
};

std::optional<Named> readArgs(const char* command, const QStringList& args, const QStringList& valued,
                              const QStringList& flags) {
    Named n;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (flags.contains(a)) {
            n.values.insert(a, QStringLiteral("1"));
        } else if (valued.contains(a)) {
            if (i + 1 >= args.size()) {
                fail(command, QStringLiteral("%1 expects a value").arg(a));
                return std::nullopt;
            }
            n.values.insert(a, args[++i]);
        } else if (a.startsWith(QLatin1String("--"))) {
            fail(command, QStringLiteral("unknown option \"%1\"").arg(a));
            return std::nullopt;
        } else {
            n.positional << a;
        }
    }
    return n;
}

// Saves the row being edited; a refused row is cancelled and its reason printed.
int saved(const char* command, RecordModel& model) {
    if (model.save()) return 0;
    const QString why = model.errorString();
    model.cancel();
    return fail(command, why.isEmpty() ? QStringLiteral("the row was not saved") : why);
}

int listSheets(OpenJobs& jobs) {
    MaterialModel sheets(jobs.data());
    if (!sheets.refresh()) return fail("sheets", sheets.errorString());
    std::printf("%-6s %-32s %9s %9s %9s %7s %10s %s\n", "id", "material", "thickness", "length", "width",
                "kerf", "cost", "grain");
    for (int row = 0; row < sheets.rowCount(); ++row) {
        const auto& r = sheets.record(row);
        std::printf("%-6d %-32s %9s %9s %9s %7s %10s %s\n", r[MaterialModel::MaterialID].toInt(),
                    qPrintable(r[MaterialModel::Material].toString()),
                    qPrintable(r[MaterialModel::Thickness].toString()),
                    qPrintable(r[MaterialModel::Length].toString()),
                    qPrintable(r[MaterialModel::Width].toString()),
                    qPrintable(r[MaterialModel::Kerf].toString()),
                    qPrintable(FormatCost(r[MaterialModel::Cost].toLongLong())),
                    r[MaterialModel::HasGrain].toBool() ? "yes" : "no");
    }
    return 0;
}

} // namespace

int SheetsCommand(const QStringList& args) {
    const char* command = "sheets";
    const auto n =
        readArgs(command, args, {"--length", "--width", "--kerf", "--cost", "--note"}, {"--grain"});
    if (!n) return 2;
    const QString action = n->positional.value(0, QStringLiteral("list"));
    ArgumentPrompter prompter(true);
    OpenJobs jobs(prompter);
    if (action == "list" && n->positional.size() <= 1)
        return jobs.open(command, {.readOnly = true}) ? listSheets(jobs) : 2;
    if (action != "add" || n->positional.size() != 3)
        return fail(command, "expected list, or add NAME THICKNESS [--length MM] [--width MM] [--kerf MM] "
                             "[--cost PRICE] [--grain] [--note TEXT]");
    const auto thickness = lengthText(command, "thickness", n->positional[2]);
    const auto length = lengthText(command, "length", n->values.value("--length", "2440"));
    const auto width = lengthText(command, "width", n->values.value("--width", "1220"));
    const auto kerf = lengthText(command, "kerf", n->values.value("--kerf", "3.2"), true);
    if (!thickness || !length || !width || !kerf) return 2;
    if (!jobs.open(command)) return 2;
    MaterialModel sheets(jobs.data());
    if (!sheets.refresh()) return fail(command, sheets.errorString());
    const QString name = n->positional[1];
    if (sheets.locateByNameAndThickness(name, ReadStorageLength(*thickness)) >= 0)
        return fail(command, QStringLiteral("a sheet %1 %2 exists already").arg(*thickness, name));
    if (!sheets.insert()) return fail(command, sheets.errorString());
    sheets.setValue(MaterialModel::Material, name);
    sheets.setValue(MaterialModel::Thickness, *thickness);
    sheets.setValue(MaterialModel::Length, *length);
    sheets.setValue(MaterialModel::Width, *width);
    sheets.setValue(MaterialModel::Kerf, *kerf);
    sheets.setValue(MaterialModel::Cost, ParseCost(n->values.value("--cost", "0")));
    sheets.setValue(MaterialModel::HasGrain, n->values.contains("--grain"));
    sheets.setValue(MaterialModel::Note, n->values.value("--note"));
    if (const int code = saved(command, sheets)) return code;
    std::printf("sheet %s %s: %s x %s, kerf %s\n", qPrintable(*thickness), qPrintable(name),
                qPrintable(*length), qPrintable(*width), qPrintable(*kerf));
    return 0;
}

int OffcutsCommand(const QStringList& args) {
    const char* command = "offcuts";
    const auto n = readArgs(command, args, {"--quantity", "--note"}, {});
    if (!n) return 2;
    if (n->positional.value(0) != "add" || n->positional.size() != 5)
        return fail(command, "expected add NAME THICKNESS LENGTH WIDTH [--quantity N] [--note TEXT]");
    const auto thickness = lengthText(command, "thickness", n->positional[2]);
    const auto length = lengthText(command, "length", n->positional[3]);
    const auto width = lengthText(command, "width", n->positional[4]);
    bool ok = true;
    const int quantity = n->values.value("--quantity", "1").toInt(&ok);
    if (!ok || quantity < 1 || quantity > kMaxRowQuantity)
        return fail(command,
                    QStringLiteral("--quantity expects a whole number from 1 to %1").arg(kMaxRowQuantity));
    if (!thickness || !length || !width) return 2;
    ArgumentPrompter prompter(true);
    OpenJobs jobs(prompter);
    if (!jobs.open(command)) return 2;
    MaterialModel sheets(jobs.data());
    OffcutModel offcuts(jobs.data(), sheets);
    if (!sheets.refresh()) return fail(command, sheets.errorString());
    if (sheets.locateByNameAndThickness(n->positional[1], ReadStorageLength(*thickness)) < 0)
        return fail(command, QStringLiteral("there is no sheet %1 %2").arg(*thickness, n->positional[1]));
    if (!offcuts.insert()) return fail(command, offcuts.errorString());
    offcuts.setValue(OffcutModel::Length, *length);
    offcuts.setValue(OffcutModel::Width, *width);
    offcuts.setValue(OffcutModel::Quantity, quantity);
    offcuts.setValue(OffcutModel::Note, n->values.value("--note"));
    if (const int code = saved(command, offcuts)) return code;
    std::printf("off cut of %s %s: %d x %s x %s\n", qPrintable(*thickness), qPrintable(n->positional[1]),
                quantity, qPrintable(*length), qPrintable(*width));
    return 0;
}

int EdgingsCommand(const QStringList& args) {
    const char* command = "edgings";
    const auto n = readArgs(command, args, {"--name", "--cost", "--extra"}, {});
    if (!n) return 2;
    if (n->positional.value(0) != "add" || n->positional.size() != 3)
        return fail(command, "expected add CODE THICKNESS [--name TEXT] [--cost PRICE] [--extra MM]");
    const auto thickness = lengthText(command, "thickness", n->positional[2]);
    const auto extra = lengthText(command, "extra", n->values.value("--extra", "0"), true);
    if (!thickness || !extra) return 2;
    ArgumentPrompter prompter(true);
    OpenJobs jobs(prompter);
    if (!jobs.open(command)) return 2;
    EdgingModel edgings(jobs.data());
    if (!edgings.refresh()) return fail(command, edgings.errorString());
    // The table would take a second row of a code, but parts could then name either; one is kept here.
    const QString code = n->positional[1];
    if (edgings.locate([&](const RecordModel::Record& r) {
            return r[EdgingModel::Code].toString().compare(code, Qt::CaseInsensitive) == 0;
        }))
        return fail(command, QStringLiteral("an edging %1 exists already").arg(code));
    if (!edgings.insert()) return fail(command, edgings.errorString());
    edgings.setValue(EdgingModel::Code, n->positional[1]);
    edgings.setValue(EdgingModel::FullName, n->values.value("--name", n->positional[1]));
    edgings.setValue(EdgingModel::Thickness, *thickness);
    edgings.setValue(EdgingModel::Extra, *extra);
    edgings.setValue(EdgingModel::Cost, ParseCost(n->values.value("--cost", "0")));
    if (const int code = saved(command, edgings)) return code;
    std::printf("edging %s: %s mm\n", qPrintable(n->positional[1]), qPrintable(*thickness));
    return 0;
}
