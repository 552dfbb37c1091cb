#pragma once
// The materials list of the main window: one line per material of the job with its plan mark, its check
// box and its text; a click or Enter shows the material.

#include <QListView>
#include <QStyledItemDelegate>

class MaterialsList;

// Draws a line: the stored-plan mark at the left (light red, fuchsia when the settings changed since),
// the check box (ticked once the material holds a result) and the text, red when parts were skipped.
class MaterialLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static const QColor kStoredMark;
    static const QColor kChangedMark;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class MaterialsView : public QListView {
    Q_OBJECT
public:
    explicit MaterialsView(MaterialsList& list, QWidget* parent = nullptr);

signals:
    // The user chose a line: with the mouse, or with the keyboard and Enter.
    void lineChosen(int line);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void followSelection(int line);
    MaterialsList& m_list;
};
