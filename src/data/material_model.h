#pragma once
// The sheet stock of the sheet grid: the Material rows, shared by all jobs, with their save and delete rules.

#include "data/record_model.h"

class MaterialModel : public RecordModel {
    Q_OBJECT
public:
    enum Column {
        MaterialID,
        Material,
        Width,
        Length,
        Thickness,
        Kerf,
        WD,
        HT,
        TH,
        KF,
        Cost,
        HasGrain,
        Note,
        // derived
        Width_,
        Length_,
        Thickness_,
        ColumnCount
    };
    static constexpr int kMaxNameLength = 50;

    explicit MaterialModel(DataModule& data, QObject* parent = nullptr);

    bool LocateMaterial(int materialId);
    // Makes current the row whose name is exactly that name and whose thickness is that thickness (to the
    // thousandth); its MaterialID, or -1.
    int locateByNameAndThickness(const QString& name, double thickness);

    // Title tags 1 Width, 2 Length, 3 Thickness, 4 Material, 5 HasGrain, 6 Cost, 7 Kerf.
    static std::span<const TitleSort> titleSorts();
    static constexpr char kInitialOrder[] = "Material;TH";

protected:
    void initRecord(Record& r) override;
    bool beforePost(Record& r, QString& error) override;
    void afterPost(const Record& r, bool inserted) override;
    bool beforeDelete(const Record& r, Confirm confirm) override;
    void afterDelete(const Record& r) override;
    QVariant derivedValue(const Record& r, int column) const override;
};
