// Short codes from the label choices, rotations from the rotation sets.
#include "import/stored_import_rules.h"

bool StoredImportRules::load() {
    return m_dxf.listRotationSets() && m_dxf.readLabelChoices();
}

QString StoredImportRules::shortCode(int partType) {
    if (partType < 0 || partType >= PartTypeCount) return {};
    return m_dxf.labelChoices()[std::size_t(partType)].code;
}

int StoredImportRules::rotation(int partType, const QString& rotationSet) {
    return m_dxf.rotationForPart(partType, rotationSet);
}
