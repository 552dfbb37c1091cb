#pragma once
// The edgings of the edging window: the Edging rows with their symbol names and save rules.

#include "data/record_model.h"

#include <QHash>

class EdgingModel : public RecordModel {
    Q_OBJECT
public:
    enum Column {
        ID,
        Code,
        FullName,
        Description,
        Thickness,
        TH,
        Extra,
        LEN,
        Cost,
        Color,
        SymbolID,
        // derived
        Thickness_,
        Extra_,
        Symbol,
        ColumnCount
    };
    static constexpr int kMaxCodeLength = 10;

    explicit EdgingModel(DataModule& data, QObject* parent = nullptr);

    // Makes the row of exactly that code current.
    bool LocateEdging(const QString& code);

    // Title tags 1 Code, 2 FullName, 3 Description, 4 Thickness, 5 Cost.
    static std::span<const TitleSort> titleSorts();
    // The order the edging window opens with.
    static constexpr char kInitialOrder[] = "Code:D";

protected:
    bool loadLookups() override;
    bool checkValue(int column, const QVariant& stored, QString& error) const override;
    bool beforePost(Record& r, QString& error) override;
    void afterPost(const Record& r, bool inserted) override;
    bool beforeDelete(const Record& r, Confirm confirm) override;
    void afterDelete(const Record& r) override;
    QVariant derivedValue(const Record& r, int column) const override;

private:
    QHash<int, QString> m_symbols;
};
