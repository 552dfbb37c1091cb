// The jobs list model.
#include "data/jobs_model.h"

#include "data/data_module.h"
#include "data/job_store.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The field names of the columns, as the sort keys name them.
const QStringList kFieldNames = {
    QStringLiteral("ProjectID"),   QStringLiteral("Name"),          QStringLiteral("Note"),
    QStringLiteral("Create_Date"), QStringLiteral("Modified_Date"), QStringLiteral("Parts"),
    QStringLiteral("Filtered"),    QStringLiteral("Bits"),          QStringLiteral("Bits2")};
// One entry per Column, in Column order. headerData pairs each entry with the field name at the
// same index, and setData's refusal message quotes its caption.
constexpr ColumnHeader kHeaders[] = {
    {"ID", 5, "The job's number"},
    {"Name", 24, "The job's name"},
    {"Note", 24, "A free note about the job"},
    {"Created", 16, "When the job was created or last imported"},
    {"Modified", 16, "When the job's parts last changed"},
    {"Parts", 6, "How many part rows the job holds"},
    {"Filtered", 7, "How many of the job's parts are filtered out"},
    {"Bits", 8, "The job's first group of machining option bits"},
    {"Bits2", 8, "The job's second group of machining option bits, used when DXF files are written twice"},
};
// Keeps the header table as long as the Column enum, so indexing kHeaders by any column below
// ColumnCount stays in range.
static_assert(std::size(kHeaders) == JobsModel::ColumnCount);

// The field lists a title click picks from, ascending when the order is not descending. The second
// field breaks ties: two jobs with the same Note sort by Name.
struct SortKeys {
    const char* ascending;
    const char* descending;
};
// Per column title, up to Filtered; the bits do not sort.
constexpr SortKeys kSortKeys[] = {
    {"ProjectID", "ProjectID:D"},
    {"Name", "Name:D"},
    {"Note;Name", "Note:D;Name:D"},
    {"Create_Date;Name", "Create_Date:D"},
    {"Modified_Date;Name", "Modified_Date:D;Name:D"},
    {"Parts;ProjectID", "Parts:D;ProjectID:D"},
    {"Filtered;ProjectID", "Filtered:D;ProjectID:D"},
};

bool isDate(int column) {
    return column == JobsModel::Created || column == JobsModel::Modified;
}
bool isBits(int column) {
    return column == JobsModel::Bits || column == JobsModel::Bits2;
}
// Decides right alignment in data(). isBits also decides editability, the int conversion in data()
// and the whole-number check in setData().
bool isNumber(int column) {
    return isBits(column) || column == JobsModel::ProjectId || column == JobsModel::Parts ||
           column == JobsModel::Filtered;
}

} // namespace

// m_rows is still empty here, so applyOrder only records the order. Rows appear with the first
// refresh(), which sorts by it.
JobsModel::JobsModel(const QSqlDatabase& db, QObject* parent) : QAbstractTableModel(parent), m_db(db) {
    // The window opens sorted by its second column.
    setSortFields(sortKeyOf(Name, false));
}

// The current job id is read at once, so IsCurrentJobRole is right before the first
// currentJobChanged arrives. The lambda drops refresh's result; failures still reach listeners
// through databaseFailed.
void JobsModel::follow(JobStore& store) {
    connect(&store, &JobStore::jobsChanged, this, [this] { refresh(); });
    connect(&store.data(), &DataModule::currentJobChanged, this, &JobsModel::setCurrentJobId);
    setCurrentJobId(store.data().currentJobId());
}

bool JobsModel::refresh() {
    // What waits in a row is kept, or, when it cannot be, dropped (the failure was told).
    if (isEditing() && !saveEdit()) cancelEdit();
    // The edit was settled first because, after the reset, m_rows holds only what the database
    // returns.
    beginResetModel();
    m_rows.clear();
    m_error.clear();
    QSqlQuery query(m_db);
    // The SELECT's columns follow the Column enum, so query.value(c) lands in column c. Parts and
    // Filtered are counted per job by subqueries; Filtered counts only parts with Flag = 1.
    const bool ok = query.exec(QStringLiteral(
        "SELECT p.[ProjectID], p.[Name], p.[Note], p.[Create_Date], p.[Modified_Date], "
        "(SELECT COUNT(*) FROM [Parts] WHERE [Parts].[ProjectID] = p.[ProjectID]), "
        "(SELECT COUNT(*) FROM [Parts] WHERE [Parts].[ProjectID] = p.[ProjectID] AND [Parts].[Flag] = 1), "
        "p.[Bits], p.[Bits2] FROM [Project] p"));
    if (ok) {
        while (query.next()) {
            QVariantList row;
            for (int c = 0; c < ColumnCount; ++c)
                row << query.value(c);
            m_rows << row;
        }
    } else {
        // m_rows stays empty after a failure, since it was cleared above, so views show no rows.
        m_error = QStringLiteral("Cannot read the jobs: ") + query.lastError().text();
    }
    // SortOrder gives the old row indexes in display order: {2, 0, 1} puts the third read row
    // first. Reusing m_order keeps the user's sort across refreshes.
    const QList<int> order = SortOrder(m_rows, m_order);
    QList<QVariantList> sorted;
    for (int r : order)
        sorted << m_rows[r];
    m_rows = sorted;
    endResetModel();
    // Emitted after endResetModel, so listeners see the reset, empty list.
    if (!ok) emit databaseFailed(m_error);
    return ok;
}

// Only columns 0 to 6 sort. Bits, Bits2 and out-of-range columns give an empty string, which
// sort() ignores. For example, sortKeyOf(Note, true) gives "Note:D;Name:D".
QString JobsModel::sortKeyOf(int column, bool descending) {
    if (column < 0 || column >= int(std::size(kSortKeys))) return {};
    return QString::fromLatin1(descending ? kSortKeys[column].descending : kSortKeys[column].ascending);
}

// m_sortFields changes only when ParseSortFields accepts the list.
bool JobsModel::setSortFields(const QString& fieldList) {
    if (!ParseSortFields(fieldList, kFieldNames, m_order)) return false;
    m_sortFields = fieldList;
    applyOrder();
    return true;
}

// Views call this on a header click; a click on a bits column leaves the order as it was.
void JobsModel::sort(int column, Qt::SortOrder order) {
    const QString key = sortKeyOf(column, order == Qt::DescendingOrder);
    if (!key.isEmpty()) setSortFields(key);
}

// m_rows is replaced between layoutAboutToBeChanged and layoutChanged, as Qt requires, so
// persistent indexes can be remapped in between.
void JobsModel::applyOrder() {
    const QList<int> order = SortOrder(m_rows, m_order);
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<int> newRow(order.size());
    QList<QVariantList> sorted;
    for (int i = 0; i < order.size(); ++i) {
        // newRow inverts order: order {2, 0, 1} gives newRow[2] = 0, newRow[0] = 1, newRow[1] = 2.
        newRow[order[i]] = i;
        sorted << m_rows[order[i]];
    }
    m_rows = sorted;
    // The rows a view has selected or made current stay so.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    // Each persistent index moves to its job's new row and keeps its column.
    for (const QModelIndex& i : before)
        after << index(newRow[i.row()], i.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// 0 for a row outside the list; JobsWindowState treats id 0 as no job.
int JobsModel::projectIdAt(int row) const {
    return row >= 0 && row < m_rows.size() ? m_rows[row][ProjectId].toInt() : 0;
}

QString JobsModel::nameAt(int row) const {
    return row >= 0 && row < m_rows.size() ? m_rows[row][Name].toString() : QString();
}

// A linear scan by job id, returning the first match.
int JobsModel::rowOf(int projectId) const {
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows[r][ProjectId].toInt() == projectId) return r;
    return -1;
}

// The old row is looked up before m_currentJobId changes, since the old id is lost afterwards.
// Both rows are repainted; an id not in the list gives -1 and is skipped.
void JobsModel::setCurrentJobId(int projectId) {
    const int before = rowOf(m_currentJobId);
    m_currentJobId = projectId;
    for (int row : {before, rowOf(projectId)})
        if (row >= 0) emit dataChanged(index(row, 0), index(row, ColumnCount - 1), {IsCurrentJobRole});
}

int JobsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int JobsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant JobsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const QVariant& value = m_rows[index.row()][index.column()];
    switch (role) {
    case IsCurrentJobRole:
        // An id of 0 means no current job, so no row is marked then.
        return m_currentJobId != 0 && m_rows[index.row()][ProjectId].toInt() == m_currentJobId;
    case Qt::TextAlignmentRole:
        // Numbers line up on their last digit.
        if (isNumber(index.column())) return QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    case Qt::DisplayRole:
        if (isDate(index.column())) {
            // Date text that does not parse is shown as stored.
            const QDateTime when = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
            return when.isValid() ? QVariant(when) : value;
        }
        // Other columns display exactly what EditRole gives.
        [[fallthrough]];
    case Qt::EditRole:
        // Bits are handed out as ints whatever type the database returned, so views and editors
        // get a number.
        if (isBits(index.column())) return value.toInt();
        return value;
    default:
        return {};
    }
}

QVariant JobsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal headers exist; vertical headers and out-of-range sections get an invalid
    // QVariant.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
    return m_titles.apply(section, role, ColumnHeaderData(kHeaders[section], kFieldNames[section], role));
}

bool JobsModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return false;
    // The section is repainted only when m_titles accepted the value for that role.
    if (!m_titles.set(section, role, value)) return false;
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags JobsModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only Note, Bits and Bits2 are editable, and never for an invalid index. This also makes
    // setData's flags check reject invalid indexes.
    if (index.isValid() && (index.column() == Note || isBits(index.column()))) f |= Qt::ItemIsEditable;
    return f;
}

bool JobsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || index.row() >= m_rows.size())
        return false;
    // Note is stored as text; bits replace it with the parsed int, so "12" becomes 12, and "abc"
    // or "1.5" are refused.
    QVariant stored = value.toString();
    if (isBits(index.column())) {
        bool ok = false;
        stored = value.toInt(&ok);
        if (!ok) {
            emit editRefused(index.row(), index.column(),
                             QStringLiteral("\"%1\" is not a whole number for %2.")
                                 .arg(value.toString(),
                                      QString::fromUtf8(kHeaders[index.column()].caption.data(),
                                                        qsizetype(kHeaders[index.column()].caption.size()))));
            return false;
        }
    }
    // The edit row is found by job id, so it still matches after a re-sort.
    if (isEditing() && index.row() == editRow()) {
        // Waits for Save.
        m_rows[index.row()][index.column()] = stored;
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
        return true;
    }
    // A different row waiting in edit mode is saved first. If that fails, both rows stay as they
    // are and this value is refused.
    if (isEditing() && !saveEdit()) return false;
    if (!saveCell(index.row(), index.column(), stored)) return false;
    // The list takes the value only after the UPDATE succeeded, so it never shows an unsaved cell
    // outside edit mode.
    m_rows[index.row()][index.column()] = stored;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

bool JobsModel::saveCell(int row, int column, const QVariant& stored) {
    // Cleared so errorString reports only this attempt.
    m_error.clear();
    QSqlQuery query(m_db);
    query.prepare(
        QStringLiteral("UPDATE [Project] SET [%1] = ? WHERE [ProjectID] = ?").arg(kFieldNames[column]));
    query.bindValue(0, stored);
    query.bindValue(1, m_rows[row][ProjectId]);
    if (!query.exec()) {
        m_error = QStringLiteral("Cannot save the job: ") + query.lastError().text();
        emit databaseFailed(m_error);
        return false;
    }
    return true;
}

bool JobsModel::beginEdit(int row) {
    if (row < 0 || row >= m_rows.size()) return false;
    const int id = m_rows[row][ProjectId].toInt();
    // Re-entering the same job keeps its first snapshot, so Cancel still goes back to the stored
    // values.
    if (m_editId == id) return true;
    // If saving the other waiting row fails, it stays in edit mode and this row is not entered.
    if (isEditing() && !saveEdit()) return false;
    m_editId = id;
    m_editOriginal = m_rows[row];
    emit editingChanged(true);
    return true;
}

bool JobsModel::saveEdit() {
    // Nothing waits, so there is nothing to save.
    if (!isEditing()) return true;
    const int row = editRow();
    if (row < 0) {
        // The job is gone; nothing is left to save.
        endEdit();
        return true;
    }
    m_error.clear();
    QSqlQuery query(m_db);
    query.prepare(
        QStringLiteral("UPDATE [Project] SET [Note] = ?, [Bits] = ?, [Bits2] = ? WHERE [ProjectID] = ?"));
    const QVariantList& values = m_rows[row];
    query.bindValue(0, values[Note]);
    query.bindValue(1, values[Bits]);
    query.bindValue(2, values[Bits2]);
    query.bindValue(3, m_editId);
    if (!query.exec()) {
        m_error = QStringLiteral("Cannot save the job: ") + query.lastError().text();
        emit databaseFailed(m_error);
        return false;
    }
    endEdit();
    return true;
}

void JobsModel::cancelEdit() {
    if (!isEditing()) return;
    const int row = editRow();
    if (row >= 0) {
        m_rows[row] = m_editOriginal;
        // The whole row is repainted, since any of the three editable cells may have changed.
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1), {Qt::DisplayRole, Qt::EditRole});
    }
    endEdit();
}

void JobsModel::endEdit() {
    // Clearing the id is what makes isEditing() false.
    m_editId = 0;
    m_editOriginal.clear();
    emit editingChanged(false);
}
