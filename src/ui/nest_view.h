#pragma once
// The nest view: which cabinets each shown sheet of the material holds, or which sheets each cabinet's parts
// lie on; the rows whose list holds the number typed are coloured.

#include "session/nest_reference.h"

#include "session/layout_page.h"

#include <QColor>
#include <QDialog>

class LayoutPage;
class QComboBox;
class QSpinBox;
class QTableWidget;

class NestView : public QDialog {
    Q_OBJECT
public:
    NestView(const LayoutPage& page, const QColor& highlight, QWidget* parent = nullptr);

    // 0 by cabinet, 1 by sheet.
    void setViewBy(int by);
    void setNumber(int number);
    QTableWidget* table() const { return m_table; }
    // Whether the row's list holds the number typed.
    bool rowHighlighted(int row) const;

private:
    void fill();

    NestReference m_reference;
    QColor m_highlight;
    QComboBox* m_viewBy;
    QSpinBox* m_number;
    QTableWidget* m_table;
};
