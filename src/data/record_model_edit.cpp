// The current row and the insert/edit/save/cancel/delete cycle of a record table.
#include "data/record_model.h"

#include "core/units.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

// True when no edit is pending, else the result of save(); callers stop on false, so a refused or
// failed save keeps the user on the edited row in edit mode.
bool RecordModel::postPending() {
    return m_state == EditState::Browse || save();
}

// Always true, so it can end an && chain as setCurrentRow does; it only sets the index and tells
// the view and the data module's listeners.
bool RecordModel::moveTo(int row) {
    m_current = row;
    emit currentRowChanged(row);
    notify();
    return true;
}

bool RecordModel::setCurrentRow(int row) {
    if (row < 0 || row >= rowCount()) return false;
    if (row == m_current) return true;
    // Saving the pending edit may move rows; the record asked for is found again by its key.
    const int key = integer(m_rows[std::size_t(row)], 0);
    if (!postPending()) return false;
    // Rows can move while the pending edit is saved, so the row number asked for may no longer
    // hold that record; false when rowOfKey no longer finds the key.
    const int target = rowOfKey(key);
    return target >= 0 && moveTo(target);
}

bool RecordModel::insert() {
    if (!m_active) {
        refuseAction(RecordAction::Insert, QStringLiteral("The list is not open."));
        return false;
    }
    // A pending edit is saved before the new row exists; if that save is refused, no row is added.
    if (!postPending()) return false;
    QString error;
    if (!canInsert(error)) {
        refuseAction(RecordAction::Insert, error);
        return false;
    }
    // Holds only the stored columns; derived columns come from derivedValue and are never kept in
    // a Record.
    Record r(static_cast<std::size_t>(storedColumnCount()));
    // Each stored field gets the empty value of its kind; the key stays an invalid QVariant until
    // write() takes the database's new id.
    for (const FieldSpec& f : m_spec.fields) {
        QVariant& v = r[std::size_t(f.column)];
        switch (f.kind) {
        case FieldKind::Key:
            break;
        case FieldKind::Integer:
        case FieldKind::Cost:
            v = 0;
            break;
        case FieldKind::Real:
            v = 0.0;
            break;
        case FieldKind::Boolean:
            v = false;
            break;
        case FieldKind::Text:
            v = StoredText(QString());
            break;
        case FieldKind::Length:
            v = LengthStorageText(0);
            break;
        }
    }
    // Runs after the defaults, so the table's own start values replace them.
    initRecord(r);
    // Remembered so that cancel() can return to the row that was current before this insert.
    m_returnKey = currentKey();
    const int row = rowCount();
    beginInsertRows({}, row, row);
    m_rows.push_back(std::move(r));
    endInsertRows();
    // An insert keeps no m_original: cancel() removes the row instead of restoring values.
    m_state = EditState::Insert;
    m_current = row;
    emit currentRowChanged(row);
    emit m_data.rowInserted(m_spec.dataset);
    notify();
    return true;
}

bool RecordModel::edit() {
    if (m_current < 0) return false;
    // Already editing: m_original is left alone, so it keeps the values from before the first
    // change.
    if (m_state != EditState::Browse) return true;
    m_original = m_rows[std::size_t(m_current)];
    m_state = EditState::Edit;
    notify();
    return true;
}

bool RecordModel::setValue(int column, const QVariant& stored) {
    // Column 0 is the key, so it is refused together with out-of-range columns; edit() then fails
    // only when there is no current row.
    if (m_current < 0 || column <= 0 || column >= storedColumnCount()) return false;
    if (!edit()) return false;
    m_rows[std::size_t(m_current)][std::size_t(column)] = stored;
    rowChanged(m_current);
    return true;
}

bool RecordModel::toggle(int column) {
    if (m_current < 0 || column <= 0 || column >= storedColumnCount()) return false;
    if (field(column).kind != FieldKind::Boolean) return false;
    return setValue(column, !boolean(m_rows[std::size_t(m_current)], column));
}

bool RecordModel::write(Record& r, bool inserting, QString& error) {
    const QVariant key = r[0];
    const bool written = journaled(
        inserting ? Write::Kind::Insert : Write::Kind::Update, r,
        [&] {
            QSqlQuery query(m_data.db());
            if (!query.prepare(inserting ? m_insertSql : m_updateSql)) {
                error = query.lastError().text();
                return false;
            }
            // Binds the non-key columns in column order and, for an update, the key after them.
            for (int c = 1; c < storedColumnCount(); ++c)
                query.addBindValue(r[std::size_t(c)]);
            if (!inserting) query.addBindValue(r[0]);
            if (!query.exec()) {
                error = query.lastError().text();
                return false;
            }
            // A new row learns its key from the database here, so r[0] is invalid until the insert
            // runs.
            if (inserting) r[0] = query.lastInsertId();
            return true;
        },
        error);
    // A new row whose insert was not kept has no key yet.
    if (!written) r[0] = key;
    return written;
}

bool RecordModel::deleteRow(const Record& r, QString& error) {
    return journaled(
        Write::Kind::Delete, r,
        [&] {
            QSqlQuery query(m_data.db());
            if (!query.prepare(m_deleteSql)) {
                error = query.lastError().text();
                return false;
            }
            query.addBindValue(r[0]);
            if (!query.exec()) {
                error = query.lastError().text();
                return false;
            }
            return true;
        },
        error);
}

bool RecordModel::journaled(Write::Kind kind, const Record& r, const std::function<bool()>& apply,
                            QString& error) {
    // Without a journal the result is apply's own, and error holds what apply wrote there.
    if (!m_journal) return apply();
    return m_journal(*this, Write{kind, r}, apply, error);
}

void RecordModel::settle(int row) {
    // A saved row the filter hides leaves the grid; the current row becomes the one now at its
    // index, or the last row.
    if (!accepts(m_rows[std::size_t(row)])) {
        beginRemoveRows({}, row, row);
        eraseRow(row);
        endRemoveRows();
        m_current = m_rows.empty() ? -1 : std::min(row, rowCount() - 1);
        return;
    }
    if (m_sort.isEmpty()) return;
    // The other rows are in order: the row goes after every row it does not sort before.
    int dest = 0;
    for (int i = 0; i < rowCount(); ++i)
        if (i != row && !lessThan(m_rows[std::size_t(row)], m_rows[std::size_t(i)]))
            dest = (i < row ? i : i - 1) + 1;
    // beginMoveRows counts the destination in the rows before the move, so moving down needs one
    // more: dest 3 from row 2 gives 4.
    const int before = dest < row ? dest : dest + 1;
    // A move to the row's own place is one Qt's beginMoveRows rejects, and there is nothing to
    // move.
    if (before == row || before == row + 1) return;
    beginMoveRows({}, row, row, {}, before);
    Record moving = std::move(m_rows[std::size_t(row)]);
    m_rows.erase(m_rows.begin() + row);
    m_rows.insert(m_rows.begin() + dest, std::move(moving));
    // Only the rows between the old and new place change index.
    reindexFrom(std::min(row, dest), std::max(row, dest) + 1);
    endMoveRows();
    m_current = dest;
}

bool RecordModel::save() {
    if (m_state == EditState::Browse) return true;
    const int row = m_current;
    Record& r = m_rows[std::size_t(row)];
    QString error;
    const bool ruled = beforePost(r, error);
    // Shown before the result is checked, so values the save rules changed appear even when they
    // refuse.
    rowChanged(row);
    if (!ruled) {
        refuseEdit(row, -1, error);
        return false;
    }
    const bool inserting = m_state == EditState::Insert;
    // A database failure leaves the state unchanged, so the row stays in edit or insert mode.
    if (!write(r, inserting, error)) {
        failDatabase(postFailureMessage(error));
        return false;
    }
    // The new key is in m_keyRows before settle moves or drops the row.
    if (inserting) m_keyRows.insert(integer(r, 0), row);
    m_state = EditState::Browse;
    m_original.clear();
    // A copy, because settle may erase or move the row and so end the reference r.
    const Record saved = r;
    settle(row);
    emit currentRowChanged(m_current);
    afterPost(saved, inserting);
    emit recordSaved(integer(saved, 0), inserting);
    notify();
    return true;
}

void RecordModel::cancel() {
    if (m_state == EditState::Browse) return;
    if (m_state == EditState::Insert) {
        const int row = m_current;
        beginRemoveRows({}, row, row);
        eraseRow(row);
        endRemoveRows();
        // Back to the row that was current before the insert; if that record is gone, the same
        // index or the last row.
        m_current = rowOfKey(m_returnKey);
        if (m_current < 0 && !m_rows.empty()) m_current = std::min(row, rowCount() - 1);
    } else {
        m_rows[std::size_t(m_current)] = m_original;
        rowChanged(m_current);
    }
    m_state = EditState::Browse;
    m_original.clear();
    emit currentRowChanged(m_current);
    notify();
}

bool RecordModel::remove(Confirm confirm) {
    if (m_current < 0) return false;
    if (m_state == EditState::Insert) {
        // Nothing is stored yet.
        cancel();
        return true;
    }
    // The table's checks see the row with its pending edit; cancel() then restores the stored
    // values, so the row deleted and passed to afterDelete is as stored.
    if (!beforeDelete(m_rows[std::size_t(m_current)], confirm)) return false;
    cancel();
    const int row = m_current;
    // A copy, because eraseRow ends the stored row before afterDelete and recordDeleted use it.
    const Record r = m_rows[std::size_t(row)];
    QString error;
    // On failure the row stays, but its pending edit is already discarded.
    if (!deleteRow(r, error)) {
        failDatabase(error);
        return false;
    }
    beginRemoveRows({}, row, row);
    eraseRow(row);
    endRemoveRows();
    m_current = m_rows.empty() ? -1 : std::min(row, rowCount() - 1);
    afterDelete(r);
    emit recordDeleted(integer(r, 0));
    emit currentRowChanged(m_current);
    notify();
    return true;
}

bool RecordModel::runAction(RecordAction action, Confirm confirm) {
    switch (action) {
    case RecordAction::Insert:
        return insert();
    case RecordAction::Delete:
        return remove(confirm);
    case RecordAction::Edit:
        return edit();
    case RecordAction::Save:
        return save();
    case RecordAction::Cancel:
        cancel();
        return true;
    }
    // Reached only for a value outside the enum's listed cases.
    return false;
}
