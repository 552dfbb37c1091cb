/*
 * Builds block names by plain concatenation: rule set, kind text, depth, "_D" and diameter for
 * holes; a prefix, "_" and a number for glyphs.
 */
#include "dxf/block_names.h"

#include "core/units.h"

QString HoleBlockName(const QString& ruleSetName, const QString& kindText, double depth, double diameter) {
    return ruleSetName + kindText + FormatNumberPattern(depth, "0.####") + QStringLiteral("_D") +
           FormatNumberPattern(diameter, "0.####");
}

QString DigitBlockName(const QString& prefix, int digit) {
    return prefix + u'_' + QString::number(digit);
}

QString SymbolBlockName(const QString& prefix, int symbol) {
    return prefix + u'_' + QString::number(symbol + 10);
}
