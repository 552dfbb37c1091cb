// The machining data module: start-up, set names and identifiers, rule sets, switches, layer names.
#include "rules/dxf_data.h"

#include "core/prompter.h"
#include "data/sql_savepoint.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

// The name is spliced into namedSets' query text because SQL identifiers cannot be bound. An enum
// value not listed gives an empty name and so a failing query.
QString tableName(SetTable table) {
    switch (table) {
    case SetTable::Rules:
        return QStringLiteral("[Rules]");
    case SetTable::Drawers:
        return QStringLiteral("[Drawers]");
    case SetTable::FlagNames:
        return QStringLiteral("[FlagNames]");
    }
    return {};
}

// Names are compared in lower case in C++: SQL's lower() folds ASCII letters only.
bool sameName(const QString& a, const QString& b) {
    return a.toLower() == b.toLower();
}

} // namespace

// Each value is taken in its string form, so a NULL column gives an empty string.
QHash<QString, QString> TDxfData::rowValues(const QSqlQuery& query) {
    QHash<QString, QString> row;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        if (!row.contains(record.fieldName(i))) row.insert(record.fieldName(i), query.value(i).toString());
    return row;
}

// When body fails, the function returns before commit, so the error body stored through fail stays
// in m_error. A failing commit overwrites it with the savepoint's error.
bool TDxfData::inTransaction(const std::function<bool()>& body) {
    SqlSavepoint transaction(m_db);
    if (!transaction.isActive()) return fail(transaction.errorString());
    if (!body()) return false;
    return transaction.commit() || fail(transaction.errorString());
}

TDxfData::TDxfData(const QSqlDatabase& db, Prompter& prompter) : m_db(db), m_prompter(prompter) {}

// listRuleSets must come first because it sets m_ruleSetId, which readRuleSet reads. A NotFound
// from either read does not stop start-up, since the user has already been told. The drawer system
// is read only when at least one exists.
bool TDxfData::start() {
    if (!listRuleSets() || !listDrawerSystems() || !listRotationSets()) return false;
    if (readRuleSet() == ReadStatus::Failed) return false;
    if (!readSwitches() || !readLabelChoices() || !readFlags() || !readLayerNames()) return false;
    if (!m_drawerSystemNames.isEmpty() &&
        readDrawerSystem(m_drawerSystemNames.first().id) == ReadStatus::Failed)
        return false;
    return loadAllDrawerSystems();
}

// Always false, so callers can write "return fail(...)" or "ok || fail(...)".
bool TDxfData::fail(const QString& error) {
    m_error = error;
    return false;
}

bool TDxfData::failQuery(const QSqlQuery& query) {
    return fail(query.lastError().text());
}

// Values are bound positionally, in list order, to the "?" placeholders. Both a prepare and an
// exec failure keep the query's last error.
bool TDxfData::run(QSqlQuery& query, const SqlStatement& statement) {
    if (!query.prepare(statement.text)) return failQuery(query);
    for (const QVariant& value : statement.values)
        query.addBindValue(value);
    if (!query.exec()) return failQuery(query);
    return true;
}

// rowsAffected is written only when the statement ran, and a null pointer skips it.
bool TDxfData::run(const SqlStatement& statement, int* rowsAffected) {
    QSqlQuery query(m_db);
    if (!run(query, statement)) return false;
    if (rowsAffected) *rowsAffected = query.numRowsAffected();
    return true;
}

// Ordering by name serves the display lists, and ordering by identifier serves the identifier
// search. Each row gives the name from column 1 and the identifier from column 0.
std::optional<QList<NamedSet>> TDxfData::namedSets(SetTable table, bool byName) {
    QSqlQuery query(m_db);
    const QString order = byName ? QStringLiteral("[Name]") : QStringLiteral("[ID]");
    if (!query.exec(QStringLiteral("SELECT [ID], [Name] FROM %1 ORDER BY %2").arg(tableName(table), order))) {
        failQuery(query);
        return std::nullopt;
    }
    QList<NamedSet> sets;
    while (query.next())
        sets.append({query.value(1).toString(), query.value(0).toInt()});
    return sets;
}

// For example, identifiers 1, 3 and 7 with no matching name give 8, and an empty table gives 1. A
// matching name returns -1 at once, whatever identifiers follow.
std::optional<int> TDxfData::newIdentifierForName(SetTable table, const QString& name) {
    const std::optional<QList<NamedSet>> sets = namedSets(table, false);
    if (!sets) return std::nullopt;
    int largest = 0;
    for (const NamedSet& set : *sets) {
        if (sameName(set.name, name)) return -1;
        largest = std::max(largest, set.id);
    }
    return largest + 1;
}

// False both for a taken name and for a database error, and only the latter leaves an error in
// m_error.
bool TDxfData::nameIsFree(SetTable table, const QString& name) {
    const std::optional<int> id = newIdentifierForName(table, name);
    return id && *id >= 0;
}

// ---- rule sets ----

bool TDxfData::listRuleSets() {
    // Sorted by name, so the set made current is the alphabetically first one. The default set is
    // found by an exact, case-sensitive match, and its identifier stays -1 when there is none.
    const std::optional<QList<NamedSet>> sets = namedSets(SetTable::Rules, true);
    if (!sets) return false;
    m_ruleSetNames = *sets;
    m_defaultRuleSetId = -1;
    for (const NamedSet& set : m_ruleSetNames)
        if (set.name == QLatin1String(DefaultSetName)) m_defaultRuleSetId = set.id;
    m_ruleSetId = m_ruleSetNames.isEmpty() ? -1 : m_ruleSetNames.first().id;
    m_ruleSetName = m_ruleSetNames.isEmpty() ? QString() : m_ruleSetNames.first().name;
    if (!m_ruleSetNames.isEmpty()) {
        // The lambda lets a query failure (nullopt) be told apart from a missing row (an empty
        // note). With no sets, the previous note is kept.
        const std::optional<QString> note = [&]() -> std::optional<QString> {
            QSqlQuery query(m_db);
            if (!run(query, {QStringLiteral("SELECT [Note] FROM [Rules] WHERE [ID] = ?;"), {m_ruleSetId}}))
                return std::nullopt;
            return query.next() ? query.value(0).toString() : QString();
        }();
        if (!note) return false;
        m_ruleSetNote = *note;
    }
    return true;
}

// One QSqlQuery serves both statements. The note is updated even when the DxfGroup row then turns
// out to be missing.
ReadStatus TDxfData::readRuleSet() {
    QSqlQuery query(m_db);
    if (!run(query, {QStringLiteral("SELECT [Note] FROM [Rules] WHERE [ID] = ?;"), {m_ruleSetId}}))
        return ReadStatus::Failed;
    QStringList notes;
    while (query.next())
        notes.append(query.value(0).toString());
    // Zero rows, or more than one, give an empty note.
    m_ruleSetNote = notes.size() == 1 ? notes.first() : QString();

    // SELECT * is used because readRow picks its columns by name through rowValues.
    if (!run(query, {QStringLiteral("SELECT * FROM [DxfGroup] WHERE [ID] = ?;"), {m_ruleSetId}}))
        return ReadStatus::Failed;
    if (!query.next()) {
        m_prompter.inform(QString::fromLatin1(RulesDataMissingMessage));
        return ReadStatus::NotFound;
    }
    m_ruleSet.readRow(rowValues(query));
    return ReadStatus::Read;
}

// An identifier missing from the cached list leaves the name empty, but the set is still read.
ReadStatus TDxfData::selectRuleSet(int id) {
    m_ruleSetId = id;
    m_ruleSetName.clear();
    for (const NamedSet& set : m_ruleSetNames)
        if (set.id == id) m_ruleSetName = set.name;
    return readRuleSet();
}

// The note goes first. Only the DxfGroup update's row count is checked, and it must be exactly 1.
bool TDxfData::writeRuleSet(int id) {
    return inTransaction([&] {
        int updated = 0;
        if (!run(ruleSetNoteStatement(m_ruleSetNote, id)) ||
            !run(ruleSetUpdateStatement(m_ruleSet, id), &updated))
            return false;
        // Without its DxfGroup row the values would go nowhere; say so instead of reporting them saved.
        return updated == 1 || fail(QString::fromLatin1(RulesDataMissingMessage));
    });
}

// The identifier is chosen before the transaction opens. sourceId is captured because
// selectRuleSet later replaces m_ruleSetId. m_cloneSourceId is recorded only after the commit,
// then the name list is re-read and the copy is made current.
bool TDxfData::cloneRuleSet(const QString& newName) {
    const std::optional<int> newId = newIdentifierForName(SetTable::Rules, newName);
    if (!newId) return false;
    if (*newId < 0) return fail(QStringLiteral("The rule set name '%1' is taken.").arg(newName));
    const int sourceId = m_ruleSetId;
    const bool cloned = inTransaction([&] {
        const QList<SqlStatement> statements = ruleSetCloneStatements(newName, *newId, sourceId);
        int copied = 0;
        if (!run(statements[0]) || !run(statements[1], &copied)) return false;
        // A source without stored values would leave a set that cannot be read.
        return copied == 1 || fail(QString::fromLatin1(RulesDataMissingMessage));
    });
    if (!cloned) return false;
    m_cloneSourceId = sourceId;
    const std::optional<QList<NamedSet>> sets = namedSets(SetTable::Rules, true);
    if (!sets) return false;
    m_ruleSetNames = *sets;
    return selectRuleSet(*newId) != ReadStatus::Failed;
}

// The DxfGroup row is deleted before the Rules row, both in one transaction, and the cached list
// changes only after the commit. m_ruleSetId and the default identifier are left as they are.
bool TDxfData::deleteRuleSet(int id) {
    const bool deleted = inTransaction([&] {
        return run({QStringLiteral("DELETE FROM [DxfGroup] WHERE [ID] = ?;"), {id}}) &&
               run({QStringLiteral("DELETE FROM [Rules] WHERE [ID] = ?;"), {id}});
    });
    if (!deleted) return false;
    m_ruleSetNames.removeIf([id](const NamedSet& set) { return set.id == id; });
    return true;
}

// The first case-insensitive match wins; for example "Oak" picks the set "oak". Without a match
// the default identifier is used, and it is -1 when no "default" set exists.
ReadStatus TDxfData::resolveRuleSet(const QString& partRuleName) {
    int id = m_defaultRuleSetId;
    for (const NamedSet& set : m_ruleSetNames) {
        if (sameName(set.name, partRuleName)) {
            id = set.id;
            break;
        }
    }
    const ReadStatus status = selectRuleSet(id);
    // The name is forced to "default" whenever the default set was chosen, also when the part
    // named it as "DEFAULT".
    if (id == m_defaultRuleSetId) m_ruleSetName = QString::fromLatin1(DefaultSetName);
    return status;
}

// ---- switches and layer names ----

bool TDxfData::readSwitches() {
    // Only the first Global row is read. With no row, an empty string is handed to read, and the
    // writer flags are derived afterwards either way.
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT [Rules] FROM [Global];"))) return failQuery(query);
    m_switches.read(query.next() ? query.value(0).toString() : QString());
    m_writerFlags = dxfWriterFlags(m_switches);
    return true;
}

// This function runs outside any transaction of its own, so writeSwitches and writeCncGlobals wrap
// it in one.
bool TDxfData::writeSwitchesRow() {
    int updated = 0;
    if (!run(cncSwitchesUpdateStatement(m_switches), &updated)) return false;
    // A database without its Global row gets one, so that the switches are not lost.
    if (updated == 0 &&
        !run({QStringLiteral("INSERT INTO [Global] ([ID], [Rules]) VALUES (1, ?);"), {m_switches.packed()}}))
        return false;
    m_writerFlags = dxfWriterFlags(m_switches);
    return true;
}

bool TDxfData::writeSwitches() {
    return inTransaction([this] { return writeSwitchesRow(); });
}

// The change is in memory only; nothing is stored until writeSwitches or writeCncGlobals runs.
void TDxfData::applySwitchMask(DxfSwitchMask mask) {
    applyDxfSwitchMask(m_switches, mask);
    m_writerFlags = dxfWriterFlags(m_switches);
}

// Rows are read in whatever order the database returns them, and applyGlobalLayerRows places them
// into m_layerNames.
bool TDxfData::readLayerNames() {
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT [ID], [Name] FROM [LayerNames];"))) return failQuery(query);
    QList<LayerRow> rows;
    while (query.next())
        rows.append({query.value(0).toInt(), query.value(1).toString()});
    applyGlobalLayerRows(m_layerNames, rows);
    return true;
}

// Each slot from 0 to LayerSlotCount - 1 is updated by identifier and inserted when absent. A
// partly filled table therefore ends with every slot present.
bool TDxfData::writeLayerRows() {
    for (int slot = 0; slot < LayerSlotCount; ++slot) {
        const QString& name = m_layerNames[std::size_t(slot)];
        int updated = 0;
        if (!run({QStringLiteral("UPDATE [LayerNames] SET [Name] = ? WHERE [ID] = ?;"), {name, slot}},
                 &updated))
            return false;
        if (updated == 0 &&
            !run({QStringLiteral("INSERT INTO [LayerNames] ([ID], [Name]) VALUES (?, ?);"), {slot, name}}))
            return false;
    }
    return true;
}

bool TDxfData::writeLayerNames() {
    return inTransaction([this] { return writeLayerRows(); });
}

// The && chain stops at the first failure, so the later tables are not written and nothing is
// committed.
bool TDxfData::writeCncGlobals() {
    return inTransaction(
        [this] { return writeSwitchesRow() && writeLayerRows() && writeLabelRows() && writeFlagRows(); });
}
