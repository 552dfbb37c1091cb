#pragma once
// The packed item string: one record of settings kept in a text column as comma-separated items.

#include "rules/item_tables.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <variant>
#include <vector>

// One item in memory: nothing for an unused position, a double for numbers, an int for integers, a bool for
// flags and the text of lists (in their comma form) and texts.
using ItemValue = std::variant<std::monostate, double, int, bool, QString>;
using ColumnValues = std::vector<ItemValue>;

// Splits stored text into its items. Text that is empty (or, when lenient, blank) has no items.
QStringList splitItems(QStringView text, Splitting splitting);

// A stored number or integer item; blanks around it make it no number.
bool readItemNumber(QStringView item, double& value);
bool readItemInteger(QStringView item, int& value);
// "0.####": at most four decimals, no exponent, no minus on a zero; what is not a finite number writes "0".
QString formatItemNumber(double value);

// Whether a value fits the item's kind.
bool valueFitsKind(const ItemValue& value, ItemKind kind);

ItemValue defaultValue(const ItemDesc& item);
ColumnValues columnDefaults(const ColumnDesc& column);
// The value of one item that is present in the stored text.
ItemValue valueFromItem(const ItemDesc& item, const Encoding& encoding, QStringView stored);
// The stored form of one item, made safe to split again where the value would otherwise split differently.
QString itemText(const ItemDesc& item, const Encoding& encoding, Splitting splitting, const ItemValue& value);

// Reads a column's stored text into values (one per position). Items are assigned by position; items beyond
// the column's positions are ignored; missing items take the defaults given (columnDefaults) unless the
// encoding keeps them.
void readColumnItems(const ColumnDesc& column, const Encoding& encoding, QStringView stored,
                     ColumnValues& values, const ColumnValues& defaults);
// Writes every position of the column, unused ones included.
QString writeColumnItems(const ColumnDesc& column, const Encoding& encoding, const ColumnValues& values);
