// The parts of the current job: columns, save and delete rules, numbering, cloning and counts.
#include "data/part_model.h"

#include "core/units.h"
#include "data/edging_list.h"
#include "data/part_types.h"
#include "data/part_values.h"
#include "data/parts_records.h"
#include "data/placement_status.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

using P = PartModel;
namespace f = fields;

// clang-format off
constexpr FieldSpec kFields[] = {
    f::Key(P::ID, "ID"),                   f::Fixed(P::ProjectID, "ProjectID"),
    f::Text(P::PartID, "PartID", 50),      f::Int(P::Quantity, "Quantity", 0),
    f::Length(P::Thickness, "Thickness"),  f::Length(P::Width, "Width"),
    f::Length(P::Length, "Length"),        f::Real(P::TH, "TH"),
    f::Real(P::WD, "WD"),                  f::Real(P::HT, "HT"),
    f::Fixed(P::MaterialID, "MaterialID"), f::Text(P::SavedMaterial, "SavedMaterial"),
    f::Text(P::Edging, "Edging"),          f::Text(P::MoreEdging, "MoreEdging"),
    f::Int(P::Rotate, "Rotate", 0, 3),     f::Text(P::Cabinet, "Cabinet"),
    f::Int(P::CabNum, "CabNum"),           f::Int(P::CabType, "CabType"),
    f::Int(P::FrameType, "FrameType"),     f::Int(P::PartType, "PartType", 0, kPartTypeCount - 1),
    f::Text(P::Description, "Description"), f::Text(P::Note, "Note"),
    f::Text(P::Model, "Model"),            f::Text(P::Job, "Job"),
    f::Text(P::ShortCode, "ShortCode"),    f::Text(P::Door, "Door"),
    f::Text(P::Pullout, "Pullout"),        f::Int(P::Batch, "Batch", 0),
    f::Int(P::Version, "Version"),         f::Bool(P::Option, "Option"),
    f::Bool(P::Flag, "Flag"),              f::Bool(P::Base, "Base"),
    f::Text(P::Rule, "Rule"),              f::Text(P::UserFlag, "UserFlag"),
    f::Text(P::Stretchers, "Stretchers"),  f::Text(P::Corners, "Corners"),
    f::Text(P::Drawers, "Drawers"),        f::Text(P::Doors, "Doors"),
    f::Text(P::Fixed, "Fixed"),            f::Text(P::Shelves, "Shelves"),
    f::Text(P::Pullouts, "Pullouts"),      f::Text(P::Gaps, "Gaps"),
    f::Text(P::Tall, "Tall"),              f::Text(P::Legs, "Legs"),
    f::Text(P::Hinges, "Hinges"),          f::Text(P::Clusters, "Clusters"),
    f::Text(P::Values, "Values"),          f::Text(P::Handless, "Handless"),
    f::Text(P::Closets, "Closets"),
};
// clang-format on
static_assert(FieldsInColumnOrder(kFields) && std::size(kFields) == P::Material);

constexpr std::string_view kDerived[] = {
    "Material", "Rotation", "CabNumber", "BarCode", "Edge_1", "Edge_2",  "Edge_3",
    "Edge_4",   "Edge1",    "Edge2",     "Edge3",   "Edge4",  "Dado_2",  "Thickness_",
    "Width_",   "Length_",  "Adjusted",  "Status",  "DXF",    "DxfName",
};
static_assert(std::size(kDerived) == P::ColumnCount - P::Material);

constexpr TitleSort kTitleSorts[] = {
    {1, "PartID;Description;HT;WD"},
    {2, "Quantity;PartID;Description;WD;HT"},
    {3, "TH;WD;HT;PartID"},
    {4, "WD;TH;HT;PartID"},
    {5, "HT;TH;WD;PartID"},
    {6, "Cabinet;Description;WD;HT;PartID"},
    {7, "Note;Cabinet;Description;WD;HT;PartID"},
    {8, "Model;Cabinet;Description;WD;HT;PartID"},
    {9, "Description;WD;HT;PartID"},
    {10, "SavedMaterial;WD;HT;PartID"},
    {11, "Edging;PartID"},
    {12, "Base;PartID"},
    {13, "Flag;PartID"},
    {14, "Rotate;PartID"},
    {15, "Batch;PartID"},
    {16, "ShortCode;PartID"},
    {17, "Option;PartID"},
};

bool readNames(const QSqlDatabase& db, const QString& sql, QHash<int, QString>& names, QString& error) {
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        error = query.lastError().text();
        return false;
    }
    names.clear();
    while (query.next())
        names.insert(ReadInteger(query.value(0)), query.value(1).toString());
    return true;
}

} // namespace

PartModel::PartModel(DataModule& data, QObject* parent)
    : RecordModel(data, {"Parts", kFields, kDerived, Dataset::Parts}, parent) {
    // The grid always shows the parts of the current job.
    connect(&data, &DataModule::currentJobChanged, this, [this] { refresh(); });
}

std::span<const TitleSort> PartModel::titleSorts() {
    return kTitleSorts;
}

void PartModel::setEdgingList(const EdgingList* edgings) {
    m_edgings = edgings;
    redisplay();
}

void PartModel::setPlacementStatus(const PlacementStatus* status) {
    m_status = status;
    redisplay();
}

void PartModel::setDxfProbe(DxfProbe probe) {
    m_dxfProbe = std::move(probe);
    redisplay();
}

bool PartModel::loadLookups() {
    // A pending edit has been saved to the job it was made in; from here on the current job is shown.
    m_jobId = data().currentJobId();
    QString error;
    if (!readNames(data().db(), QStringLiteral("SELECT [MaterialID], [Material] FROM [Material]"),
                   m_materialNames, error) ||
        !readNames(data().db(), QStringLiteral("SELECT [ID], [Name] FROM [Rotation]"), m_rotationNames,
                   error)) {
        fail(error);
        return false;
    }
    return true;
}

bool PartModel::reloadLookups() {
    const int job = m_jobId;
    const bool ok = loadLookups();
    m_jobId = job;
    redisplay();
    return ok;
}

bool PartModel::selectScope(QString& where, QVariantList& values) const {
    where = QStringLiteral("[ProjectID] = ?");
    values = {m_jobId};
    return true;
}

bool PartModel::accepts(const Record& r) const {
    return !m_hideFiltered || !boolean(r, Flag);
}

bool PartModel::setHideFiltered(bool hide) {
    if (hide == m_hideFiltered) return true;
    m_hideFiltered = hide;
    return refresh();
}

void PartModel::setShowAdjusted(bool show) {
    data().settings().set<"ShowAdjusted">(show);
    redisplay();
}

QString PartModel::NextPartID() const {
    return ::NextPartID(data().db(), m_jobId);
}

bool PartModel::canInsert(QString& error) const {
    if (m_jobId > 0) return true;
    error = QStringLiteral("Open a job before adding parts.");
    return false;
}

void PartModel::initRecord(Record& r) {
    r[ProjectID] = m_jobId;
    r[PartID] = NextPartID();
    r[Quantity] = 1;
}

bool PartModel::CloneCurrentPart() {
    if (currentRow() < 0 || !save()) return false;
    const Record source = record(currentRow());
    if (!insert()) return false;
    for (int c = ProjectID; c < Material; ++c) {
        if (c == PartID) continue; // the insert numbered the copy
        setValue(c, source[std::size_t(c)]);
    }
    setValue(Flag, false);
    setValue(Batch, 0);
    setValue(CabNum, integer(source, Cabinet));
    return save();
}

int PartModel::CountFiltered() {
    m_filteredCount = std::max(0, CountMarkedParts(data().db(), m_jobId, PartMark::Flag));
    emit countsChanged(m_filteredCount, m_selectedCount);
    return m_filteredCount;
}

int PartModel::CountSelected() {
    m_selectedCount = std::max(0, CountMarkedParts(data().db(), m_jobId, PartMark::Option));
    emit countsChanged(m_filteredCount, m_selectedCount);
    return m_selectedCount;
}

bool PartModel::LocatePart(const QString& partId) {
    return locate([&](const Record& r) { return text(r, PartID) == partId; });
}

bool PartModel::isSkipped(int row) const {
    return m_status && row >= 0 && row < rowCount() && m_status->wasSkipped(integer(record(row), ID));
}

bool PartModel::beforePost(Record& r, QString&) {
    // Every part belongs to the job it is shown in, with or without a material.
    r[ProjectID] = m_jobId;
    if (integer(r, MaterialID) >= 1) {
        // A material that no longer exists leaves the name and thickness by which it can be found again.
        if (const auto material = ReadMaterialRow(data().db(), integer(r, MaterialID))) {
            r[SavedMaterial] = material->name;
            r[Thickness] = FormatGeneral(material->thickness);
        }
    }
    r[TH] = ReadStorageLength(text(r, Thickness));
    r[WD] = ReadStorageLength(text(r, Width));
    r[HT] = ReadStorageLength(text(r, Length));
    return true;
}

void PartModel::partsChanged() {
    data().materialsChanged = true;
    if (m_afterSaveSuspended) return;
    CountFiltered();
    CountSelected();
    TouchJob(data().db(), m_jobId);
}

void PartModel::afterPost(const Record& r, bool) {
    partsChanged();
    if (m_afterSaveSuspended) return;
    const int materialId = integer(r, MaterialID);
    if (materialId < 1 || !ReadMaterialRow(data().db(), materialId)) return;
    m_changedMaterialId = materialId;
    emit partSaved(materialId, text(r, SavedMaterial), real(r, TH));
}

void PartModel::reportPostFailure(const QString& databaseError) {
    data().prompter().inform(QStringLiteral("Can not update"));
    data().prompter().inform(databaseError);
}

bool PartModel::beforeDelete(const Record&) {
    return data().confirmDelete(QStringLiteral("Do you wish to delete the selected Part?"));
}

void PartModel::afterDelete(const Record&) {
    partsChanged();
}

QVariant PartModel::displayValue(const Record& r, int column) const {
    // Part and cabinet numbers show as plain numbers.
    if (column == PartID || column == Cabinet) return integer(r, column);
    return RecordModel::displayValue(r, column);
}

QVariant PartModel::derivedValue(const Record& r, int column) const {
    const LengthUnit unit = data().lengthUnit();
    const QString edging = text(r, Edging);
    switch (column) {
    case Material:
        return m_materialNames.value(integer(r, MaterialID));
    case Rotation:
        return m_rotationNames.value(integer(r, Rotate));
    case CabNumber:
        return QString::number(integer(r, Cabinet));
    case BarCode:
        return PartBarCode(text(r, PartID), integer(r, PartType));
    case Edge_1:
    case Edge_2:
    case Edge_3:
    case Edge_4:
        return m_edgings ? m_edgings->EdgeDetails(edging)[std::size_t(column - Edge_1)].colour : -1;
    case Edge1:
    case Edge2:
    case Edge3:
    case Edge4:
        return FullEdgeCodes(edging)[std::size_t(column - Edge1)];
    case Dado_2:
        return PartDadoColour(integer(r, PartType));
    case Thickness_:
        return FormatLength(unit, real(r, TH));
    case Width_:
    case Length_:
    case Adjusted: {
        const std::array<double, kEdgeCount> none{};
        const AdjustedSize size = AdjustPartSize(
            real(r, WD), real(r, HT), integer(r, PartType), integer(r, CabType),
            m_edgings ? m_edgings->edgeThicknesses(edging) : none, data().settings().get<"ShowAdjusted">());
        if (column == Adjusted) return size.adjusted;
        return FormatLength(unit, column == Width_ ? size.width : size.length);
    }
    case Status:
        if (!m_status) return QStringLiteral("_");
        return m_status->wasPlaced(integer(r, ID)) ? QStringLiteral("*") : QStringLiteral("Skip");
    case DXF:
        return m_dxfProbe ? m_dxfProbe(r).exists : false;
    case DxfName:
        return m_dxfProbe ? m_dxfProbe(r).name : QString();
    default:
        return {};
    }
}
