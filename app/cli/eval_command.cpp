// voranta-cli eval: evaluates typed lengths as a grid cell would.
#include "cli_text.h"
#include "commands.h"

#include "core/expr_eval.h"
#include "core/units.h"

#include <cstdio>

namespace {

constexpr CliOption kOptions[] = {
    {"--unit", "mm|frac|dec", "the unit of the texts: millimetres (default), fractional or decimal inches"},
};

} // namespace

const CliCommand kEvalCommand{
    "eval", "[--unit mm|frac|dec] TEXT...",
    "Evaluates each text as a grid cell reads a length: prints the text, its canonical "
    "form and the millimetres, or the error.",
    kOptions};

int EvalCommand(const QStringList& arguments) {
    CliArgs args;
    if (const CliParse parse = ParseCliArgs(kEvalCommand, arguments, args); parse != CliParse::Run)
        return CliParseExit(parse);
    // Millimetres when --unit is absent. Any word other than mm, frac or dec is a usage error,
    // raised before any text is evaluated.
    LengthUnit unit = LengthUnit::Millimetres;
    if (args.has("--unit")) {
        const QString u = args.value("--unit");
        if (u == "mm")
            unit = LengthUnit::Millimetres;
        else if (u == "frac")
            unit = LengthUnit::FractionalInches;
        else if (u == "dec")
            unit = LengthUnit::DecimalInches;
        else
            return CliUsageError(kEvalCommand,
                                 QStringLiteral("unknown unit \"%1\" (mm, frac or dec)").arg(u));
    }
    if (args.positional.isEmpty()) return CliUsageError(kEvalCommand, QStringLiteral("no text to evaluate"));
    TExprEval eval;
    int failures = 0;
    for (const QString& input : std::as_const(args.positional)) {
        // ParseLength rewrites text into its canonical form, so a copy of input is passed and both
        // of them are printed.
        QString text = input;
        QString message;
        double mm = 0;
        if (ParseLength(eval, unit, text, message, mm)) {
            // Prints three tab-separated columns. shownCell escapes any tabs and line breaks
            // inside each text, so every row keeps exactly three columns.
            std::printf("%s\t%s\t%s mm\n", shownCell(input).constData(), shownCell(text).constData(),
                        shown(FormatGeneral(mm)).constData());
        } else {
            ++failures;
            std::printf("%s\terror\t%s\n", shownCell(input).constData(), shownCell(message).constData());
        }
    }
    // Every text is evaluated, even after a failure; one failure or more makes the exit code 1.
    return failures ? 1 : 0;
}
