// Fuzzes typed lengths in every display unit and checks what the grids rely on.

#include "core/expr_eval.h"
#include "core/units.h"
#include "fuzz_check.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Beyond this a double keeps too few thousandths for exact round trips; no panel is that long.
constexpr double RoundTripLimitMm = 1e9;

bool isKnownMessage(const QString& message) {
    return message == QLatin1String("Mismatched parenthesis") || message == QLatin1String("Divide By Zero") ||
           message.startsWith(QLatin1String("Unrecognized character "));
}

void checkUnit(TExprEval& eval, LengthUnit unit, const QString& input) {
    QString text = input;
    QString message = QStringLiteral("stale");
    double mm = -1;
    const bool ok = ParseLength(eval, unit, text, message, mm);
    if (!ok) {
        FUZZ_CHECK(mm == 0);
        FUZZ_CHECK(text.isEmpty());
        FUZZ_CHECK(isKnownMessage(message));
        return;
    }
    FUZZ_CHECK(std::isfinite(mm));
    FUZZ_CHECK(mm != 0 || !std::signbit(mm)); // no negative zero
    FUZZ_CHECK(message.isEmpty());
    FUZZ_CHECK(!text.isEmpty());

    const QString stored = LengthStorageText(mm);
    const double back = ReadStorageLength(stored);
    FUZZ_CHECK(std::fabs(back - mm) <= 0.0005 + 1e-15 * std::fabs(mm));
    if (std::fabs(mm) >= RoundTripLimitMm) return;

    // What the grid shows after storing is the canonical text.
    FUZZ_CHECK(FormatLength(unit, mm) == text);
    FUZZ_CHECK(FormatLength(unit, back) == text);

    // The canonical text reads back to itself; a fraction needs its inch mark to be read as one.
    QString again = unit == FractionalInches ? text + u'"' : text;
    QString message2;
    double mm2 = -1;
    FUZZ_CHECK(ParseLength(eval, unit, again, message2, mm2));
    FUZZ_CHECK(again == text);
    if (unit == FractionalInches)
        FUZZ_CHECK(std::fabs(mm2 - mm) <= MillimetresPerInch / 64 + 1e-9);
    else
        FUZZ_CHECK(mm2 == mm);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TExprEval eval;
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (LengthUnit unit : {Millimetres, FractionalInches, DecimalInches})
        checkUnit(eval, unit, input);
    return 0;
}
