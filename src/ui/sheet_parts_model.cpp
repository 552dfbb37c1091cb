/*
 * Serves the parts of one sheet as table rows, from a vector of part pointers that it reads but
 * never deletes, so the parts must outlive the list until the next setParts replaces it under a
 * model reset. data() builds each cell from the part and its optional details: sizes are turned
 * back for rotated parts, can have the oversize taken off, and are formatted in the current unit,
 * while ids and cabinets become integers. The unit, oversize and colour setters only emit
 * dataChanged over the columns they affect instead of resetting the model. Titles and the "yes"
 * text go through the translator when one is set.
 */
#include "ui/sheet_parts_model.h"

#include "optimizer/packing_model.h"

#include <QBrush>

namespace {
// The whole trimmed text must parse as an int, else the result is 0: " 7 " gives 7, while "12a" or
// an empty text gives 0.
int LeadingNumber(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}
} // namespace

// The reset brackets the swap so attached views let go of every index into the old vector before
// the pointers change.
void SheetPartsModel::setParts(std::vector<const TPart*> parts) {
    beginResetModel();
    m_parts = std::move(parts);
    endResetModel();
}

// An out-of-range row, including the -1 of an invalid index, gives null, which data() turns into
// an empty QVariant.
const TPart* SheetPartsModel::partAt(int row) const {
    return row >= 0 && row < int(m_parts.size()) ? m_parts[std::size_t(row)] : nullptr;
}

// Linear search by pointer identity; with duplicates the first row wins, and a part not listed
// gives -1.
int SheetPartsModel::rowOf(const TPart* part) const {
    for (std::size_t i = 0; i < m_parts.size(); ++i)
        if (m_parts[i] == part) return int(i);
    return -1;
}

// Only the Width and Length columns depend on the unit, so only that range of every row is
// reported changed.
void SheetPartsModel::setUnit(LengthUnit unit) {
    m_unit = unit;
    if (!m_parts.empty()) emit dataChanged(index(0, Width), index(rowCount() - 1, Length));
}

void SheetPartsModel::setLessOversize(bool on) {
    m_lessOversize = on;
    if (!m_parts.empty()) emit dataChanged(index(0, Width), index(rowCount() - 1, Length));
}

// The background applies to every cell of a turned part's row, so all columns are reported.
void SheetPartsModel::setRotatedColor(const QColor& color) {
    m_rotatedColor = color;
    if (!m_parts.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

// A flat table: any valid parent has no rows or columns beneath it.
int SheetPartsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_parts.size());
}

int SheetPartsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Without a translator the English text is returned as it is.
QString SheetPartsModel::text(const char* english) const {
    const QString t = QString::fromLatin1(english);
    return m_translate ? m_translate(t) : t;
}

QVariant SheetPartsModel::data(const QModelIndex& index, int role) const {
    const TPart* part = partAt(index.row());
    if (!part) return {};
    if (role == Qt::BackgroundRole) {
        // An invalid colour leaves turned rows on the view's default background.
        if (part->rotated && m_rotatedColor.isValid()) return QBrush(m_rotatedColor);
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        switch (index.column()) {
        case Number:
        case PartId:
        case Width:
        case Length:
        case Cabinet:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    if (role != Qt::DisplayRole) return {};
    // Details may be null; then the numeric columns show 0 and the text columns stay empty.
    const TPartDetails* d = part->details.get();
    // As entered: a turned part lies with its sizes exchanged.
    double width = part->rotated ? part->length : part->width;
    double length = part->rotated ? part->width : part->length;
    // Example: a turned part placed 600 wide and 400 long with oversize 2 shows width 398 and
    // length 598.
    if (m_lessOversize) {
        width -= part->oversize;
        length -= part->oversize;
    }
    switch (index.column()) {
    case Number:
        // Numbers count from 1 in list order.
        return index.row() + 1;
    case PartId:
        return d ? LeadingNumber(d->PartID) : 0;
    case Width:
        return FormatLength(m_unit, width);
    case Length:
        return FormatLength(m_unit, length);
    case Cabinet:
        return d ? LeadingNumber(d->Cabinet) : 0;
    case Note:
        return d ? d->Note : QString();
    case Description:
        return d ? d->Description : QString();
    case Model:
        return d ? d->Model : QString();
    case Rotated:
        return part->rotated ? text(sheet_parts_text::kYes) : QString();
    default:
        return {};
    }
}

QVariant SheetPartsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return text(sheet_parts_text::kTitles[section]);
}
