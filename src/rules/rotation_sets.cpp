// Rotation sets, label choices and part-type flags of the machining data module.
#include "rules/dxf_data.h"

#include "data/part_types.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The entry of a stored part type in the per-type tables; none for a code that is no part type.
std::optional<std::size_t> partTypeSlot(long long stored) {
    // Maps the stored number back to a PartType; a number that is no part type gives no slot, so
    // callers skip that row.
    const std::optional<PartType> type = CodeFromStored<PartType>(stored);
    if (!type) return std::nullopt;
    // The slot is the stored code of the type found, so each part type has one fixed entry in
    // m_rotationValues, m_labelChoices and m_flags.
    return std::size_t(StoredCode(*type));
}

} // namespace

// Replaces the cached list of rotation sets from FlagNames; on a failed read the old list stays
// and false is returned.
bool TDxfData::listRotationSets() {
    const std::optional<QList<NamedSet>> sets = namedSets(SetTable::FlagNames, false);
    if (!sets) return false;
    m_rotationSetNames = *sets;
    return true;
}

// Gives nullopt only when the query fails; no matching row, or more than one, gives an empty note
// rather than an error.
std::optional<QString> TDxfData::readRotationNote(int id) {
    QSqlQuery query(m_db);
    if (!run(query, {QStringLiteral("SELECT [Note] FROM [FlagNames] WHERE [ID] = ?;"), {id}}))
        return std::nullopt;
    QStringList notes;
    while (query.next())
        notes.append(query.value(0).toString());
    return notes.size() == 1 ? notes.first() : QString();
}

bool TDxfData::readRotationValues(int id) {
    // Every part type is zeroed first, so types with no UserFlags row, or a query that fails, read
    // as 0.
    m_rotationValues.fill(0);
    // A negative id leaves all values 0 and counts as success without any query.
    if (id < 0) return true;
    QSqlQuery query(m_db);
    if (!run(query,
             {QStringLiteral("SELECT [PartType], [Value] FROM [UserFlags] WHERE [UserFlag] = ? ORDER BY "
                             "[PartType];"),
              {id}}))
        return false;
    // Rows whose PartType is no part type are skipped; a later row for the same type overwrites
    // the earlier one.
    while (query.next())
        if (const auto slot = partTypeSlot(query.value(0).toLongLong()))
            m_rotationValues[*slot] = query.value(1).toInt();
    return true;
}

bool TDxfData::selectRotationSet(int id) {
    // The id is recorded before reading, so it changes even when the note or the values fail to
    // load.
    m_rotationSetId = id;
    const std::optional<QString> note = readRotationNote(id);
    // On a failed note read the old note stays and the values are not read.
    if (!note) return false;
    m_rotationNote = *note;
    return readRotationValues(id);
}

bool TDxfData::writeRotationSet(int id) {
    // The note and all value rows are written in one inTransaction call; on failure the lookup
    // cache is left as it is.
    if (!inTransaction([&] { return writeRotationRows(id); })) return false;
    // A later lookup of this set reads what is stored now.
    m_rotationLookupName.clear();
    return true;
}

// Writes the note first, then one row for each part type from 0 to PartTypeCount - 1, zeros
// included, so after success every part type has a stored value for this set.
bool TDxfData::writeRotationRows(int id) {
    if (!run({QStringLiteral("UPDATE [FlagNames] SET [Note] = ? WHERE [ID] = ?;"), {m_rotationNote, id}}))
        return false;
    for (int partType = 0; partType < PartTypeCount; ++partType) {
        const int value = m_rotationValues[std::size_t(partType)];
        int updated = 0;
        if (!run({QStringLiteral(
                      "UPDATE [UserFlags] SET [Value] = ? WHERE [UserFlag] = ? AND [PartType] = ?;"),
                  {value, id, partType}},
                 &updated))
            return false;
        // No row updated means the set has no row for this type yet; e.g. a set with id 5 made by
        // createRotationSet gets (5, partType, value) inserted here on its first write.
        if (updated == 0 &&
            !run({QStringLiteral(
                      "INSERT INTO [UserFlags] ([UserFlag], [PartType], [Value]) VALUES (?, ?, ?);"),
                  {id, partType, value}}))
            return false;
    }
    return true;
}

// Adds only the FlagNames row; the new set has no UserFlags rows, so its values read as 0 until
// written or copied.
bool TDxfData::createRotationSet(const QString& name, int id) {
    if (!run({QStringLiteral("INSERT INTO [FlagNames] ([Name], [ID]) VALUES (?, ?);"), {name, id}}))
        return false;
    // The list is read again so rotationForPart can find the new name; a failed read returns false
    // although the row is already stored.
    return listRotationSets();
}

// Adds a copy of each UserFlags row of sourceId under newId; rows already present for newId are
// neither removed nor updated.
bool TDxfData::copyRotationValues(int newId, int sourceId) {
    return run(
        {QStringLiteral("INSERT INTO [UserFlags] ([UserFlag], [PartType], [Value]) SELECT ?, [PartType], "
                        "[Value] FROM [UserFlags] WHERE [UserFlag] = ? ORDER BY [PartType];"),
         {newId, sourceId}});
}

bool TDxfData::deleteRotationSet(int id) {
    const bool deleted = inTransaction([&] {
        // The FlagNames row and every value row of the set are deleted in one inTransaction call.
        return run({QStringLiteral("DELETE FROM [FlagNames] WHERE [ID] = ?;"), {id}}) &&
               run({QStringLiteral("DELETE FROM [UserFlags] WHERE [UserFlag] = ?;"), {id}});
    });
    if (!deleted) return false;
    // The cached list is trimmed in memory rather than read again.
    m_rotationSetNames.removeIf([id](const NamedSet& set) { return set.id == id; });
    // Clearing the cached name makes the next rotationForPart call search again, so the deleted
    // name then reads as missing.
    m_rotationLookupName.clear();
    return true;
}

// Caches one set by name: calls with the same name reuse m_rotationValues, and a new name triggers
// a search of m_rotationSetNames and a load.
int TDxfData::rotationForPart(int partType, const QString& setName) {
    // An empty name gives 0 and leaves the cache untouched.
    if (setName.isEmpty()) return 0;
    if (setName != m_rotationLookupName) {
        m_rotationLookupName = setName;
        m_rotationLookupMissing = true;
        for (const NamedSet& set : m_rotationSetNames) {
            if (set.name != setName) continue;
            // The first set with that name is loaded; selectRotationSet also changes
            // m_rotationSetId and m_rotationNote.
            m_rotationLookupMissing = !selectRotationSet(set.id);
            break;
        }
        // A name not in the list, or a failed load, is remembered as missing with all values 0, so
        // repeated calls with it make no further queries.
        if (m_rotationLookupMissing) m_rotationValues.fill(0);
    }
    const std::optional<std::size_t> slot = partTypeSlot(partType);
    // E.g. rotationForPart(2, "A") loads A, then rotationForPart(4, "A") reads entry 4 with no
    // query; a number that is no part type gives 0.
    if (m_rotationLookupMissing || !slot) return 0;
    return m_rotationValues[*slot];
}

// Fills m_labelChoices by part type from Labels; part types without a row keep their earlier
// values, unlike readRotationValues, which zeroes first.
bool TDxfData::readLabelChoices() {
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT [ID], [Label], [X], [Y], [Code] FROM [Labels];")))
        return failQuery(query);
    while (query.next()) {
        const std::optional<std::size_t> slot = partTypeSlot(query.value(0).toLongLong());
        if (!slot) continue;
        LabelChoice& choice = m_labelChoices[*slot];
        choice.position = query.value(1).toInt();
        // X and Y are stored as text and converted through labelOffsetFromStored.
        choice.x = labelOffsetFromStored(query.value(2).toString());
        choice.y = labelOffsetFromStored(query.value(3).toString());
        choice.code = query.value(4).toString();
    }
    return true;
}

bool TDxfData::writeLabelRows() {
    for (int id = 0; id < PartTypeCount; ++id) {
        const LabelChoice& choice = m_labelChoices[std::size_t(id)];
        // One value list serves both statements: the INSERT names its columns in the UPDATE's
        // parameter order, with ID last.
        const QVariantList values{choice.position, labelOffsetText(choice.x), labelOffsetText(choice.y),
                                  choice.code, id};
        int updated = 0;
        if (!run({QStringLiteral(
                      "UPDATE [Labels] SET [Label] = ?, [X] = ?, [Y] = ?, [Code] = ? WHERE [ID] = ?;"),
                  values},
                 &updated))
            return false;
        // No row updated means this part type has no Labels row yet, so one is inserted with the
        // same values.
        if (updated == 0 &&
            !run({QStringLiteral(
                      "INSERT INTO [Labels] ([Label], [X], [Y], [Code], [ID]) VALUES (?, ?, ?, ?, ?);"),
                  values}))
            return false;
    }
    return true;
}

bool TDxfData::writeLabelChoices() {
    // The label choices of all part types are written in one inTransaction call.
    return inTransaction([this] { return writeLabelRows(); });
}

bool TDxfData::readFlags() {
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT [ID], [Flag] FROM [Flags];"))) return failQuery(query);
    while (query.next())
        if (const auto slot = partTypeSlot(query.value(0).toLongLong()))
            m_flags[*slot] = query.value(1).toInt() != 0;
    return true;
}

bool TDxfData::writeFlagRows() {
    for (int id = 0; id < PartTypeCount; ++id) {
        // Flags are stored as 1 or 0, and [Flag, ID] is the parameter order of both statements
        // below.
        const QVariantList values{m_flags[std::size_t(id)] ? 1 : 0, id};
        int updated = 0;
        if (!run({QStringLiteral("UPDATE [Flags] SET [Flag] = ? WHERE [ID] = ?;"), values}, &updated))
            return false;
        if (updated == 0 &&
            !run({QStringLiteral("INSERT INTO [Flags] ([Flag], [ID]) VALUES (?, ?);"), values}))
            return false;
    }
    return true;
}

bool TDxfData::writeFlags() {
    // The flags of all part types are written in one inTransaction call.
    return inTransaction([this] { return writeFlagRows(); });
}
