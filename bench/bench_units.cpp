// Throughput of typed-length parsing, which runs for every length cell a user edits or imports.

#include "core/expr_eval.h"
#include "core/units.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

// The text is reset from the input on every iteration because ParseLength takes it by non-const
// reference.
void parseLength(benchmark::State& state, LengthUnit unit, const char* typed) {
    TExprEval eval;
    const QString input = QString::fromLatin1(typed);
    QString text;
    QString message;
    double mm = 0;
    for (auto _ : state) {
        text = input;
        const bool ok = ParseLength(eval, unit, text, message, mm);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(mm);
    }
    // One more parse after the timed loop marks the run as an error if the text never parses, so a
    // failing parse is not reported as a timing.
    if (!ParseLength(eval, unit, text = input, message, mm)) state.SkipWithError("the text does not parse");
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK_CAPTURE(parseLength, millimetres_arithmetic, Millimetres, "600-2*18");
BENCHMARK_CAPTURE(parseLength, inches_mixed, FractionalInches, "23 1/2\"");
BENCHMARK_CAPTURE(parseLength, feet_inches_mixed, FractionalInches, "5' 6 1/2\"");

BENCHMARK_MAIN();
