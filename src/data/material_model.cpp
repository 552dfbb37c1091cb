// The Material rows and their save and delete rules.
#include "data/material_model.h"

#include "core/units.h"
#include "data/parts_records.h"

namespace {

using M = MaterialModel;
namespace f = fields;

constexpr FieldSpec kFields[] = {
    f::Key(M::MaterialID, "MaterialID"),
    f::Text(M::Material, "Material", M::kMaxNameLength),
    f::Length(M::Width, "Width"),
    f::Length(M::Length, "Length"),
    f::Length(M::Thickness, "Thickness"),
    f::Length(M::Kerf, "Kerf"),
    f::Real(M::WD, "WD"),
    f::Real(M::HT, "HT"),
    f::Real(M::TH, "TH"),
    f::Real(M::KF, "KF"),
    f::Cost(M::Cost, "Cost"),
    f::Bool(M::HasGrain, "HasGrain"),
    f::Text(M::Note, "Note", 400),
};
static_assert(FieldsInColumnOrder(kFields) && std::size(kFields) == M::Width_);

constexpr std::string_view kDerived[] = {"Width_", "Length_", "Thickness_"};
static_assert(std::size(kDerived) == M::ColumnCount - M::Width_);

constexpr TitleSort kTitleSorts[] = {
    {1, "WD;TH;HT;Material"},    {2, "HT;TH;WD;Material"},          {3, "TH;WD;HT;Material"},
    {4, "Material;TH;WD;HT"},    {5, "HasGrain;Material;TH;WD;HT"}, {6, "Cost;Material;TH;WD;HT"},
    {7, "KF;Material;TH;WD;HT"},
};

} // namespace

MaterialModel::MaterialModel(DataModule& data, QObject* parent)
    : RecordModel(data, {"Material", kFields, kDerived, Dataset::Materials}, parent) {
    sortBy(QString::fromLatin1(kInitialOrder));
}

std::span<const TitleSort> MaterialModel::titleSorts() {
    return kTitleSorts;
}

bool MaterialModel::LocateMaterial(int materialId) {
    return locateKey(materialId);
}

int MaterialModel::locateByNameAndThickness(const QString& name, double thickness) {
    const double wanted = RoundHalfAway(thickness, 3);
    const bool found = locate([&](const Record& r) {
        return text(r, Material) == name && RoundHalfAway(ReadStorageLength(text(r, Thickness)), 3) == wanted;
    });
    return found ? currentKey() : -1;
}

void MaterialModel::initRecord(Record& r) {
    // A new sheet starts from the default sheet size and saw kerf.
    const Settings& s = data().settings();
    r[Kerf] = LengthStorageText(s.get<"Kerf">());
    r[Width] = LengthStorageText(s.get<"DefaultWidth">());
    r[Length] = LengthStorageText(s.get<"DefaultHeight">());
}

bool MaterialModel::beforePost(Record& r, QString&) {
    r[WD] = ReadStorageLength(text(r, Width));
    r[HT] = ReadStorageLength(text(r, Length));
    r[TH] = ReadStorageLength(text(r, Thickness));
    r[KF] = ReadStorageLength(text(r, Kerf));
    return true;
}

void MaterialModel::afterPost(const Record&, bool) {
    data().materialsChanged = true;
}

bool MaterialModel::beforeDelete(const Record& r) {
    const int parts = CountJobPartsOfMaterial(data().db(), data().currentJobId(), integer(r, MaterialID));
    if (parts < 0) {
        fail(QStringLiteral("The parts of the material could not be counted."));
        return false;
    }
    if (parts > 0) {
        fail(QStringLiteral("You cannot delete this material - there are parts that use it."));
        return false;
    }
    return data().confirmDelete(QStringLiteral("Do you wish to delete the selected Sheet?"));
}

void MaterialModel::afterDelete(const Record&) {
    data().materialsChanged = true;
}

QVariant MaterialModel::derivedValue(const Record& r, int column) const {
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
