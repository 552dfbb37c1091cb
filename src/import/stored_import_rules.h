#pragma once
// The short codes and rotation sets of the job database, as the parts import asks for them.

#include "import/import_part_rules.h"
#include "rules/dxf_data.h"

class StoredImportRules final : public ImportPartRules {
public:
    StoredImportRules(const QSqlDatabase& db, Prompter& prompter) : m_dxf(db, prompter) {}

    // Reads the rotation-set names and the short codes; false with errorString() on a database error.
    bool load();
    QString errorString() const { return m_dxf.errorString(); }

    QString shortCode(int partType) override;
    int rotation(int partType, const QString& rotationSet) override;

private:
    TDxfData m_dxf;
};
