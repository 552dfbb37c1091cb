/*
 * Converts label offsets between stored text and numbers; NaN fails the > 0 test and becomes 0.
 */
#include "rules/label_choices.h"

#include "core/units.h"
#include "rules/editor_values.h"

#include <cmath>

double labelOffsetFromStored(const QString& text) {
    double value = 0;
    if (!ReadDecimal(text, value) || !(value > 0)) return 0.0;
    return value;
}

QString labelOffsetText(double offset) {
    // Zero and infinity also write "0".
    if (!(offset > 0) || !std::isfinite(offset)) return QStringLiteral("0");
    return generalNumberText(offset);
}
