#pragma once
// What the parts import asks the machining rules: the short code of a part type and the rotation a
// rotation set gives it.

#include <QString>

class ImportPartRules {
public:
    virtual ~ImportPartRules() = default;
    // The short code of the part type; empty when it has none.
    virtual QString shortCode(int partType) = 0;
    // The rotation rule (0 to 3) the named rotation set gives the part type; 0 for an unknown set.
    virtual int rotation(int partType, const QString& rotationSet) = 0;
};
