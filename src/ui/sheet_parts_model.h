#pragma once
// The part list of the layout page: one row per part of the shown sheet in drawing order, with its number,
// part id, width and length as entered (a turned part's placed sizes turned back), cabinet, note,
// description, model and whether it is turned.

#include "core/units.h"

#include "session/layout_page.h"

#include <QAbstractTableModel>
#include <QColor>

#include <vector>

struct TPart;

class SheetPartsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, PartId, Width, Length, Cabinet, Note, Description, Model, Rotated, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setParts(std::vector<const TPart*> parts);
    const TPart* partAt(int row) const;
    int rowOf(const TPart* part) const;
    void setUnit(LengthUnit unit);
    // Sizes less the oversize (the DXF view shows parts at their finished size).
    void setLessOversize(bool on);
    // Rows of turned parts in this colour; invalid for none.
    void setRotatedColor(const QColor& color);
    void setTranslator(Translator translate) { m_translate = std::move(translate); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString text(const char* english) const;

    std::vector<const TPart*> m_parts;
    LengthUnit m_unit = LengthUnit::Millimetres;
    bool m_lessOversize = false;
    QColor m_rotatedColor;
    Translator m_translate;
};
