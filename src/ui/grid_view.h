#pragma once
// The grid of the table editors: the current record's row filled in a colour of its own, a line ruled under
// every row, tinted titles for chosen fields and a sort mark in the title of the sorted field; cells coloured
// by their owner, boolean fields drawn as check boxes, and fields whose editor is a dialog.

#include "data/column_widths.h"
#include "data/sort_fields.h"

#include <QColor>
#include <QHash>
#include <QHeaderView>
#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>

#include <cstdlib>
#include <functional>
#include <optional>

class GridView : public QTableView {
    Q_OBJECT
    Q_PROPERTY(bool customRow READ customRow WRITE setCustomRow)
    Q_PROPERTY(QColor rowColor READ rowColor WRITE setRowColor)
    Q_PROPERTY(QColor activeColor READ activeColor WRITE setActiveColor)
    Q_PROPERTY(QStringList altList READ altList WRITE setAltList)
    Q_PROPERTY(int sortColumn READ sortColumn WRITE setSortColumn)
public:
    explicit GridView(QWidget* parent = nullptr);

    // The row line, the current-row fill and the title tint; off, the grid draws as a plain table view
    // (the sort mark still shows).
    bool customRow() const { return m_customRow; }
    void setCustomRow(bool on);
    // The line ruled under each row.
    QColor rowColor() const { return m_rowColor; }
    void setRowColor(const QColor& color);
    // The fill of the current record's row.
    QColor activeColor() const { return m_activeColor; }
    void setActiveColor(const QColor& color);
    // Field names whose titles are tinted (letter case aside).
    QStringList altList() const { return m_altList; }
    void setAltList(const QStringList& fields);
    // The tag of the sorted field: positive ascending, negative descending, 0 none.
    int sortColumn() const { return m_sortColumn; }
    void setSortColumn(int sortColumn);
    // The sort marks: image 0 ascending, image 1 descending. With fewer than two no mark shows.
    QList<QPixmap> sortMarks() const { return m_sortMarks; }
    void setSortMarks(const QList<QPixmap>& marks);
    // Two small triangles, 14 x 12 pixels.
    static QList<QPixmap> defaultSortMarks();
    // The sort tag of each field by name; a field not named has tag 0 and never shows a mark.
    void setFieldTags(const QHash<QString, int>& tags);

    // The column's field: the record model's column name, else the title's FieldNameRole, else its text.
    QString fieldName(int column) const;
    int fieldTag(int column) const;
    // Each column's field and width, in the model's column order.
    QList<ColumnWidth> columnWidths() const;
    // Gives every column whose field is named (letter case aside) its width; others keep theirs.
    void applyColumnWidths(const QList<ColumnWidth>& widths);
    // The row drawn as current: the record model's current row, else the row of the current index.
    int highlightedRow() const;
    // The first column shown, in the order shown; -1 when none is.
    int firstShownColumn() const;

    void setModel(QAbstractItemModel* model) override;
    using QTableView::edit;

    // The colours a cell is painted in, over the current row's fill; none keeps the grid's own.
    struct CellColours {
        QColor fill;
        QColor text;
    };
    using CellColouring = std::function<std::optional<CellColours>(const QModelIndex&)>;
    void setCellColouring(CellColouring colouring);
    std::optional<CellColours> cellColours(const QModelIndex& index) const;

    // Fields drawn as check boxes (letter case aside), where no editor opens: Space in such a cell reports
    // checkToggled, and so does a left click inside the box of the current cell when its field is among
    // `clickable`. The owner turns the value over.
    void setCheckFields(const QStringList& fields, const QStringList& clickable = {});
    bool isCheckColumn(int column) const;
    bool clickToggles(int column) const;
    // The box drawn in a check cell.
    QRect checkBoxRect(const QRect& cell) const;

    // Fields whose editor is a dialog: a double-click, F2 or a click on the button drawn at the right of the
    // current cell report dialogRequested instead of opening an editor in the cell (typing still edits a
    // cell that may be typed in).
    void setDialogFields(const QStringList& fields);
    bool isDialogColumn(int column) const;
    // The button drawn in the current cell of a dialog field.
    QRect dialogButtonRect(const QRect& cell) const;

signals:
    // A title was clicked; the owner sorts (NextSortColumn) and orders its table.
    void titleClicked(int column, int tag);
    // Space, or a click in the box, on a check cell.
    void checkToggled(const QModelIndex& index);
    // The dialog of a cell is asked for.
    void dialogRequested(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void repaintAll();
    // Over a record model the current index follows the current record, and a row the user moves to
    // becomes the current record (when the pending edit of the row left cannot be saved, the grid
    // returns to it).
    void followCurrentRecord();

    bool m_customRow = true;
    QColor m_rowColor{221, 221, 221};
    QColor m_activeColor{211, 228, 248};
    QStringList m_altList;
    int m_sortColumn = 0;
    QList<QPixmap> m_sortMarks;
    QHash<QString, int> m_fieldTags;
    CellColouring m_cellColouring;
    QStringList m_checkFields, m_clickFields, m_dialogFields; // lower case
    QList<QMetaObject::Connection> m_recordConnections;
    int m_modelChanging = 0; // nested row changes of the record model under way
};

// Paints a data cell: the current-row fill under the usual content (in the owner's colours, a check box or
// a dialog button where the grid says so), then the row line.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(GridView* grid);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Check cells open no editor and take no click here: the grid reports them to its owner.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

protected:
    // The owner's colours; check cells without their text and the platform's own indicator.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    GridView* grid() const { return m_grid; }

private:
    // The check box of a check cell, or the dialog button of the current dialog cell.
    void paintExtras(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    GridView* m_grid;
};

// Paints the titles: the tint, a raised edge, the sort mark and the caption.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(GridView* grid);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    GridView* m_grid;
};
