/*
 * Converts a Parts machining column between its stored comma text and the editor's boxes, with
 * each box's kind deciding the conversion. joineryStoredItems places stored items into boxes,
 * joineryBoxTexts formats them for display, and joineryColumnText rebuilds the text, evaluating
 * lengths typed in the display unit. Doors and Pullouts store rows whose width depends on the
 * part's Version, so reading and writing must use the same JoineryContext.
 */
#include "rules/joinery.h"

#include "core/units.h"
#include "rules/editor_values.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// Indexes into CabinetTypes: 2 is "Angled", 3 is "Return".
constexpr int AngledCabinet = 2;
constexpr int ReturnCabinet = 3;

bool inList(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Values per stored row of a column laid out in rows; 0 for the others.
int storedRowWidth(const JoineryColumnDesc& desc, const JoineryContext& context) {
    if (desc.rowWidth == 0) return 0;
    // Version 0 rows store fewer values per row: a Doors row holds 4 values instead of 7.
    return context.version != 0 ? desc.rowWidth : desc.oldRowWidth;
}

} // namespace

const JoineryColumnDesc& joineryColumnDesc(JoineryColumn column) {
    for (const JoineryColumnDesc& desc : JoineryColumns)
        if (desc.column == column) return desc;
    // A column missing from JoineryColumns falls back to the first entry, Stretchers.
    return JoineryColumns[0];
}

BoxKind joineryBoxKind(JoineryColumn column, int box, const JoineryContext& context) {
    switch (column) {
    case JoineryColumn::Stretchers:
        return inList(box, {1, 2}) ? BoxKind::Length : BoxKind::Number;
    case JoineryColumn::Corners: {
        if (inList(box, {0, 1, 2, 4, 5})) return BoxKind::Length;
        // Hangers, hanger outside and top offset are lengths on the tops, bottoms and shelves of angled and
        // return cabinets.
        const bool angled =
            inList(context.cabType, {AngledCabinet, ReturnCabinet}) && inList(context.partType, {1, 2, 3});
        return angled ? BoxKind::Length : BoxKind::Number;
    }
    case JoineryColumn::Gaps:
        return box < GapBitsBox ? BoxKind::Length : BoxKind::Number;
    case JoineryColumn::Legs:
        return box < 5 ? BoxKind::Length : BoxKind::Number;
    case JoineryColumn::Doors: {
        // Uses the full width 7 whatever the Version, because boxes are laid out at that width:
        // box 16 is item 2 of row 2, a whole number.
        const int item = box % joineryColumnDesc(column).rowWidth;
        if (item == 2) return BoxKind::WholeNumber; // hinged
        if (item == 4) return BoxKind::Code;        // drawer box short code
        return BoxKind::Length;
    }
    case JoineryColumn::Pullouts: {
        const int item = box % joineryColumnDesc(column).rowWidth;
        if (item == 3) return BoxKind::WholeNumber; // placement
        if (item == 4) return BoxKind::Code;        // drawer box short code
        return BoxKind::Length;
    }
    case JoineryColumn::Values:
        return inList(box, {4, 11, 13, 24, 25, 26}) ? BoxKind::Number : BoxKind::Length;
    case JoineryColumn::Drawers:
    case JoineryColumn::Tall:
    case JoineryColumn::Hinges:
    case JoineryColumn::Handless:
        return BoxKind::Length;
    case JoineryColumn::Closets:
    case JoineryColumn::Fixed:
    case JoineryColumn::Shelves:
    case JoineryColumn::Clusters:
        return BoxKind::Number;
    }
    return BoxKind::Number;
}

QStringList joineryStoredItems(JoineryColumn column, const QString& stored, const JoineryContext& context) {
    const JoineryColumnDesc& desc = joineryColumnDesc(column);
    QStringList boxes(desc.boxes);
    // A null or empty column leaves every box a null string.
    if (stored.isEmpty()) return boxes;

    const int rowWidth = storedRowWidth(desc, context);
    if (rowWidth > 0) {
        const QStringList values = stored.split(u',');
        // Rows come from the full width: Doors has 63/7 = 9 rows. With Version 0 (width 4), stored
        // value 5 goes to box 1*7+1 = 8; values past 36 are dropped and boxes 4 to 6 of each row
        // stay null.
        const int rows = desc.boxes / desc.rowWidth;
        for (qsizetype i = 0; i < values.size() && i < qsizetype(rows) * rowWidth; ++i)
            boxes[int(i / rowWidth) * desc.rowWidth + int(i % rowWidth)] = values[i];
        return boxes;
    }

    QString text = stored;
    // Closets items may be separated by '|'; they split like commas.
    if (column == JoineryColumn::Closets) text.replace(u'|', u',');
    // An empty item between two commas shows as 0.
    text.replace(QLatin1String(",,"), QLatin1String(",0,"));
    const QStringList items = text.split(u',');
    for (qsizetype i = 0; i < items.size() && i < desc.boxes; ++i)
        boxes[i] = items[i];
    return boxes;
}

QStringList joineryBoxTexts(JoineryColumn column, const QString& stored, const JoineryContext& context) {
    QStringList texts = joineryStoredItems(column, stored, context);
    for (int box = 0; box < texts.size(); ++box) {
        QString& text = texts[box];
        // Null and empty boxes stay as they are, whatever their kind.
        if (text.isEmpty()) continue;
        switch (joineryBoxKind(column, box, context)) {
        case BoxKind::Length:
            text = FormatLength(context.unit, ReadStorageLength(text));
            break;
        case BoxKind::WholeNumber: {
            double value = 0;
            // Text that does not parse as a decimal is shown unchanged; otherwise it is formatted
            // with the pattern "0", without decimals.
            if (ReadDecimal(text, value)) text = FormatNumberPattern(value, "0");
            break;
        }
        case BoxKind::Code:
            if (text == QLatin1String("0")) text.clear();
            break;
        case BoxKind::Number:
            break;
        }
    }
    return texts;
}

QString joineryColumnText(JoineryColumn column, const QStringList& boxes, const JoineryContext& context,
                          TExprEval& eval) {
    const JoineryColumnDesc& desc = joineryColumnDesc(column);
    const auto itemOf = [&](int box) {
        const QString text = box < boxes.size() ? boxes[box].trimmed() : QString();
        // Only length boxes are converted: evaluated in the display unit through eval and written
        // as general number text in millimetres, 0 when evaluation fails.
        if (text.isEmpty() || joineryBoxKind(column, box, context) != BoxKind::Length) return text;
        return generalNumberText(readEditorLength(eval, context.unit, text).value_or(0.0));
    };

    QStringList items;
    const int rowWidth = storedRowWidth(desc, context);
    // Writes only the stored width of each row, so a Version 0 Doors column writes 9 rows of 4 =
    // 36 items and leaves out boxes 4 to 6.
    if (rowWidth > 0) {
        for (int row = 0; row < desc.boxes / desc.rowWidth; ++row)
            for (int item = 0; item < rowWidth; ++item)
                items.append(itemOf(row * desc.rowWidth + item));
    } else {
        for (int box = 0; box < desc.boxes; ++box)
            items.append(itemOf(box));
    }
    return items.join(u',');
}

std::array<bool, GapBitCount> gapBits(const QString& item) {
    double value = 0;
    ReadDecimal(item, value);
    // Values that are not finite or are too large for qint64 give no bits, keeping the cast
    // defined; "5" ticks bits 0 and 2, Has Bottom and Split Top.
    const auto bits = std::isfinite(value) && std::fabs(value) < 9e18 ? static_cast<qint64>(value) : 0;
    std::array<bool, GapBitCount> ticked{};
    for (int bit = 0; bit < GapBitCount; ++bit)
        ticked[std::size_t(bit)] = (bits >> bit) & 1;
    return ticked;
}

QString gapItem(const std::array<bool, GapBitCount>& ticked) {
    int sum = 0;
    for (int bit = 0; bit < GapBitCount; ++bit)
        if (ticked[std::size_t(bit)]) sum |= 1 << bit;
    return QString::number(sum);
}

QString joineryCabinetText(int cabinet) {
    // Zero-padded to three digits: 7 becomes "007", while 1234 stays "1234".
    return QString::asprintf("%03d", cabinet);
}
