// The parts of the current job: columns, save and delete rules, numbering, cloning and counts.
#include "data/part_model.h"

#include "core/limits.h"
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

// One description shared by every machining text column from UserFlag to Closets.
constexpr char kMachining[] = "A machining description the DXF output reads";

// The stored columns of the Parts table, one spec per Column value from ID to Closets, in enum
// order. Each spec gives the column's SQL name, then a title, a number and a description for the
// grid. The Int specs carry their limits, such as Quantity 0 to kMaxRowQuantity, Rotate 0 to 3 and
// PartType 0 to kPartTypeCount - 1.
constexpr FieldSpec kFields[] = {
    f::Key(P::ID, "ID").titled("Row", 0, "The row's key, by which plans and the optimizer name the part"),
    f::Fixed(P::ProjectID, "ProjectID").titled("Job ID", 0, "The job the part belongs to"),
    f::Text(P::PartID, "PartID", 50).titled("Part", 6, "The part number within the job"),
    f::Int(P::Quantity, "Quantity", 0, kMaxRowQuantity).titled("Qty", 5, "How many pieces to cut"),
    f::Length(P::Thickness, "Thickness")
        .titled("Thickness (entered)", 0,
                "The thickness as stored; saving sets it to the thickness of the part's sheet"),
    f::Length(P::Width, "Width")
        .titled("Width (entered)", 0, "The width as entered, before any edge banding is taken off"),
    f::Length(P::Length, "Length")
        .titled("Length (entered)", 0, "The length as entered, before any edge banding is taken off"),
    f::Real(P::TH, "TH").titled("TH", 0, "The thickness as a number, in millimetres"),
    f::Real(P::WD, "WD").titled("WD", 0, "The width as a number, in millimetres"),
    f::Real(P::HT, "HT").titled("HT", 0, "The length as a number, in millimetres"),
    f::Fixed(P::MaterialID, "MaterialID").titled("Sheet ID", 0, "The sheet material the part is cut from"),
    f::Text(P::SavedMaterial, "SavedMaterial")
        .titled("Saved Material", 0,
                "The material name as of the last save, by which the part finds its sheet again"),
    f::Text(P::Edging, "Edging").titled("Edging", 12, "The edging codes of edges 1 to 4, joined by '-'"),
    f::Text(P::MoreEdging, "MoreEdging")
        .titled("More Edging", 0, "Further edging information for the DXF output"),
    f::Int(P::Rotate, "Rotate", 0, 3)
        .titled("Rotate", 0,
                "The rotation rule: 0 turns only without grain, 1 never turns, 2 may turn, 3 must turn"),
    f::Text(P::Cabinet, "Cabinet").titled("Cabinet", 7, "The cabinet number"),
    f::Int(P::CabNum, "CabNum")
        .titled("Cabinet Number", 0, "The cabinet number as a number, for reports and labels"),
    f::Int(P::CabType, "CabType").titled("Cabinet Type", 0, "The cabinet type code from the cabinet data"),
    f::Int(P::FrameType, "FrameType").titled("Frame Type", 0, "The frame type code from the cabinet data"),
    f::Int(P::PartType, "PartType", 0, kPartTypeCount - 1).titled("Part Type", 0, "The part type, 0 to 38"),
    f::Text(P::Description, "Description").titled("Description", 20, "What the part is"),
    f::Text(P::Note, "Note").titled("Note", 14, "A free note"),
    f::Text(P::Model, "Model").titled("Model", 10, "The cabinet model"),
    f::Text(P::Job, "Job").titled("Order", 0, "The job or order text printed on labels"),
    f::Text(P::ShortCode, "ShortCode").titled("Short Code", 8, "The short code from the cabinet data"),
    f::Text(P::Door, "Door").titled("Door", 0, "The door reference from the cabinet data"),
    f::Text(P::Pullout, "Pullout").titled("Pullout", 0, "The pull-out reference from the cabinet data"),
    f::Int(P::Batch, "Batch", 0)
        .titled("Batch", 6, "The DXF export batch that last held the part; 0 for none"),
    f::Int(P::Version, "Version").titled("Version", 0, "The data version of the row as imported"),
    f::Bool(P::Option, "Option")
        .titled("Selected", 8, "The selection mark that the commands over marked parts act on"),
    f::Bool(P::Flag, "Flag")
        .titled("Filtered", 8, "The filter mark: a filtered part is left out of optimization and export"),
    f::Bool(P::Base, "Base").titled("Base", 5, "The part belongs to a base cabinet"),
    f::Text(P::Rule, "Rule").titled("Rule Set", 0, "The machining rule set of the part"),
    f::Text(P::UserFlag, "UserFlag").titled("User Flag", 0, kMachining),
    f::Text(P::Stretchers, "Stretchers").titled("Stretchers", 0, kMachining),
    f::Text(P::Corners, "Corners").titled("Corners", 0, kMachining),
    f::Text(P::Drawers, "Drawers").titled("Drawers", 0, kMachining),
    f::Text(P::Doors, "Doors").titled("Doors", 0, kMachining),
    f::Text(P::Fixed, "Fixed").titled("Fixed", 0, kMachining),
    f::Text(P::Shelves, "Shelves").titled("Shelves", 0, kMachining),
    f::Text(P::Pullouts, "Pullouts").titled("Pullouts", 0, kMachining),
    f::Text(P::Gaps, "Gaps").titled("Gaps", 0, kMachining),
    f::Text(P::Tall, "Tall").titled("Tall", 0, kMachining),
    f::Text(P::Legs, "Legs").titled("Legs", 0, kMachining),
    f::Text(P::Hinges, "Hinges").titled("Hinges", 0, kMachining),
    f::Text(P::Clusters, "Clusters").titled("Clusters", 0, kMachining),
    f::Text(P::Values, "Values").titled("Values", 0, kMachining),
    f::Text(P::Handless, "Handless").titled("Handless", 0, kMachining),
    f::Text(P::Closets, "Closets").titled("Closets", 0, kMachining),
};
// Checks at compile time that the specs follow the enum and stop exactly at Material, the first
// derived column. A new stored column must go into the enum before Material and into this table at
// the same position.
static_assert(FieldsInColumnOrder(kFields) && std::size(kFields) == P::Material);

// The columns computed by derivedValue and never stored, one per Column value from Material to
// DxfName, in enum order.
constexpr DerivedField kDerived[] = {
    {"Material", {"Material", 20, "The sheet material the part is cut from"}},
    {"Rotation", {"Rotation", 12, "How the part may be turned on the sheet"}},
    {"CabNumber", {"Cabinet No.", 0, "The cabinet number as a whole number"}},
    {"BarCode", {"Bar Code", 0, "The part number and part type of the label's bar code"}},
    {"Edge_1", {"Edge 1 Colour", 0, "The colour of the edging on edge 1; -1 for none"}},
    {"Edge_2", {"Edge 2 Colour", 0, "The colour of the edging on edge 2; -1 for none"}},
    {"Edge_3", {"Edge 3 Colour", 0, "The colour of the edging on edge 3; -1 for none"}},
    {"Edge_4", {"Edge 4 Colour", 0, "The colour of the edging on edge 4; -1 for none"}},
    {"Edge1", {"Edge 1", 0, "The code on edge 1 when the edging names four codes"}},
    {"Edge2", {"Edge 2", 0, "The code on edge 2 when the edging names four codes"}},
    {"Edge3", {"Edge 3", 0, "The code on edge 3 when the edging names four codes"}},
    {"Edge4", {"Edge 4", 0, "The code on edge 4 when the edging names four codes"}},
    {"Dado_2", {"Dado Colour", 0, "The colour the part's dados are drawn in"}},
    {"Thickness_", {"Thickness", 8, "The thickness of the part's sheet"}},
    {"Width_", {"Width", 9, "The width; less its edge banding while Adjust is on"}},
    {"Length_", {"Length", 9, "The length; less its edge banding while Adjust is on"}},
    {"Adjusted", {"Adjusted", 0, "Which sizes the edge banding reduced: 2 the width, 1 the length, 3 both"}},
    {"Status", {"Status", 6, "* placed by the last optimization; Skip not placed"}},
    {"DXF", {"DXF", 5, "Whether the part's DXF file exists"}},
    {"DxfName", {"DXF File", 0, "The name of the part's DXF file"}},
};
// The derived table must fill every column from Material up to ColumnCount, and every column in
// both tables needs a title.
static_assert(std::size(kDerived) == P::ColumnCount - P::Material && EveryColumnTitled(kFields, kDerived));

// The tag numbers of the parts grid's column titles, each with the semicolon-separated column
// names its sort uses. Every list except tag 1's ends in PartID.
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

// Fills a lookup from a two-column query: column 0, read through ReadInteger, is the key and
// column 1 is the text. With duplicate keys, QHash::insert keeps the last row read.
bool readNames(const QSqlDatabase& db, const QString& sql, QHash<int, QString>& names, QString& error) {
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        error = query.lastError().text();
        return false;
    }
    // The old names are cleared only after the query has run, so a failed query leaves the
    // previous lookup in place.
    names.clear();
    while (query.next())
        names.insert(ReadInteger(query.value(0)), query.value(1).toString());
    return true;
}

} // namespace

PartModel::PartModel(DataModule& data, QObject* parent)
    : RecordModel(data, {"Parts", kFields, kDerived, Dataset::Parts}, parent) {
    // The grid always shows the parts of the current job, once it has been read at all: a program that
    // shows no grid (the command line) never holds a job's parts.
    connect(&data, &DataModule::jobReset, this, [this] {
        if (isActive()) refresh();
    });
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

// Switches the model to the data module's current job before reading the names, so m_jobId changes
// even when a lookup then fails.
bool PartModel::loadLookups() {
    // A pending edit has been saved to the job it was made in; from here on the current job is shown.
    m_jobId = data().currentJobId();
    QString error;
    // The two reads are joined by ||, so when the material names fail the rotation names are not
    // read. The failing query's text goes to failDatabase.
    if (!readNames(data().db(), QStringLiteral("SELECT [MaterialID], [Material] FROM [Material]"),
                   m_materialNames, error) ||
        !readNames(data().db(), QStringLiteral("SELECT [ID], [Name] FROM [Rotation]"), m_rotationNames,
                   error)) {
        failDatabase(error);
        return false;
    }
    return true;
}

// Restores m_jobId after loadLookups because loadLookups would switch to the current job.
// Reloading the names must not change which job the already-read rows belong to, so the rows are
// only redisplayed, not reselected.
bool PartModel::reloadLookups() {
    const int job = m_jobId;
    const bool ok = loadLookups();
    m_jobId = job;
    redisplay();
    return ok;
}

// Every select is limited to the shown job's rows, and the scope is never refused.
bool PartModel::selectScope(QString& where, QVariantList& values) const {
    where = QStringLiteral("[ProjectID] = ?");
    values = {m_jobId};
    return true;
}

// With hiding off every row passes. With it on, a row whose Flag is set is left out of the grid.
bool PartModel::accepts(const Record& r) const {
    return !m_hideFiltered || !boolean(r, Flag);
}

// An unchanged setting returns true without a refresh. Otherwise the result is that of the refresh
// that applies the new rule.
bool PartModel::setHideFiltered(bool hide) {
    if (hide == m_hideFiltered) return true;
    m_hideFiltered = hide;
    return refresh();
}

void PartModel::setShowAdjusted(bool show) {
    // Announced as a change of the settings, after which every grid shows its values anew.
    data().setSetting<"ShowAdjusted">(show);
}

// Numbers from the job shown in the grid (m_jobId), which after reloadLookups can differ from the
// data module's current job.
QString PartModel::NextPartID() const {
    return ::NextPartID(data().db(), m_jobId);
}

// A job id of 0 or below means no job is shown, so inserting is refused with a message.
bool PartModel::canInsert(QString& error) const {
    if (m_jobId > 0) return true;
    error = QStringLiteral("Open a job before adding parts.");
    return false;
}

// A new row belongs to the shown job, takes the next part number and cuts one piece.
void PartModel::initRecord(Record& r) {
    r[ProjectID] = m_jobId;
    r[PartID] = NextPartID();
    r[Quantity] = 1;
}

// Saves any pending edit first, so the copy takes the values as saved. Each failing step (no
// current row, either save, the insert) returns false.
bool PartModel::CloneCurrentPart() {
    if (currentRow() < 0 || !save()) return false;
    // Kept by value before the insert, which moves the current row to the new record.
    const Record source = record(currentRow());
    if (!insert()) return false;
    // Starts after ID so the copy gets its own key, and stops before Material because the derived
    // columns are not stored.
    for (int c = ProjectID; c < Material; ++c) {
        if (c == PartID) continue; // the insert numbered the copy
        setValue(c, source[std::size_t(c)]);
    }
    setValue(Flag, false);
    setValue(Batch, 0);
    // beforePost sets CabNum the same way on save.
    setValue(CabNum, integer(source, Cabinet));
    return save();
}

// A negative result from CountMarkedParts shows as 0. The signal carries both counts, the selected
// one being whatever was kept last.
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

// PartID texts are compared exactly, so "7" does not find a part stored as "007".
bool PartModel::LocatePart(const QString& partId) {
    return locate([&](const Record& r) { return text(r, PartID) == partId; });
}

// False without a placement status or for a row outside the grid. Otherwise the status is asked by
// the row's ID key.
bool PartModel::isSkipped(int row) const {
    return m_status && row >= 0 && row < rowCount() && m_status->wasSkipped(integer(record(row), ID));
}

// Never refuses a save; it only derives fields. A MaterialID below 1 means no material, so the
// entered SavedMaterial and Thickness are kept.
bool PartModel::beforePost(Record& r, QString&) {
    // Every part belongs to the job it is shown in, with or without a material.
    r[ProjectID] = m_jobId;
    if (integer(r, MaterialID) >= 1) {
        // A material that no longer exists leaves the name and thickness by which it can be found again.
        if (const auto material = ReadMaterialRow(data().db(), integer(r, MaterialID))) {
            r[SavedMaterial] = material->name;
            r[Thickness] = PartThicknessText(material->thickness);
        }
    }
    // Reports and labels group by the cabinet number as a whole number: it follows the cabinet text.
    r[CabNum] = integer(r, Cabinet);
    // Runs after the material step on purpose, so TH follows the sheet's thickness rather than the
    // one entered.
    r[TH] = ReadStorageLength(text(r, Thickness));
    r[WD] = ReadStorageLength(text(r, Width));
    r[HT] = ReadStorageLength(text(r, Length));
    return true;
}

// materialsChanged is set even while saves are suspended. The recounts and the job touch wait
// until saving resumes.
void PartModel::partsChanged() {
    data().materialsChanged = true;
    if (m_afterSaveSuspended) return;
    CountFiltered();
    CountSelected();
    TouchJob(data().db(), m_jobId);
}

// Emits partSaved only outside suspended saving and only for a material row that still exists. It
// passes the name and TH that beforePost just derived.
void PartModel::afterPost(const Record& r, bool) {
    partsChanged();
    if (m_afterSaveSuspended) return;
    const int materialId = integer(r, MaterialID);
    if (materialId < 1 || !ReadMaterialRow(data().db(), materialId)) return;
    m_changedMaterialId = materialId;
    emit partSaved(materialId, text(r, SavedMaterial), real(r, TH));
}

QString PartModel::postFailureMessage(const QString& databaseError) const {
    return QStringLiteral("Can not update\n") + databaseError;
}

// Whether the row is deleted is the answer of the data module's confirmation, asked according to
// confirm.
bool PartModel::beforeDelete(const Record&, Confirm confirm) {
    return data().confirmDelete(QStringLiteral("Do you wish to delete the selected Part?"), confirm);
}

// A deleted part may have been filtered or selected, so both counts are recomputed through
// partsChanged.
void PartModel::afterDelete(const Record&) {
    partsChanged();
}

QVariant PartModel::displayValue(const Record& r, int column) const {
    // Part and cabinet numbers show as plain numbers.
    if (column == PartID || column == Cabinet) return integer(r, column);
    return RecordModel::displayValue(r, column);
}

// The unit and the edging text are read once, before the switch, for whichever column is asked.
QVariant PartModel::derivedValue(const Record& r, int column) const {
    const LengthUnit unit = data().lengthUnit();
    const QString edging = text(r, Edging);
    switch (column) {
    case Material:
        // An id missing from the lookup, such as 0 for no material, gives an empty name through
        // QHash::value.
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
        // The column's offset picks the edge, e.g. Edge_3 reads index 2. Without an edging list
        // each colour is -1.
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
        // Zero thicknesses when there is no edging list, so nothing is deducted and Adjusted is 0.
        const std::array<double, kEdgeCount> none{};
        const AdjustedSize size = AdjustPartSize(
            real(r, WD), real(r, HT), integer(r, PartType), integer(r, CabType),
            m_edgings ? m_edgings->edgeThicknesses(edging) : none, data().settings().get<"ShowAdjusted">());
        // Adjusted is the code 0 to 3 from AdjustPartSize; Width_ and Length_ format the reduced
        // sizes in the current unit.
        if (column == Adjusted) return size.adjusted;
        return FormatLength(unit, column == Width_ ? size.width : size.length);
    }
    case Status:
        // "_" means no optimization status is attached. Otherwise a part is "*" when placed and
        // "Skip" for every other row.
        if (!m_status) return QStringLiteral("_");
        return m_status->wasPlaced(integer(r, ID)) ? QStringLiteral("*") : QStringLiteral("Skip");
    case DXF:
        // The probe is called separately for DXF and for DxfName. Without a probe, DXF is false
        // and the name is empty.
        return m_dxfProbe ? m_dxfProbe(r).exists : false;
    case DxfName:
        return m_dxfProbe ? m_dxfProbe(r).name : QString();
    default:
        return {};
    }
}
