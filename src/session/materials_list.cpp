// The job's materials list.
#include "session/materials_list.h"

#include "core/units.h"

#include <atomic>

int MaterialsList::find(const QString& name, double thickness) const {
    const double wanted = RoundHalfAway(thickness, 3);
    for (int i = 0; i < count(); ++i)
        if (at(i).name == name && at(i).thickness == wanted) return i;
    return -1;
}

TMaterial& MaterialsList::append(std::unique_ptr<TMaterial> material) {
    m_lines.push_back(std::move(material));
    return *m_lines.back();
}

void MaterialsList::clear() {
    m_lines.clear();
    m_selected = -1;
    m_generation = nextGeneration();
}

quint64 MaterialsList::nextGeneration() {
    static std::atomic<quint64> next{0};
    return ++next;
}

bool MaterialsList::select(int line) {
    if (line < -1 || line >= count()) return false;
    m_selected = line;
    return true;
}

QStringList MaterialsList::displayTexts(int lengthUnit) const {
    QStringList texts;
    for (const auto& m : m_lines)
        texts << m->DisplayText(lengthUnit);
    return texts;
}
