// The drawer systems of the machining data module: list, read, write, slides, clone, delete, load all.
#include "rules/dxf_data.h"

#include "core/prompter.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

// Replaces the cached id and name list; when namedSets fails, the old list stays and false is
// returned.
bool TDxfData::listDrawerSystems() {
    const std::optional<QList<NamedSet>> sets = namedSets(SetTable::Drawers, true);
    if (!sets) return false;
    m_drawerSystemNames = *sets;
    return true;
}

// Searches the cached list for the current id, so an id that is not listed, such as one just
// deleted, gives an empty string.
QString TDxfData::drawerSystemName() const {
    for (const NamedSet& set : m_drawerSystemNames)
        if (set.id == m_drawerSystemId) return set.name;
    return {};
}

// Rows are ordered by slot id before drawerLayerNamesFromRows sees them; names changes only on
// success, and a system with no rows informs the user and gives NotFound.
ReadStatus TDxfData::readDrawerLayerNames(int id, LayerNames& names) {
    QSqlQuery query(m_db);
    if (!run(query, {QStringLiteral(
                         "SELECT [ID], [Name] FROM [DrawerLayerNames] WHERE [DrawerID] = ? ORDER BY [ID];"),
                     {id}}))
        return ReadStatus::Failed;
    QList<LayerRow> rows;
    while (query.next())
        rows.append({query.value(0).toInt(), query.value(1).toString()});
    if (rows.isEmpty()) {
        m_prompter.inform(QString::fromLatin1(DrawerLayersMissingMessage));
        return ReadStatus::NotFound;
    }
    names = drawerLayerNamesFromRows(rows);
    return ReadStatus::Read;
}

ReadStatus TDxfData::readDrawerSystem(int id) {
    // The id is recorded before any query runs, so it changes even when the read fails.
    m_drawerSystemId = id;
    QSqlQuery query(m_db);
    if (!run(query, {QStringLiteral("SELECT [Note], [MoreLess] FROM [Drawers] WHERE [ID] = ?;"), {id}}))
        return ReadStatus::Failed;
    QString note;
    int moreLess = 0;
    int rows = 0;
    while (query.next()) {
        ++rows;
        note = query.value(0).toString();
        moreLess = query.value(1).toInt();
    }
    // Zero rows and several rows both count as none, so the note and bits fall back to empty and
    // 0.
    if (rows != 1) {
        note.clear();
        moreLess = 0;
    }
    m_drawers.note = note;
    m_drawers.moreLess = moreLess;

    // The join needs both a DrawerRules and a Drawers row, only the first joined row is read, and
    // without one the layer names are never read.
    if (!run(query, {QStringLiteral("SELECT * FROM [DrawerRules] JOIN [Drawers] ON [DrawerRules].[ID] = "
                                    "[Drawers].[ID] WHERE [Drawers].[ID] = ?;"),
                     {id}}))
        return ReadStatus::Failed;
    if (!query.next()) {
        m_prompter.inform(QString::fromLatin1(RulesDataMissingMessage));
        return ReadStatus::NotFound;
    }
    m_drawers.readRow(rowValues(query));
    return readDrawerLayerNames(id, m_drawers.layerNames);
}

// Replaces every layer row with one row per slot from 0 to LayerSlotCount - 1, using the slot as
// its ID and including blank names; the first failed statement returns false.
bool TDxfData::writeDrawerLayerRows(int id) {
    if (!run({QStringLiteral("DELETE FROM [DrawerLayerNames] WHERE [DrawerID] = ?;"), {id}})) return false;
    for (int slot = 0; slot < LayerSlotCount; ++slot) {
        const SqlStatement insert{
            QStringLiteral("INSERT INTO [DrawerLayerNames] ([DrawerID], [ID], [Name]) VALUES (?, ?, ?);"),
            {id, slot, m_drawers.layerNames[std::size_t(slot)]}};
        if (!run(insert)) return false;
    }
    return true;
}

bool TDxfData::writeDrawerSystem(int id) {
    // The header, the rules update and the layer rows run in that order in one transaction; the
    // first step that fails ends it.
    return inTransaction([&] {
        int updated = 0;
        if (!run(drawerHeaderStatement(m_drawers, id)) ||
            !run(drawerRulesUpdateStatement(m_drawers, id), &updated))
            return false;
        // Without its DrawerRules row the values would go nowhere; say so instead of reporting them saved.
        if (updated != 1) return fail(QString::fromLatin1(RulesDataMissingMessage));
        return writeDrawerLayerRows(id);
    });
}

// At most SlideRowCount (12) rows are kept, in record order, and a nonzero Include is true; a
// failed query gives nullopt, while a system without slides gives an empty list.
std::optional<QList<SlideDetail>> TDxfData::readSlideDetails(int id) {
    QSqlQuery query(m_db);
    if (!run(query,
             {QStringLiteral("SELECT [Record], [Name], [Include], [Length], [Holes], [DrawerHoles] FROM "
                             "[SlidesDetail] WHERE [DetailID] = ? ORDER BY [Record];"),
              {id}}))
        return std::nullopt;
    QList<SlideDetail> slides;
    while (query.next() && slides.size() < SlideRowCount) {
        slides.append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toInt() != 0,
                       query.value(3).toDouble(), query.value(4).toString(), query.value(5).toString()});
    }
    return slides;
}

bool TDxfData::writeSlideDetails(int id, const QList<SlideDetail>& slides) {
    return inTransaction([&] { return writeSlideRows(id, slides); });
}

// After the delete, the stored rows are exactly the given list, each with its own record number;
// an empty list removes every slide.
bool TDxfData::writeSlideRows(int id, const QList<SlideDetail>& slides) {
    if (!run({QStringLiteral("DELETE FROM [SlidesDetail] WHERE [DetailID] = ?;"), {id}})) return false;
    for (const SlideDetail& slide : slides) {
        const SqlStatement insert{
            QStringLiteral("INSERT INTO [SlidesDetail] ([Record], [Name], [Include], [Length], [Holes], "
                           "[DrawerHoles], [DetailID]) VALUES (?, ?, ?, ?, ?, ?, ?);"),
            {slide.record, slide.name, slide.include ? 1 : 0, slide.length, slide.holes, slide.drawerHoles,
             id}};
        if (!run(insert)) return false;
    }
    return true;
}

// Clones the current system. newIdentifierForName gives nullopt on failure and a negative id for a
// name in use, and the second clone statement must copy exactly one row before the rest run.
bool TDxfData::cloneDrawerSystem(const QString& newName) {
    const std::optional<int> newId = newIdentifierForName(SetTable::Drawers, newName);
    if (!newId) return false;
    if (*newId < 0) return fail(QStringLiteral("The drawer system name '%1' is taken.").arg(newName));
    const int sourceId = m_drawerSystemId;
    const bool cloned = inTransaction([&] {
        const QList<SqlStatement> statements = drawerSystemCloneStatements(newName, *newId, sourceId);
        int copied = 0;
        if (!run(statements[0]) || !run(statements[1], &copied)) return false;
        // A source without stored values would leave a system that cannot be read.
        if (copied != 1) return fail(QString::fromLatin1(RulesDataMissingMessage));
        for (qsizetype i = 2; i < statements.size(); ++i)
            if (!run(statements[i])) return false;
        return true;
    });
    // Only after the transaction succeeds does the clone become current; its read counts unless it
    // returns Failed, so NotFound for a system without layer rows still passes.
    if (!cloned) return false;
    m_drawerCloneSourceId = sourceId;
    if (!listDrawerSystems()) return false;
    return readDrawerSystem(*newId) != ReadStatus::Failed && loadAllDrawerSystems();
}

bool TDxfData::deleteDrawerSystem(int id) {
    const bool deleted = inTransaction([&] {
        for (const char* statement :
             {"DELETE FROM [DrawerRules] WHERE [ID] = ?;", "DELETE FROM [Drawers] WHERE [ID] = ?;",
              "DELETE FROM [DrawerLayerNames] WHERE [DrawerID] = ?;",
              "DELETE FROM [SlidesDetail] WHERE [DetailID] = ?;"})
            if (!run({QString::fromLatin1(statement), {id}})) return false;
        return true;
    });
    if (!deleted) return false;
    // The cached names lose the id without a new query, and m_drawerSystemId is left as it was.
    m_drawerSystemNames.removeIf([id](const NamedSet& set) { return set.id == id; });
    return loadAllDrawerSystems();
}

// Holds only systems with both a DrawerRules and a Drawers row; after a failed query the old list
// stays.
bool TDxfData::loadAllDrawerSystems() {
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral(
            "SELECT * FROM [DrawerRules] JOIN [Drawers] ON [DrawerRules].[ID] = [Drawers].[ID];")))
        return failQuery(query);
    QList<LoadedDrawerSystem> systems;
    while (query.next()) {
        LoadedDrawerSystem system;
        // ID exists in both joined tables, but the join makes the two equal, so either one gives
        // the system id.
        system.id = query.value(QStringLiteral("ID")).toInt();
        system.name = query.value(QStringLiteral("Name")).toString();
        system.drawers.readRow(rowValues(query));
        system.drawers.note = query.value(QStringLiteral("Note")).toString();
        system.drawers.moreLess = query.value(QStringLiteral("MoreLess")).toInt();
        systems.append(std::move(system));
    }
    m_allDrawerSystems = std::move(systems);
    return true;
}

// The pointer refers into m_allDrawerSystems and holds only until the next load replaces that
// list; no match gives nullptr.
const LoadedDrawerSystem* TDxfData::drawerSystemNamed(const QString& name) const {
    for (const LoadedDrawerSystem& system : m_allDrawerSystems)
        if (system.name == name) return &system;
    return nullptr;
}

std::optional<SlideSelection> TDxfData::selectSlide(const QString& systemName, double depth) {
    // Picks the longest included slide that fits: with included lengths 300, 450 and 500 and a
    // depth of 480, 450 is chosen and 500 is too long.
    QSqlQuery query(m_db);
    const SqlStatement select{
        QStringLiteral("SELECT d.[DetailID], s.[Name] AS [Code], d.[Include], d.[Name], "
                       "d.[Length], d.[Holes], d.[DrawerHoles]\n"
                       "FROM [SlidesDetail] AS d\n"
                       "JOIN [Drawers] AS s\n"
                       "ON s.[ID] = d.[DetailID]\n"
                       "WHERE s.[Name] = ?\n"
                       "AND d.[Include] = 1\n"
                       "AND d.[Length] <= ?\n"
                       "ORDER BY d.[Length] DESC\n"
                       "LIMIT 1;"),
        {systemName, depth}};
    if (!run(query, select)) return std::nullopt;
    SlideSelection selection;
    // Only columns 0, 5 and 6 are read; when nothing fits, found is left as constructed, while
    // nullopt means the query failed.
    if (query.next()) {
        selection.found = true;
        selection.detailId = query.value(0).toInt();
        selection.holes = query.value(5).toString();
        selection.drawerHoles = query.value(6).toString();
    }
    return selection;
}
