// Fuzzes the expression evaluator with the inch syntax off and on.

#include "core/expr_eval.h"
#include "fuzz_check.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Outcome {
    double value;
    int code;
    QString errorText;
};

Outcome evaluate(TExprEval& eval, const QString& text, bool inch) {
    eval.setInchSyntax(inch);
    const double value = eval.Evaluate(text);
    return {value, eval.ErrorCode(), eval.ErrorText()};
}

void checkOne(TExprEval& eval, const QString& text) {
    const Outcome plain = evaluate(eval, text, false);
    const Outcome inch = evaluate(eval, text, true);
    for (const Outcome& o : {plain, inch}) {
        FUZZ_CHECK(o.code >= TExprEval::NoError && o.code <= TExprEval::DivideByZero);
        FUZZ_CHECK(std::isfinite(o.value));
        FUZZ_CHECK(!std::signbit(o.value) || o.value != 0);
        if (o.code == TExprEval::NoError) {
            FUZZ_CHECK(o.errorText.isEmpty());
        } else {
            FUZZ_CHECK(o.value == 0);
            FUZZ_CHECK(text.endsWith(o.errorText));
        }
    }

    // The same text gives the same outcome again: nothing carries over between evaluations.
    const Outcome repeat = evaluate(eval, text, true);
    FUZZ_CHECK(std::memcmp(&repeat.value, &inch.value, sizeof(double)) == 0);
    FUZZ_CHECK(repeat.code == inch.code && repeat.errorText == inch.errorText);

    // Without feet or inch marks the inch syntax changes nothing.
    if (!text.contains(u'\'') && !text.contains(u'"')) {
        FUZZ_CHECK(std::memcmp(&plain.value, &inch.value, sizeof(double)) == 0);
        FUZZ_CHECK(plain.code == inch.code && plain.errorText == inch.errorText);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TExprEval eval;
    const auto* bytes = reinterpret_cast<const char*>(data);
    const auto length = static_cast<qsizetype>(size);
    // UTF-8 reaches characters beyond Latin-1; Latin-1 reaches every byte value.
    checkOne(eval, QString::fromUtf8(bytes, length));
    checkOne(eval, QString::fromLatin1(bytes, length));
    return 0;
}
