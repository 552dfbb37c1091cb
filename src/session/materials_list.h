#pragma once
// The job's materials list: one line per material name and thickness among its parts, each line owning
// that material's TMaterial with its last packing run; at most one line is selected.

#include "optimizer/packing_model.h"

#include <QStringList>

#include <memory>
#include <vector>

class MaterialsList {
public:
    int count() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.empty(); }
    TMaterial& at(int line) { return *m_lines[std::size_t(line)]; }
    const TMaterial& at(int line) const { return *m_lines[std::size_t(line)]; }

    // The first line of that name (exactly) and thickness (to the thousandth); -1 when there is none.
    int find(const QString& name, double thickness) const;
    TMaterial& append(std::unique_ptr<TMaterial> material);
    // Frees every line and its run.
    void clear();
    // Changes whenever lines are freed, and differs between lists: a pointer to a line taken at one
    // generation is valid while the list still has it.
    quint64 generation() const { return m_generation; }

    // The selected line; -1 for none.
    int selected() const { return m_selected; }
    // Selects a line, or none with -1; false for a line that does not exist.
    bool select(int line);
    TMaterial* current() { return m_selected < 0 ? nullptr : &at(m_selected); }

    // The lines as shown: thickness in the display unit, then the name.
    QStringList displayTexts(int lengthUnit) const;

private:
    std::vector<std::unique_ptr<TMaterial>> m_lines;
    int m_selected = -1;
    quint64 m_generation = nextGeneration();

    static quint64 nextGeneration();
};
