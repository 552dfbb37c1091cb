#pragma once
// The off cuts of the off-cuts grid: the Partial rows of the sheet material that is current.

#include "data/record_model.h"

class MaterialModel;

class OffcutModel : public RecordModel {
    Q_OBJECT
public:
    enum Column {
        ID,
        MaterialID,
        Width,
        Length,
        WD,
        HT,
        Quantity,
        Note,
        // derived
        Width_,
        Length_,
        ColumnCount
    };

    // Follows the current row of the materials: the off cuts shown are always those of that material.
    OffcutModel(DataModule& data, MaterialModel& materials, QObject* parent = nullptr);

    // The material whose off cuts are shown; 0 when none.
    int materialId() const { return m_materialId; }

    // Title tags 1 Width, 2 Length, 3 Quantity, 4 Note.
    static std::span<const TitleSort> titleSorts();

protected:
    bool loadLookups() override;
    bool selectScope(QString& where, QVariantList& values) const override;
    bool canInsert(QString& error) const override;
    void initRecord(Record& r) override;
    bool beforePost(Record& r, QString& error) override;
    void afterPost(const Record& r, bool inserted) override;
    bool beforeDelete(const Record& r, Confirm confirm) override;
    void afterDelete(const Record& r) override;
    QVariant derivedValue(const Record& r, int column) const override;

private:
    void followMaterial();

    MaterialModel& m_materials;
    int m_materialId = 0;
};
