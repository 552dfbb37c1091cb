// voranta-cli eval: evaluates typed lengths as a grid cell would.
#include "commands.h"

#include "core/expr_eval.h"
#include "core/units.h"

#include <cstdio>

int EvalCommand(const QStringList& argsIn) {
    QStringList args = argsIn;
    LengthUnit unit = Millimetres;
    if (args.size() >= 2 && args[0] == "--unit") {
        const QString u = args[1];
        if (u == "mm")
            unit = Millimetres;
        else if (u == "frac")
            unit = FractionalInches;
        else if (u == "dec")
            unit = DecimalInches;
        else {
            std::fprintf(stderr, "voranta-cli eval: unknown unit \"%s\" (mm, frac or dec)\n", qPrintable(u));
            return 2;
        }
        args = args.mid(2);
    }
    if (args.isEmpty()) {
        std::fputs("voranta-cli eval: no text to evaluate\n", stderr);
        return 2;
    }
    TExprEval eval;
    int failures = 0;
    for (const QString& input : args) {
        QString text = input;
        QString message;
        double mm = 0;
        if (ParseLength(eval, unit, text, message, mm)) {
            std::printf("%s\t%s\t%s mm\n", qPrintable(input), qPrintable(text),
                        qPrintable(FormatGeneral(mm)));
        } else {
            ++failures;
            std::printf("%s\terror\t%s\n", qPrintable(input), qPrintable(message));
        }
    }
    return failures ? 1 : 0;
}
