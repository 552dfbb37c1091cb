#pragma once
// The edgings of the edging window: the Edging rows with their symbol names and save rules.

#include "data/record_model.h"

#include <QMap>
#include <QStringList>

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

    // The names of the symbols an edging can be drawn with, by SymbolID.
    QStringList symbolNames() const;
    // The Symbol column takes a symbol's name (letter case aside; empty for none) and sets SymbolID; a
    // name that is no symbol is refused.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Title tags 1 Code, 2 FullName, 3 Description, 4 Thickness, 5 Cost.
    static std::span<const TitleSort> titleSorts();
    // The tag of a column's title; 0 for a column whose title does not sort.
    static int titleTag(int column);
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
    QMap<int, QString> m_symbols;
};
