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
    // Makes current the sheet FindSheet finds (as stored now, reading the rows again when another program
    // added it); its MaterialID, or -1.
    int locateByNameAndThickness(const QString& name, double thickness);
    // Why a sheet may not be added under that name (parts find their sheet by name, so a nameless one
    // could never be found), empty when it may. The grid lets a new row stay nameless until it is named.
    static QString nameRefusal(const QString& name);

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
