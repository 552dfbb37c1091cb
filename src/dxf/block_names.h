#pragma once
// Names of the blocks holes and label glyphs are inserted as. A block is defined in every file that inserts
// it (the writer sees to that), so a name needs to say everything its definition holds.

#include <QString>

// A hole block: rule set name, the hole kind's text, the depth and, after "_D", the diameter, each in
// millimetres ("0.####"), so two hole sizes of one kind never share a block.
QString HoleBlockName(const QString& ruleSetName, const QString& kindText, double depth, double diameter);
// A label glyph block: the prefix (rule set name and the Labels kind text), "_" and the digit, or "_" and
// the symbol number plus 10.
QString DigitBlockName(const QString& prefix, int digit);
QString SymbolBlockName(const QString& prefix, int symbol);
