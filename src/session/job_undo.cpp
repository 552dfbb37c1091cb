// Undo and redo of the open job's changes.
#include "session/job_undo.h"

#include "data/data_module.h"
#include "data/sql_savepoint.h"

#include <QUndoStack>

JobUndo::JobUndo(DataModule& data, QObject* parent)
    : QObject(parent), m_data(data), m_stack(new QUndoStack(this)) {}

JobUndo::~JobUndo() = default;

QUndoStack& JobUndo::stack() {
    return *m_stack;
}

bool JobUndo::run(const QString& /*name*/, const UndoScope& /*scope*/, const std::function<bool()>& change) {
    SqlSavepoint savepoint(m_data.db());
    if (!savepoint.isActive()) return false;
    if (!change()) return false;
    return savepoint.commit();
}

void JobUndo::clear() {
    m_stack->clear();
}
