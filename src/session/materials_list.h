#pragma once
// The job's materials list: one line per material name and thickness among its parts, each line owning
// that material's TMaterial with its last result; at most one line is selected. A list model, so a view
// shows it and hears of each changed line.

#include "optimizer/material.h"

#include <QAbstractListModel>
#include <QStringList>

#include <memory>
#include <vector>

class MaterialsList : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        MaterialIdRole = Qt::UserRole + 1,
        CheckedRole,  // the line holds a result
        PlanMarkRole, // int of PlanMark: none, stored, stored and changed since
        SelectedRole,
        SkippedRole, // part instances the last optimization could not place
    };
    using Lines = std::vector<std::unique_ptr<TMaterial>>;

    explicit MaterialsList(QObject* parent = nullptr);
    ~MaterialsList() override;

    int count() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.empty(); }
    TMaterial& at(int line) { return *m_lines[std::size_t(line)]; }
    const TMaterial& at(int line) const { return *m_lines[std::size_t(line)]; }

    // The first line of that name (exactly) and thickness (to the thousandth); -1 when there is none.
    int find(const QString& name, double thickness) const;
    // The line of the material with that MaterialID; -1 when there is none.
    int lineOfMaterial(int materialId) const;
    TMaterial* material(int materialId);
    TMaterial& append(std::unique_ptr<TMaterial> material);
    // Frees every line and its run.
    void clear();
    // Hands the lines over and leaves the list empty; restoreLines puts them back.
    Lines takeLines();
    void restoreLines(Lines lines, int selected);

    // The selected line; -1 for none.
    int selected() const { return m_selected; }
    // Selects a line, or none with -1; false for a line that does not exist.
    bool select(int line);
    TMaterial* current() { return m_selected < 0 ? nullptr : &at(m_selected); }

    // A line's material changed (result, settings, stored plan): views repaint that line.
    void lineChanged(int line);
    void allLinesChanged();

    // The display unit of the line texts: 0 millimetres, 1 fractional inches, 2 decimal inches.
    void setLengthUnit(LengthUnit lengthUnit);
    // The lines as shown: thickness in the display unit, then the name.
    QStringList displayTexts(LengthUnit lengthUnit) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void selectedChanged(int line);

private:
    Lines m_lines;
    int m_selected = -1;
    LengthUnit m_lengthUnit = Millimetres;
};
