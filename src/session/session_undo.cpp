// The session's undo: the grids' writes recorded as steps, and the models following an undo or redo.
#include "session/session.h"

#include "data/parts_records.h"
#include "data/sqlite_raw.h"

#include <QSqlError>
#include <QSqlQuery>

// Only parts, sheets and off cuts get the journal; edging and job writes never become undo steps.
void Session::connectUndo() {
    const auto journal = [this](const RecordModel& model, const RecordModel::Write& write,
                                const std::function<bool()>& apply,
                                QString& error) { return journalWrite(model, write, apply, error); };
    for (RecordModel* model : std::initializer_list<RecordModel*>{&m_parts, &m_materials, &m_offcuts})
        model->setWriteJournal(journal);
    // Undo and redo are refused while busy, with the user told. Before restoring, any row still in
    // edit mode is cancelled.
    m_undo.setMayRestore([this] { return refuseWhileBusy(); });
    m_undo.setDropPending([this] { return dropPendingEdits(); });
    connect(&m_undo, &JobUndo::rowsRestored, this, &Session::onRowsRestored);
    // The header text is always translated; the cause is translated only when a translator is set.
    connect(&m_undo, &JobUndo::restoreFailed, this, [this](const QString& cause) {
        m_data.prompter().inform(translated(undo_text::kRestoreFailed) + u'\n' +
                                 (m_translate ? m_translate(cause) : cause));
    });
}

bool Session::journalWrite(const RecordModel& model, const RecordModel::Write& write,
                           const std::function<bool()>& apply, QString& error) {
    // Inside someone else's transaction (opening a job points many parts at their sheets) the row's one
    // statement is part of that work: no step, and no savepoint of its own.
    if (InTransaction(m_data.db())) return apply();
    // The scope's key is the model's first column. For an insert, where and values stay empty, and
    // the undo finds the row the insert adds.
    UndoScope scope{model.tableName(), model.columnName(0), {}, {}, {}};
    // A new row is found as the row the insert adds; an edited or deleted one by its key.
    if (write.kind != RecordModel::Write::Kind::Insert) {
        // The key column name is quoted through SqlIdentifier, and its value is taken from the
        // written row's first field.
        scope.where = SqlIdentifier(scope.key) + QStringLiteral(" = ?");
        scope.values = {write.row[0]};
    }
    if (m_undo.run(undoStepName(model, write), scope, apply)) return true;
    // An error already set by apply is kept; the undo stack's error is used only when nothing else
    // was reported.
    if (error.isEmpty()) error = m_undo.errorString();
    return false;
}

// Part steps name the part: edits and deletes fill the text's placeholder with the row's PartID,
// while inserts use the text as is. Edgings and jobs have no step texts and fall back to the table
// name.
QString Session::undoStepName(const RecordModel& model, const RecordModel::Write& write) const {
    using Kind = RecordModel::Write::Kind;
    const auto pick = [&write](const char* insert, const char* edit, const char* remove) {
        return write.kind == Kind::Insert ? insert : write.kind == Kind::Update ? edit : remove;
    };
    switch (model.dataset()) {
    case Dataset::Parts: {
        const QString name =
            translated(pick(undo_text::kInsertPart, undo_text::kEditPart, undo_text::kDeletePart));
        return write.kind == Kind::Insert ? name : name.arg(write.row[PartModel::PartID].toString());
    }
    case Dataset::Materials:
        return translated(pick(undo_text::kInsertSheet, undo_text::kEditSheet, undo_text::kDeleteSheet));
    case Dataset::OffCuts:
        return translated(pick(undo_text::kInsertOffcut, undo_text::kEditOffcut, undo_text::kDeleteOffcut));
    case Dataset::Edgings:
    case Dataset::Jobs:
        break;
    }
    return model.tableName();
}

// Every model in edit mode is cancelled, not just the first found.
bool Session::dropPendingEdits() {
    bool dropped = false;
    for (RecordModel* model : std::initializer_list<RecordModel*>{&m_parts, &m_materials, &m_offcuts}) {
        if (!model->isEditing()) continue;
        model->cancel();
        dropped = true;
    }
    return dropped;
}

// Each restored table sets the data module's change flags and re-reads only the models already
// active. A parts restore also recounts, touches the current job and, once the session is open,
// adds lines for materials the restored parts use. A sheets restore refreshes the parts grid's
// material names.
void Session::onRowsRestored(const QString& table) {
    if (table == m_parts.tableName()) {
        m_data.materialsChanged = true;
        // A session that shows no parts grid has not read them and does not start now.
        if (m_parts.isActive()) m_parts.refresh();
        m_parts.CountFiltered();
        m_parts.CountSelected();
        TouchJob(m_data.db(), m_data.currentJobId());
        if (m_opened) addMissingMaterialLines();
    } else if (table == m_materials.tableName()) {
        m_data.materialsChanged = true;
        if (m_materials.isActive()) m_materials.refresh();
        m_parts.reloadLookups();
    } else if (table == m_offcuts.tableName()) {
        m_data.materialsChanged = true;
        m_data.offcutsChanged = true;
        if (m_offcuts.isActive()) m_offcuts.refresh();
    }
}

// Only parts of the current job whose MaterialID is at least 1 and still exists in the Material
// table are considered. Each distinct triple not already in the list by name and thickness gets a
// line. If the list then has lines but none is selected, the first is selected.
void Session::addMissingMaterialLines() {
    QSqlQuery query(m_data.db());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT DISTINCT p.[MaterialID], p.[SavedMaterial], p.[TH] FROM [Parts] p "
                                 "WHERE p.[ProjectID] = ? AND p.[MaterialID] >= 1 AND EXISTS "
                                 "(SELECT 1 FROM [Material] m WHERE m.[MaterialID] = p.[MaterialID])"));
    query.addBindValue(m_data.currentJobId());
    if (!query.exec()) {
        m_data.prompter().inform(query.lastError().text());
        return;
    }
    while (query.next()) {
        const QString name = query.value(1).toString();
        const double thickness = ReadReal(query.value(2));
        if (!FindMaterialEntry(name, thickness).isFound())
            AddMaterialEntry(ReadInteger(query.value(0)), name, thickness);
    }
    if (m_materialsList.selected() < 0 && !m_materialsList.isEmpty()) m_materialsList.select(0);
    emit materialsListChanged();
}
