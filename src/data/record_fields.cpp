// Readers of stored values.
#include "data/record_fields.h"

#include "core/units.h"

#include <cmath>

namespace {

// Text read from a database or typed; anything else that is not null holds a number.
bool isText(const QVariant& v) {
    // A value held as bytes is parsed as text, the same way as a string.
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
}

int clampedInteger(double x) {
    // NaN, infinities and values outside the range of int give 0 instead of an undefined
    // conversion; any other value is truncated toward zero, so -2.7 gives -2.
    if (!std::isfinite(x) || x < double(INT_MIN) || x > double(INT_MAX)) return 0;
    return int(std::trunc(x));
}

} // namespace

QVariant ColumnHeaderData(const ColumnHeader& header, const QString& name, int role) {
    const auto text = [](std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); };
    switch (role) {
    case Qt::DisplayRole:
        // A column with an empty caption is titled with its field name.
        return header.caption.empty() ? name : text(header.caption);
    case Qt::ToolTipRole:
        return header.tooltip.empty() ? QVariant() : QVariant(text(header.tooltip));
    case ColumnWidthRole:
        return header.width;
    case FieldNameRole:
        return name;
    default:
        return {};
    }
}

int ReadInteger(const QVariant& value) {
    if (value.isNull()) return 0;
    // Numbers and other values that are not text go through double and are truncated: 3.9 gives 3.
    if (!isText(value)) return clampedInteger(value.toDouble());
    bool ok = false;
    // Text must be a whole number: "3.5" gives 0, not 3.
    const int n = value.toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

double ReadReal(const QVariant& value) {
    if (value.isNull()) return 0;
    if (!isText(value)) {
        const double x = value.toDouble();
        return std::isfinite(x) ? x : 0.0;
    }
    // Text is read as a stored length, so it follows the same number rules as lengths.
    return ReadStorageLength(value.toString());
}

bool ReadBoolean(const QVariant& value) {
    if (value.isNull()) return false;
    if (!isText(value)) return value.toDouble() != 0;
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String("y"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
        return true;
    double x = 0;
    // Any other text is true only when it reads as a nonzero decimal: "1" and "0.5" are true, "no"
    // and "0" are false.
    return ReadDecimal(text, x) && x != 0;
}
