// The Partial rows of the current material and their save and delete rules.
#include "data/offcut_model.h"

#include "core/limits.h"
#include "core/units.h"
#include "data/material_model.h"

namespace {

using O = OffcutModel;
namespace f = fields;

// MaterialID is Fixed: beforePost always sets it from the current material.
constexpr FieldSpec kFields[] = {
    f::Key(O::ID, "ID").titled("ID", 0, "The off cut's key"),
    f::Fixed(O::MaterialID, "MaterialID").titled("Sheet ID", 0, "The sheet material the off cut belongs to"),
    f::Length(O::Width, "Width").titled("Width", 9, "The off cut's width"),
    f::Length(O::Length, "Length").titled("Length", 9, "The off cut's length"),
    f::Real(O::WD, "WD").titled("WD", 0, "The width as a number, in millimetres"),
    f::Real(O::HT, "HT").titled("HT", 0, "The length as a number, in millimetres"),
    f::Int(O::Quantity, "Quantity", 0, kMaxRowQuantity).titled("Qty", 5, "How many such off cuts there are"),
    f::Text(O::Note, "Note").titled("Note", 20, "A free note"),
};
// Eight stored columns, ending just before the first derived one, Width_.
static_assert(FieldsInColumnOrder(kFields) && std::size(kFields) == O::Width_);

// The derived columns show WD and HT in the display unit.
constexpr DerivedField kDerived[] = {
    {"Width_", {"Width (shown)", 0, "The width in the display unit"}},
    {"Length_", {"Length (shown)", 0, "The length in the display unit"}},
};
static_assert(std::size(kDerived) == O::ColumnCount - O::Width_ && EveryColumnTitled(kFields, kDerived));

// Width and length tags sort by the millimetre numbers; the Note tag falls back to quantity and
// size for equal notes.
constexpr TitleSort kTitleSorts[] = {
    {1, "WD;HT;Quantity"},
    {2, "HT;WD;Quantity"},
    {3, "Quantity;WD;HT"},
    {4, "Note;Quantity;WD;HT"},
};

} // namespace

OffcutModel::OffcutModel(DataModule& data, MaterialModel& materials, QObject* parent)
    : RecordModel(data, {"Partial", kFields, kDerived, Dataset::OffCuts}, parent), m_materials(materials) {
    // A change of current row and a reset of the materials both refresh the off cuts if needed.
    connect(&materials, &RecordModel::currentRowChanged, this, &OffcutModel::followMaterial);
    connect(&materials, &QAbstractItemModel::modelReset, this, &OffcutModel::followMaterial);
}

std::span<const TitleSort> OffcutModel::titleSorts() {
    return kTitleSorts;
}

void OffcutModel::followMaterial() {
    // A refresh is skipped while active and still on the same material, so moving within rows of
    // one sheet does not reload.
    if (!isActive() || m_materials.currentKey() != m_materialId) refresh();
}

bool OffcutModel::loadLookups() {
    // Any pending edit has been saved to the material it was made for.
    m_materialId = m_materials.currentKey();
    return true;
}

bool OffcutModel::selectScope(QString& where, QVariantList& values) const {
    where = QStringLiteral("[MaterialID] = ?");
    values = {m_materialId};
    // With no saved material current (key 0 or less) the scope is refused.
    return m_materialId > 0;
}

bool OffcutModel::canInsert(QString& error) const {
    if (m_materialId > 0) return true;
    error = QStringLiteral("Choose a saved sheet before adding off cuts.");
    return false;
}

void OffcutModel::initRecord(Record& r) {
    // A new off cut belongs to the material shown and starts at a quantity of one.
    r[MaterialID] = m_materialId;
    r[Quantity] = 1;
}

bool OffcutModel::beforePost(Record& r, QString& error) {
    // A save with no saved material is refused with canInsert's message.
    if (!canInsert(error)) return false;
    r[MaterialID] = m_materialId;
    r[HT] = ReadStorageLength(text(r, Length));
    r[WD] = ReadStorageLength(text(r, Width));
    return true;
}

// Both the materials and the off cuts are marked changed after any save or delete.
void OffcutModel::afterPost(const Record&, bool) {
    data().materialsChanged = true;
    data().offcutsChanged = true;
}

bool OffcutModel::beforeDelete(const Record&, Confirm confirm) {
    return data().confirmDelete(QStringLiteral("Do you wish to delete the selected Off Cut?"), confirm);
}

void OffcutModel::afterDelete(const Record&) {
    data().materialsChanged = true;
    data().offcutsChanged = true;
}

QVariant OffcutModel::derivedValue(const Record& r, int column) const {
    switch (column) {
    case Width_:
        // Formats the millimetre numbers set in beforePost, not the stored text.
        return FormatLength(data().lengthUnit(), real(r, WD));
    case Length_:
        return FormatLength(data().lengthUnit(), real(r, HT));
    default:
        return {};
    }
}
