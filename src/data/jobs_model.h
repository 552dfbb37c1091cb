#pragma once
// The jobs list of the jobs window: every job with its part counts, sorted by the window's field lists.

#include "data/record_fields.h"
#include "data/sort_fields.h"

#include <QAbstractTableModel>
#include <QSqlDatabase>

class JobStore;

class JobsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ProjectId, Name, Note, Created, Modified, Parts, Filtered, Bits, Bits2, ColumnCount };
    // True in the row of the current job.
    static constexpr int IsCurrentJobRole = Qt::UserRole + 1;

    explicit JobsModel(const QSqlDatabase& db, QObject* parent = nullptr);

    // Reads the list again when the store changes it and follows its data module's current job.
    void follow(JobStore& store);

    // Reads every job again, keeping the order. False, with the list emptied, when the database fails.
    bool refresh();
    QString errorString() const { return m_error; }

    // The field list of a column title click: ascending or descending, as the window switches between them
    // on repeated clicks; empty for a column that does not sort.
    static QString sortKeyOf(int column, bool descending);
    // Sorts by a field list such as "Modified_Date:D;Name:D"; false, leaving the order, for an unknown field.
    bool setSortFields(const QString& fieldList);
    QString sortFields() const { return m_sortFields; }

    int projectIdAt(int row) const;
    QString nameAt(int row) const;
    // The row of a job, or -1.
    int rowOf(int projectId) const;
    void setCurrentJobId(int projectId);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Columns: caption (DisplayRole), tooltip (ToolTipRole) and width (ColumnWidthRole).
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A column's title (Qt::DisplayRole) in place of its caption, as a translation gives it.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Note, Bits and Bits2 are edited in place; names change only through renaming. A typed value is saved
    // at once, unless its row is in edit mode (below). A value that is no whole number for the bits is
    // refused with editRefused, never with a dialog.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Edit mode of one row, as the window's Edit, Save and Cancel drive it: the row's typed values wait in
    // the list until saveEdit() writes them in one statement, or cancelEdit() shows the stored ones again.
    // Beginning to edit another row, typing into another row and reading the list again save the waiting
    // row first. A failed save keeps the row in edit mode (databaseFailed says why).
    bool beginEdit(int row);
    bool saveEdit();
    void cancelEdit();
    bool isEditing() const { return m_editId != 0; }
    // The row in edit mode; -1 when none is.
    int editRow() const { return m_editId != 0 ? rowOf(m_editId) : -1; }
    // A title click: the column's ascending or descending field list.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    // A typed value was refused; the cell keeps its value.
    void editRefused(int row, int column, const QString& message);
    // The jobs could not be read, or a cell not saved; the message says why (also in errorString()).
    void databaseFailed(const QString& message);
    // A row went into edit mode or left it.
    void editingChanged(bool editing);

private:
    void applyOrder();
    bool saveCell(int row, int column, const QVariant& stored);
    void endEdit();

    QSqlDatabase m_db;
    ColumnTitles m_titles;
    QList<QVariantList> m_rows; // values by Column
    QList<SortField> m_order;
    QString m_sortFields;
    QString m_error;
    int m_currentJobId = 0;
    int m_editId = 0;            // the job whose row is in edit mode
    QVariantList m_editOriginal; // that row as stored
};
