// The job's materials list: tying the parts to sheet materials and to the TMaterial of each pair of
// material name and thickness.
#include "session/session.h"

#include "core/interrupt.h"
#include "optimizer/plan_store.h"

#include "data/job_database.h"
#include "data/parts_records.h"
#include "data/sql_savepoint.h"

#include <optional>

namespace {

// Switches the step after each part save off for as long as it lives.
class AfterSaveSuspension {
public:
    explicit AfterSaveSuspension(PartModel& parts) : m_parts(parts) { m_parts.setAfterSaveSuspended(true); }
    ~AfterSaveSuspension() { m_parts.setAfterSaveSuspended(false); }
    AfterSaveSuspension(const AfterSaveSuspension&) = delete;
    AfterSaveSuspension& operator=(const AfterSaveSuspension&) = delete;

private:
    PartModel& m_parts;
};

// The job's parts in the order they were stored, by ID.
std::vector<int> storedOrder(const PartModel& parts) {
    std::vector<int> keys;
    for (int row = 0; row < parts.rowCount(); ++row)
        keys.push_back(ReadInteger(parts.record(row)[PartModel::ID]));
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace

MaterialResolution Session::FindMaterialEntry(const QString& name, double thickness) const {
    const int line = m_materialsList.find(name, thickness);
    if (line < 0) return {};
    return MaterialResolution::found(m_materialsList.at(line).materialId);
}

MaterialResolution Session::LocateMaterialByName(const QString& name, double thickness) {
    const int id = m_materials.locateByNameAndThickness(name, thickness);
    if (id < 0) return {};
    return MaterialResolution::found(id);
}

MaterialResolution Session::AddMissingMaterial(const QString& name, double thickness) {
    // A run that only reads never adds a sheet.
    const bool autoAdd = m_data.settings().get<"AutoAddSheets">() && !m_data.database().isReadOnly();
    // One pass over the pattern, so that a '%' in the name is taken as it is.
    m_data.prompter().inform(
        QStringLiteral("%1 %2 - %3 %4\n%5")
            .arg(translated(session_text::kMaterial), FormatLength(m_data.lengthUnit(), thickness), name,
                 translated(session_text::kDoesNotExist),
                 translated(autoAdd ? session_text::kWillBeAdded : session_text::kPleaseAdd)));
    if (!autoAdd) return {MaterialLookup::Refused, 0};
    // Looked for again and added inside one write transaction: another program importing or opening a job
    // at the same time may have added it since, and must not add it a second time.
    SqlSavepoint adding(m_data.db(), SqlSavepoint::Lock::Immediate);
    if (!adding.isActive()) {
        m_data.prompter().inform(adding.errorString());
        return {MaterialLookup::Failed, 0};
    }
    if (const MaterialResolution existing = LocateMaterialByName(name, thickness); existing.isFound())
        return adding.commit() ? existing : MaterialResolution{MaterialLookup::Failed, 0};
    // A new sheet row starts with the default size and kerf.
    if (!m_materials.insert()) return {MaterialLookup::Failed, 0};
    m_materials.setValue(MaterialModel::Material, name);
    m_materials.setValue(MaterialModel::Thickness, LengthStorageText(thickness));
    m_materials.setValue(MaterialModel::Cost, 0);
    m_materials.setValue(MaterialModel::HasGrain, false);
    if (!m_materials.save()) {
        m_materials.cancel();
        return {MaterialLookup::Failed, 0};
    }
    if (!adding.commit()) {
        m_data.prompter().inform(adding.errorString());
        m_materials.refresh(); // the row was not kept
        return {MaterialLookup::Failed, 0};
    }
    const MaterialResolution added = LocateMaterialByName(name, thickness);
    return added.isFound() ? added : MaterialResolution{MaterialLookup::Failed, 0};
}

TMaterial& Session::AddMaterialEntry(int materialId, const QString& name, double thickness) {
    TMaterial& material = m_materialsList.append(std::make_unique<TMaterial>(materialId, name, thickness));
    loadSavedPlanSettings(material);
    emit materialsListChanged();
    return material;
}

void Session::loadSavedPlanSettings(TMaterial& material) {
    QString error, invalid;
    // Either way the line stays, with the settings it would have without a plan.
    if (!LoadMaterialPlan(m_data.db(), m_data.currentJobId(), material, &error, &invalid))
        m_data.prompter().inform(error);
    else if (!invalid.isEmpty())
        m_data.prompter().inform(
            QStringLiteral("%1: %2").arg(material.DisplayText(m_data.lengthUnit()), invalid));
}

void Session::onPartSaved(int materialId, const QString& name, double thickness) {
    if (!FindMaterialEntry(name, thickness).isFound()) AddMaterialEntry(materialId, name, thickness);
    if (m_materialsList.selected() < 0 && !m_materialsList.isEmpty()) m_materialsList.select(0);
    emit materialsListChanged();
}

Session::PartsRead Session::OpenJobParts() {
    QString error;
    if (!m_edgingList.RebuildEdgingList(m_data.db(), &error)) m_data.prompter().inform(error);
    // Every part of the job is walked, filtered or not; the filter returns afterwards.
    const bool hidden = m_parts.hideFiltered();
    if (!m_parts.setHideFiltered(false) || !m_parts.refresh()) return PartsRead::Failed;
    struct Restore {
        PartModel& parts;
        bool hidden;
        ~Restore() { parts.setHideFiltered(hidden); }
    } restore{m_parts, hidden};

    // The parts pointed at their sheets are saved in one transaction, opened at the first save (opening a
    // job whose parts point at their sheets writes nothing); what was saved before a stop is kept.
    std::optional<SqlSavepoint> saving;
    const auto finish = [&saving](PartsRead result) {
        if (saving && !saving->commit()) return PartsRead::Failed;
        return result;
    };
    QString previousName;
    double previousThickness = 0;
    int previousId = -1;
    bool first = true;
    for (const int key : storedOrder(m_parts)) {
        if (InterruptRequested()) return PartsRead::Failed;
        const PartModel::Record& part = m_parts.record(m_parts.rowOfKey(key));
        const int storedId = ReadInteger(part[PartModel::MaterialID]);
        QString name = part[PartModel::SavedMaterial].toString();
        const double thickness = RoundHalfAway(ReadStorageLength(part[PartModel::Thickness].toString()), 3);
        if (name.isEmpty()) {
            // Never saved with a material: only a material it still points at can name it. Without one
            // the part stays as it is rather than adding a sheet without a name.
            const auto material = storedId >= 1 ? ReadMaterialRow(m_data.db(), storedId) : std::nullopt;
            if (!material) continue;
            name = material->name;
        }
        int id = previousId;
        if (first || name != previousName || thickness != previousThickness) {
            MaterialResolution found = FindMaterialEntry(name, thickness);
            const bool listed = found.isFound();
            if (!listed) found = LocateMaterialByName(name, thickness);
            if (found.status == MaterialLookup::Missing) found = AddMissingMaterial(name, thickness);
            if (found.status == MaterialLookup::Refused) return finish(PartsRead::MaterialRefused);
            if (!found.isFound()) return finish(PartsRead::Failed);
            id = found.materialId;
            if (!listed) AddMaterialEntry(id, name, thickness);
            previousName = name;
            previousThickness = thickness;
            previousId = id;
            first = false;
        }
        // A run that only reads leaves the stored link as it is.
        if (id == storedId || m_data.database().isReadOnly()) continue;
        if (!saving) {
            saving.emplace(m_data.db());
            if (!saving->isActive()) {
                m_data.prompter().inform(saving->errorString());
                return PartsRead::Failed;
            }
        }
        if (!m_parts.locateKey(key) || !m_parts.setValue(PartModel::MaterialID, id) || !m_parts.save()) {
            m_parts.cancel();
            return finish(PartsRead::Failed);
        }
    }
    const PartsRead result = finish(PartsRead::Done);
    m_parts.CountFiltered();
    m_parts.CountSelected();
    return result;
}

Session::PartsRead Session::RebuildMaterialsList() {
    if (!refuseWhileBusy()) return PartsRead::Failed;
    m_materialsList.setLengthUnit(m_data.lengthUnit());
    m_materialsList.clear();
    emit materialsListChanged();
    PartsRead result = PartsRead::Done;
    {
        const AfterSaveSuspension suspended(m_parts);
        result = OpenJobParts();
    }
    if (result == PartsRead::Done && !m_materialsList.isEmpty()) m_materialsList.select(0);
    emit materialsListChanged();
    return result;
}
