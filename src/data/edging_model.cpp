// The Edging rows and their save and delete rules.
#include "data/edging_model.h"

#include "core/units.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

using E = EdgingModel;
namespace f = fields;

// The stored columns in enum order from ID to SymbolID; Color is limited to 0 to 0xFFFFFF, the 24
// bits of a colour.
constexpr FieldSpec kFields[] = {
    f::Key(E::ID, "ID").titled("ID", 0, "The edging's key"),
    f::Text(E::Code, "Code", E::kMaxCodeLength)
        .titled("Code", 8, "The code parts name on their edges; it cannot contain '-'"),
    f::Text(E::FullName, "FullName", 50).titled("Full Name", 20, "The edging's name"),
    f::Text(E::Description, "Description", 50).titled("Description", 20, "What the edging is"),
    f::Length(E::Thickness, "Thickness").titled("Thickness", 8, "The thickness taken off a banded edge"),
    f::Real(E::TH, "TH").titled("TH", 0, "The thickness as a number, in millimetres"),
    f::Length(E::Extra, "Extra").titled("Extra", 7, "The length added to every strip"),
    f::Real(E::LEN, "LEN").titled("LEN", 0, "The extra length as a number, in millimetres"),
    f::Cost(E::Cost, "Cost")
        .titled("Cost", 8, "The price per metre, or per foot where areas are in square feet"),
    f::Int(E::Color, "Color", 0, 0xFFFFFF).titled("Color", 6, "The colour banded edges are drawn in"),
    f::Int(E::SymbolID, "SymbolID", 0).titled("Symbol ID", 0, "The symbol drawn for the edging"),
};
// Guarantees one spec per stored column in enum order, so column numbers index a Record directly.
static_assert(FieldsInColumnOrder(kFields) && std::size(kFields) == E::Thickness_);

// The derived columns follow the stored ones in the enum's order: Thickness_, Extra_, Symbol.
constexpr DerivedField kDerived[] = {
    {"Thickness_", {"Thickness (shown)", 0, "The thickness in the display unit"}},
    {"Extra_", {"Extra (shown)", 0, "The extra length in the display unit"}},
    {"Symbol", {"Symbol", 10, "The symbol drawn for the edging"}},
};
static_assert(std::size(kDerived) == E::ColumnCount - E::Thickness_ && EveryColumnTitled(kFields, kDerived));

// Each tag lists its sort fields with tie-breakers after ';'; tag 4 sorts on TH, the number, not
// on the Thickness text, so thicknesses order by value.
constexpr TitleSort kTitleSorts[] = {
    {1, "Code"}, {2, "FullName"}, {3, "Description;FullName"}, {4, "TH"}, {5, "Cost;Description;FullName"},
};

constexpr char kCodeWithDash[] = "An edging code cannot contain '-'.";
constexpr char kNoSuchSymbol[] = "There is no symbol \"%1\".";

} // namespace

// The window's opening order is applied once the model exists.
EdgingModel::EdgingModel(DataModule& data, QObject* parent)
    : RecordModel(data, {"Edging", kFields, kDerived, Dataset::Edgings}, parent) {
    sortBy(QString::fromLatin1(kInitialOrder));
}

std::span<const TitleSort> EdgingModel::titleSorts() {
    return kTitleSorts;
}

// The tags returned here must match those of kTitleSorts.
int EdgingModel::titleTag(int column) {
    switch (column) {
    case Code:
        return 1;
    case FullName:
        return 2;
    case Description:
        return 3;
    case Thickness:
        return 4;
    case Cost:
        return 5;
    default:
        return 0;
    }
}

bool EdgingModel::LocateEdging(const QString& code) {
    // The comparison is exact, letter case included, unlike EdgingList::find.
    return locate([&](const Record& r) { return text(r, Code) == code; });
}

QStringList EdgingModel::symbolNames() const {
    // QMap keeps its keys ordered, so the names come in SymbolID order.
    return m_symbols.values();
}

Qt::ItemFlags EdgingModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags f = RecordModel::flags(index);
    // Symbol is a derived column, yet it is made editable; setData turns the edit into SymbolID.
    return index.isValid() && index.column() == Symbol ? f | Qt::ItemIsEditable : f;
}

bool EdgingModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != Symbol || role != Qt::EditRole)
        return RecordModel::setData(index, value, role);
    const QString name = value.toString().trimmed();
    int id = 0;
    // An empty name means no symbol (id 0); otherwise id stays -1 until a name matches, the first
    // match in SymbolID order winning when names differ only in case.
    if (!name.isEmpty()) {
        id = -1;
        for (auto it = m_symbols.begin(); it != m_symbols.end() && id < 0; ++it)
            if (it.value().compare(name, Qt::CaseInsensitive) == 0) id = it.key();
    }
    if (id < 0) {
        refuseEdit(index.row(), Symbol, QString::fromLatin1(kNoSuchSymbol).arg(name));
        return false;
    }
    // Writing SymbolID to the edited row makes that row current first.
    return setCurrentRow(index.row()) && setValue(SymbolID, id);
}

bool EdgingModel::loadLookups() {
    QSqlQuery query(data().db());
    if (!query.exec(QStringLiteral("SELECT [SymbolID], [Symbol] FROM [Symbols]"))) {
        failDatabase(query.lastError().text());
        return false;
    }
    // Cleared only after the query succeeded, so a failed query keeps the names read before.
    m_symbols.clear();
    while (query.next())
        m_symbols.insert(ReadInteger(query.value(0)), query.value(1).toString());
    return true;
}

bool EdgingModel::checkValue(int column, const QVariant& stored, QString& error) const {
    // A dash would split the code when a part's edging text is read back, since '-' separates the
    // edges.
    if (column == Code && stored.toString().contains(u'-')) {
        error = QString::fromLatin1(kCodeWithDash);
        return false;
    }
    return true;
}

bool EdgingModel::beforePost(Record& r, QString& error) {
    // The code is checked again on the record as it is posted.
    if (!checkValue(Code, r[Code], error)) return false;
    // Parts name their edging by code; an empty code stands for no edging.
    if (text(r, Code).trimmed().isEmpty()) {
        error = QStringLiteral("An edging needs a code.");
        return false;
    }
    // Empty texts are stored as empty texts and empty numbers as 0, never as nulls.
    for (const int c : {Code, FullName, Description, Thickness, Extra})
        r[std::size_t(c)] = StoredText(r[std::size_t(c)]);
    // Cost goes through integer() like Color and SymbolID, so it is stored as a whole number.
    for (const int c : {Cost, Color, SymbolID})
        r[std::size_t(c)] = integer(r, c);
    // TH and LEN are worked out from the texts at every post, so the number columns follow the
    // texts shown.
    r[TH] = ReadStorageLength(text(r, Thickness));
    r[LEN] = ReadStorageLength(text(r, Extra));
    return true;
}

void EdgingModel::afterPost(const Record&, bool) {
    // Set after inserts and edits alike.
    data().materialsChanged = true;
}

bool EdgingModel::beforeDelete(const Record&, Confirm confirm) {
    return data().confirmDelete(QStringLiteral("Do you wish to delete the selected Edging?"), confirm);
}

void EdgingModel::afterDelete(const Record&) {
    data().materialsChanged = true;
}

QVariant EdgingModel::derivedValue(const Record& r, int column) const {
    switch (column) {
    case Thickness_:
        return FormatLength(data().lengthUnit(), real(r, TH));
    case Extra_:
        return FormatLength(data().lengthUnit(), real(r, LEN));
    case Symbol:
        // An unknown SymbolID, or 0 when no symbol has that ID, shows an empty name.
        return m_symbols.value(integer(r, SymbolID));
    default:
        return {};
    }
}
