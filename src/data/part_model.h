#pragma once
// The parts of the current job for the parts grid: the Parts rows, the values derived from them, part
// numbering, cloning, mark counts and the save and delete rules.

#include "data/record_model.h"

#include <QHash>

class EdgingList;
class PlacementStatus;

class PartModel : public RecordModel {
    Q_OBJECT
public:
    enum Column {
        ID,
        ProjectID,
        PartID,
        Quantity,
        Thickness,
        Width,
        Length,
        TH,
        WD,
        HT,
        MaterialID,
        SavedMaterial,
        Edging,
        MoreEdging,
        Rotate,
        Cabinet,
        CabNum,
        CabType,
        FrameType,
        PartType,
        Description,
        Note,
        Model,
        Job,
        ShortCode,
        Door,
        Pullout,
        Batch,
        Version,
        Option,
        Flag,
        Base,
        Rule,
        UserFlag,
        Stretchers,
        Corners,
        Drawers,
        Doors,
        Fixed,
        Shelves,
        Pullouts,
        Gaps,
        Tall,
        Legs,
        Hinges,
        Clusters,
        Values,
        Handless,
        Closets,
        // derived
        Material,
        Rotation,
        CabNumber,
        BarCode,
        Edge_1,
        Edge_2,
        Edge_3,
        Edge_4,
        Edge1,
        Edge2,
        Edge3,
        Edge4,
        Dado_2,
        Thickness_,
        Width_,
        Length_,
        Adjusted,
        Status,
        DXF,
        DxfName,
        ColumnCount
    };

    // Whether a part's DXF file exists, and its name; answered by the DXF export once it is there.
    struct PartDxf {
        bool exists = false;
        QString name;
    };
    using DxfProbe = std::function<PartDxf(const Record&)>;

    explicit PartModel(DataModule& data, QObject* parent = nullptr);

    // What the derived columns read; none of them is owned. Without an edging list no edge is banded;
    // without a placement status every Status is "_".
    void setEdgingList(const EdgingList* edgings);
    void setPlacementStatus(const PlacementStatus* status);
    void setDxfProbe(DxfProbe probe);
    // Reads the material and rotation names again and shows every row anew.
    bool reloadLookups();

    // The job whose parts are shown (the data module's current job as of the last refresh).
    int jobId() const { return m_jobId; }
    // The Filter button: hides the parts whose Flag is set.
    bool setHideFiltered(bool hide);
    bool hideFiltered() const { return m_hideFiltered; }
    // The Adjust button: sizes shown less their edge banding (kept in the ShowAdjusted setting).
    void setShowAdjusted(bool show);

    QString NextPartID() const;
    // Inserts and saves a copy of the current row with the next part number, Flag off, Batch 0 and CabNum
    // from Cabinet.
    bool CloneCurrentPart();
    // Counts the job's filtered (Flag) and selected (Option) parts and keeps the counts.
    int CountFiltered();
    int CountSelected();
    int filteredCount() const { return m_filteredCount; }
    int selectedCount() const { return m_selectedCount; }
    bool LocatePart(const QString& partId);
    // The row's part is in the skipped list of the last optimization (the grid colours such rows).
    bool isSkipped(int row) const;

    // Opening a job saves many parts at once; the step after each save waits until it is done.
    void setAfterSaveSuspended(bool suspended) { m_afterSaveSuspended = suspended; }
    // The material of the part saved last.
    int changedMaterialId() const { return m_changedMaterialId; }

    // Title tags 1 PartID ... 17 Option, as the parts grid numbers them.
    static std::span<const TitleSort> titleSorts();

signals:
    // A part with a material was saved: the materials list needs a line for that name and thickness.
    void partSaved(int materialId, const QString& materialName, double thickness);
    void countsChanged(int filtered, int selected);

protected:
    bool loadLookups() override;
    bool selectScope(QString& where, QVariantList& values) const override;
    bool accepts(const Record& r) const override;
    bool canInsert(QString& error) const override;
    void initRecord(Record& r) override;
    bool beforePost(Record& r, QString& error) override;
    void afterPost(const Record& r, bool inserted) override;
    QString postFailureMessage(const QString& databaseError) const override;
    bool beforeDelete(const Record& r, Confirm confirm) override;
    void afterDelete(const Record& r) override;
    QVariant displayValue(const Record& r, int column) const override;
    QVariant derivedValue(const Record& r, int column) const override;

private:
    void partsChanged();

    const EdgingList* m_edgings = nullptr;
    const PlacementStatus* m_status = nullptr;
    DxfProbe m_dxfProbe;
    QHash<int, QString> m_materialNames;
    QHash<int, QString> m_rotationNames;
    int m_jobId = 0;
    int m_filteredCount = 0;
    int m_selectedCount = 0;
    int m_changedMaterialId = 0;
    bool m_hideFiltered = false;
    bool m_afterSaveSuspended = false;
};
