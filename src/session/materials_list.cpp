// The job's materials list.
#include "session/materials_list.h"

#include "optimizer/plan_store.h"

#include "core/units.h"

MaterialsList::MaterialsList(QObject* parent) : QAbstractListModel(parent) {}

MaterialsList::~MaterialsList() = default;

int MaterialsList::find(const QString& name, double thickness) const {
    // The thickness asked for is rounded to three decimals with RoundHalfAway and compared
    // exactly. A line matches only if it stores that rounded value, and the first match wins.
    const double wanted = RoundHalfAway(thickness, 3);
    for (int i = 0; i < count(); ++i)
        if (at(i).name == name && at(i).thickness == wanted) return i;
    return -1;
}

int MaterialsList::lineOfMaterial(int materialId) const {
    for (int i = 0; i < count(); ++i)
        if (at(i).materialId == materialId) return i;
    return -1;
}

TMaterial* MaterialsList::material(int materialId) {
    const int line = lineOfMaterial(materialId);
    // Returns a pointer into the list, or null when no line has that id.
    return line < 0 ? nullptr : &at(line);
}

TMaterial& MaterialsList::append(std::unique_ptr<TMaterial> material) {
    const int row = count();
    // The begin and end calls bracket the push so attached views see exactly one new row at the
    // end.
    beginInsertRows({}, row, row);
    m_lines.push_back(std::move(material));
    endInsertRows();
    // The reference stays valid as the vector grows, because the line lives in its own unique_ptr
    // allocation.
    return *m_lines.back();
}

void MaterialsList::clear() {
    beginResetModel();
    m_lines.clear();
    m_selected = -1;
    endResetModel();
    emit selectedChanged(-1);
}

MaterialsList::Lines MaterialsList::takeLines() {
    beginResetModel();
    // takeLines hands the lines out and leaves an empty list with no selection. restoreLines puts
    // lines back later.
    Lines lines = std::move(m_lines);
    // A moved-from vector is only valid, not guaranteed empty, so it is cleared explicitly.
    m_lines.clear();
    m_selected = -1;
    endResetModel();
    emit selectedChanged(-1);
    return lines;
}

void MaterialsList::restoreLines(Lines lines, int selected) {
    beginResetModel();
    m_lines = std::move(lines);
    // A selection outside the restored lines becomes -1.
    m_selected = selected >= 0 && selected < count() ? selected : -1;
    endResetModel();
    emit selectedChanged(m_selected);
}

bool MaterialsList::select(int line) {
    // -1 deselects. Selecting the current line returns true without signals.
    if (line < -1 || line >= count()) return false;
    if (line == m_selected) return true;
    const int before = m_selected;
    m_selected = line;
    // Both the old and new lines are repainted because their SelectedRole values change.
    if (before >= 0) lineChanged(before);
    if (line >= 0) lineChanged(line);
    emit selectedChanged(line);
    return true;
}

void MaterialsList::lineChanged(int line) {
    if (line < 0 || line >= count()) return;
    const QModelIndex at = index(line);
    emit dataChanged(at, at);
}

void MaterialsList::allLinesChanged() {
    if (isEmpty()) return;
    emit dataChanged(index(0), index(count() - 1));
}

void MaterialsList::setLengthUnit(LengthUnit lengthUnit) {
    // Setting the same unit again repaints nothing.
    if (lengthUnit == m_lengthUnit) return;
    m_lengthUnit = lengthUnit;
    allLinesChanged();
}

QStringList MaterialsList::displayTexts(LengthUnit lengthUnit) const {
    QStringList texts;
    for (const auto& m : m_lines)
        texts << m->DisplayText(lengthUnit);
    return texts;
}

int MaterialsList::rowCount(const QModelIndex& parent) const {
    // A flat list: any valid parent has no children.
    return parent.isValid() ? 0 : count();
}

QVariant MaterialsList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) return {};
    const TMaterial& m = at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return m.DisplayText(m_lengthUnit);
    case MaterialIdRole:
        return m.materialId;
    case CheckedRole:
        return m.checked;
    case PlanMarkRole:
        return static_cast<int>(PlanMarkOf(m));
    case SelectedRole:
        return index.row() == m_selected;
    case SkippedRole:
        // skipped is returned as qlonglong.
        return qlonglong(m.skipped);
    default:
        return {};
    }
}

QHash<int, QByteArray> MaterialsList::roleNames() const {
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(MaterialIdRole, "materialId");
    names.insert(CheckedRole, "checked");
    names.insert(PlanMarkRole, "planMark");
    names.insert(SelectedRole, "selected");
    names.insert(SkippedRole, "skipped");
    return names;
}
