// The Material rows and their save and delete rules.
#include "data/material_model.h"

#include "core/units.h"
#include "data/material_lookup.h"
#include "data/parts_records.h"

namespace {

using M = MaterialModel;
namespace f = fields;

// One spec per stored column, in the order of the Column enum; Width, Length, Thickness and Kerf
// keep the length text as stored, and WD, HT, TH and KF hold the same lengths as millimetre
// numbers.
constexpr FieldSpec kFields[] = {
    f::Key(M::MaterialID, "MaterialID").titled("Sheet ID", 0, "The sheet's key, by which parts name it"),
    f::Text(M::Material, "Material", M::kMaxNameLength).titled("Material", 24, "The material name"),
    f::Length(M::Width, "Width").titled("Width", 9, "The sheet width"),
    f::Length(M::Length, "Length").titled("Length", 9, "The sheet length"),
    f::Length(M::Thickness, "Thickness")
        .titled("Thickness", 8, "The sheet thickness; parts of this material take it"),
    f::Length(M::Kerf, "Kerf").titled("Kerf", 6, "The width of the saw cut"),
    f::Real(M::WD, "WD").titled("WD", 0, "The width as a number, in millimetres"),
    f::Real(M::HT, "HT").titled("HT", 0, "The length as a number, in millimetres"),
    f::Real(M::TH, "TH").titled("TH", 0, "The thickness as a number, in millimetres"),
    f::Real(M::KF, "KF").titled("KF", 0, "The kerf as a number, in millimetres"),
    f::Cost(M::Cost, "Cost").titled("Cost", 9, "The price of one sheet"),
    f::Bool(M::HasGrain, "HasGrain")
        .titled("Grain", 6,
                "The sheet has a grain direction: parts that turn only without grain keep their direction"),
    f::Text(M::Note, "Note", 400).titled("Note", 20, "A free note"),
};
// The stored columns end just before the first derived one, so their count must equal Width_.
static_assert(FieldsInColumnOrder(kFields) && std::size(kFields) == M::Width_);

// The three derived columns in enum order, each shown from its millimetre number in the display
// unit.
constexpr DerivedField kDerived[] = {
    {"Width_", {"Width (shown)", 0, "The width in the display unit"}},
    {"Length_", {"Length (shown)", 0, "The length in the display unit"}},
    {"Thickness_", {"Thickness (shown)", 0, "The thickness in the display unit"}},
};
static_assert(std::size(kDerived) == M::ColumnCount - M::Width_ && EveryColumnTitled(kFields, kDerived));

// Each title tag sorts by the numeric millimetre columns, not the length texts, so for example 900
// comes before 1200 when Width is sorted.
constexpr TitleSort kTitleSorts[] = {
    {1, "WD;TH;HT;Material"},    {2, "HT;TH;WD;Material"},          {3, "TH;WD;HT;Material"},
    {4, "Material;TH;WD;HT"},    {5, "HasGrain;Material;TH;WD;HT"}, {6, "Cost;Material;TH;WD;HT"},
    {7, "KF;Material;TH;WD;HT"},
};

} // namespace

MaterialModel::MaterialModel(DataModule& data, QObject* parent)
    : RecordModel(data, {"Material", kFields, kDerived, Dataset::Materials}, parent) {
    // The rows start ordered by name, then by numeric thickness.
    sortBy(QString::fromLatin1(kInitialOrder));
}

std::span<const TitleSort> MaterialModel::titleSorts() {
    return kTitleSorts;
}

bool MaterialModel::LocateMaterial(int materialId) {
    return locateKey(materialId);
}

// A Missing sheet returns -1 quietly; only a Failed lookup is reported through failDatabase.
int MaterialModel::locateByNameAndThickness(const QString& name, double thickness) {
    QString error;
    const MaterialResolution found = FindSheet(data().db(), name, thickness, &error);
    if (!found.isFound()) {
        if (found.status == MaterialLookup::Failed) failDatabase(error);
        return -1;
    }
    // Another program may have added the sheet since the rows were read.
    if (rowOfKey(found.materialId) < 0 && !refresh()) return -1;
    return locateKey(found.materialId) ? found.materialId : -1;
}

// Thickness is left empty, so it must be typed for each new sheet.
void MaterialModel::initRecord(Record& r) {
    // A new sheet starts from the default sheet size and saw kerf.
    const Settings& s = data().settings();
    r[Kerf] = LengthStorageText(s.get<"Kerf">());
    r[Width] = LengthStorageText(s.get<"DefaultWidth">());
    r[Length] = LengthStorageText(s.get<"DefaultHeight">());
}

QString MaterialModel::nameRefusal(const QString& name) {
    // A name of only spaces counts as no name.
    return name.trimmed().isEmpty() ? QStringLiteral("A sheet needs a material name.") : QString();
}

// Keeps the numeric columns in step with the length texts on every save, so sorting and the shown
// lengths read the numbers; it never refuses a save.
bool MaterialModel::beforePost(Record& r, QString&) {
    r[WD] = ReadStorageLength(text(r, Width));
    r[HT] = ReadStorageLength(text(r, Length));
    r[TH] = ReadStorageLength(text(r, Thickness));
    r[KF] = ReadStorageLength(text(r, Kerf));
    return true;
}

// Marks the sheet list changed for whatever reads materialsChanged, on insert and update alike.
void MaterialModel::afterPost(const Record&, bool) {
    data().materialsChanged = true;
}

bool MaterialModel::beforeDelete(const Record& r, Confirm confirm) {
    // Only parts of the current job are counted; a negative count means the count itself failed.
    const int parts = CountJobPartsOfMaterial(data().db(), data().currentJobId(), integer(r, MaterialID));
    if (parts < 0) {
        failDatabase(QStringLiteral("The parts of the material could not be counted."));
        return false;
    }
    if (parts > 0) {
        refuseAction(RecordAction::Delete,
                     QStringLiteral("You cannot delete this material - there are parts that use it."));
        return false;
    }
    // Only a sheet without parts reaches the confirmation, whose answer decides the delete.
    return data().confirmDelete(QStringLiteral("Do you wish to delete the selected Sheet?"), confirm);
}

void MaterialModel::afterDelete(const Record&) {
    data().materialsChanged = true;
}

QVariant MaterialModel::derivedValue(const Record& r, int column) const {
    // The unit is read on each call, so a change of display unit shows on the next read without
    // reloading rows.
    const LengthUnit unit = data().lengthUnit();
    switch (column) {
    case Width_:
        return FormatLength(unit, real(r, WD));
    case Length_:
        return FormatLength(unit, real(r, HT));
    case Thickness_:
        return FormatLength(unit, real(r, TH));
    default:
        return {};
    }
}
