#pragma once
// The layout list of the layout page: one row per shown sheet with its number (or plan number and series
// length) in a box at the left and a thumbnail of the sheet; marked sheets have a white box and a red
// number, the current row a red double frame. Ctrl+click marks a sheet's parts; a double click asks for
// the sheet's grid.

#include "plan/plan_painter.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

class LayoutPage;

class LayoutListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit LayoutListModel(LayoutPage& page, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The page's sheets changed: the rows are read again.
    void reload();
    LayoutPage& page() const { return m_page; }

private:
    LayoutPage& m_page;
};

class LayoutList : public QListView {
    Q_OBJECT
public:
    LayoutList(LayoutPage& page, QWidget* parent = nullptr);
    void setStyle(const PlanStyle& style);
    const PlanStyle& planStyle() const { return m_style; }
    void setRowHeight(int height);
    int rowHeight() const { return m_rowHeight; }
    // The page's material or sheets changed.
    void reload();
    LayoutListModel* listModel() const { return m_model; }

signals:
    // A double click on a row: the sheet grid, or the off-cuts grid for an off cut.
    void sheetDoubleClicked(bool offcut);
    // Writing a sheet's marks failed.
    void markFailed(const QString& error);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    friend class LayoutListDelegate;
    LayoutPage& m_page;
    LayoutListModel* m_model;
    PlanStyle m_style;
    int m_rowHeight = 96;
};

class LayoutListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit LayoutListDelegate(LayoutList* list);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    LayoutList* m_list;
};
