/*
 * Runs the SQL statement builders for rule sets, CNC switches and drawer systems against a scratch
 * in-memory SQLite database. SetUp creates the tables from the same column lists the builders use,
 * so a builder that names a column absent from those lists fails on execution. Each builder
 * returns a SqlStatement, whose text has ? placeholders and whose values list is bound in order;
 * exec checks their counts agree before running it. Rows are read back as column-name maps, so
 * tests can compare them with values parsed by the rule types' own readers.
 */
#include "rules/cnc_switches.h"
#include "rules/drawer_system.h"
#include "rules/rule_set.h"
#include "rules/rules_sql.h"
#include "rules_test_support.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// Uses the view's size, so the text need not be null-terminated.
QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// The statements run against a scratch SQLite database holding the rule tables.
class RulesSql : public ::testing::Test {
protected:
    void SetUp() override {
        // A named connection keeps this test's database apart from Qt's default connection.
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rules_sql_test"));
        m_db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(m_db.open());
        QStringList dxfGroup;
        for (const std::string_view name : DxfGroupTableColumns)
            dxfGroup.append(latin1(name) + (name == DxfGroupKeyColumn ? u" INTEGER"_qs : u" TEXT"_qs));
        // DrawerRules gets an integer ID ahead of the columns described for the table.
        QStringList drawerRules{u"ID INTEGER"_qs};
        for (const ColumnDesc& column : DrawerRulesTable.columns)
            drawerRules.append(latin1(column.name) + u" TEXT"_qs);
        const QString tables[] = {
            u"CREATE TABLE Rules (Name TEXT, ID INTEGER, Note TEXT)"_qs,
            u"CREATE TABLE DxfGroup (%1)"_qs.arg(dxfGroup.join(u", ")),
            u"CREATE TABLE Global (Rules TEXT)"_qs,
            u"INSERT INTO Global (Rules) VALUES ('')"_qs,
            u"CREATE TABLE Drawers (ID INTEGER, Name TEXT, Note TEXT, MoreLess INTEGER)"_qs,
            u"CREATE TABLE DrawerRules (%1)"_qs.arg(drawerRules.join(u", ")),
            u"CREATE TABLE DrawerLayerNames (DrawerID INTEGER, ID INTEGER, Name TEXT)"_qs,
            u"CREATE TABLE SlidesDetail (Record INTEGER, Name TEXT, Include BOOLEAN, Length REAL, Holes "
            u"TEXT, "
            "DrawerHoles TEXT, DetailID INTEGER)"_qs,
        };
        for (const QString& sql : tables)
            execText(sql);
    }

    void TearDown() override {
        // The member copy is reset before removeDatabase, because Qt warns while a connection is
        // still held.
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("rules_sql_test"));
    }

    void execText(const QString& sql) {
        QSqlQuery query(m_db);
        ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString() << "\n" << sql.toStdString();
    }

    void exec(const SqlStatement& statement) {
        // Every ? in the text counts, so this agrees only while no literal in a statement holds a
        // question mark.
        EXPECT_EQ(statement.text.count(u'?'), statement.values.size()) << statement.text.toStdString();
        QSqlQuery query(m_db);
        ASSERT_TRUE(query.prepare(statement.text)) << query.lastError().text().toStdString();
        for (const QVariant& value : statement.values)
            query.addBindValue(value);
        // The statement text is printed with the SQL error so a failing builder can be seen.
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString() << "\n"
                                  << statement.text.toStdString();
    }

    // Returns each row as a map from column name to its text.
    QList<QHash<QString, QString>> rows(const QString& sql) {
        QList<QHash<QString, QString>> result;
        QSqlQuery query(m_db);
        EXPECT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
        while (query.next()) {
            QHash<QString, QString> row;
            for (int i = 0; i < query.record().count(); ++i)
                row.insert(query.record().fieldName(i),
                           query.value(i).isNull() ? QString() : query.value(i).toString());
            result.append(row);
        }
        return result;
    }

    // Inserts the header row and a values row holding only the ID and the spare Rules text, then
    // lets the builder's update fill the packed columns.
    void insertRuleSet(int id, const QString& name, const QVariant& note, const RuleSet& rules,
                       const QString& spare) {
        exec({u"INSERT INTO Rules (Name, ID, Note) VALUES (?, ?, ?)"_qs, {name, id, note}});
        exec({u"INSERT INTO DxfGroup (ID, Rules) VALUES (?, ?)"_qs, {id, spare}});
        exec(ruleSetUpdateStatement(rules, id));
    }

    QSqlDatabase m_db;
};

TEST_F(RulesSql, RuleSetUpdateListsEveryColumnOnceAndKeyLast) {
    RuleSet rules;
    rules.setNumber("EditPocketDepth", 6.25);
    const SqlStatement statement = ruleSetUpdateStatement(rules, 17);
    const QStringList lines = statement.text.split(u'\n');
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines.first(), u"UPDATE [DxfGroup]");
    EXPECT_EQ(lines[1], u"  SET [Shelves] = ?,");
    EXPECT_EQ(lines[19], u"  [DoorMounting] = ?");
    EXPECT_EQ(lines.last(), u"  WHERE [ID] = ?;");
    // The bound values follow the packed columns in order, with the key bound last for the WHERE.
    QVariantList expected;
    for (const QString& packed : rules.packedColumns())
        expected.append(packed);
    expected.append(17);
    EXPECT_EQ(statement.values, expected);
}

TEST_F(RulesSql, RuleSetStoredAndReadBackIsTheSame) {
    ValueMaker maker(7);
    RuleSet rules;
    maker.fill(rules);
    insertRuleSet(3, u"Kitchen"_qs, u"note"_qs, rules, u"spare"_qs);
    // A second set with an empty rule set and a NULL note shows that the update for one ID leaves
    // the other's row apart.
    insertRuleSet(4, u"Other"_qs, QVariant(), RuleSet(), u""_qs);
    // The apostrophe in the note is bound as a value, so it needs no quoting in the text.
    exec(ruleSetNoteStatement(u"it's new"_qs, 3));

    const auto stored = rows(u"SELECT * FROM DxfGroup WHERE ID = 3"_qs);
    ASSERT_EQ(stored.size(), 1);
    RuleSet back;
    back.readRow(stored.first());
    EXPECT_EQ(back, rules);
    // The update leaves the spare Rules column as it was inserted.
    EXPECT_EQ(stored.first().value(u"Rules"_qs), u"spare");
    EXPECT_EQ(rows(u"SELECT Note FROM Rules WHERE ID = 3"_qs).first().value(u"Note"_qs), u"it's new");
    RuleSet other;
    other.readRow(rows(u"SELECT * FROM DxfGroup WHERE ID = 4"_qs).first());
    // The empty set written to ID 4 reads back equal to a default-constructed one.
    EXPECT_EQ(other, RuleSet());
}

TEST_F(RulesSql, CloneCopiesTheStoredSetWithItsNoteAndAnEmptyRulesColumn) {
    RuleSet source;
    source.setNumber("EditPocketDepth", 9.5);
    source.setList("EditUpperSpacingList", u"16,-16"_qs);
    insertRuleSet(1, u"default"_qs, u"source note"_qs, RuleSet(), u""_qs);
    insertRuleSet(2, u"Shop"_qs, u"source note"_qs, source, u"spare"_qs);
    // The builder takes the new name, the new ID 5 and the source ID 2; the quotes in the name
    // check that it is stored exactly as given.
    for (const SqlStatement& statement : ruleSetCloneStatements(u"Shop 'copy'"_qs, 5, 2))
        exec(statement);

    const auto header = rows(u"SELECT * FROM Rules WHERE ID = 5"_qs);
    ASSERT_EQ(header.size(), 1);
    EXPECT_EQ(header.first().value(u"Name"_qs), u"Shop 'copy'");
    EXPECT_EQ(header.first().value(u"Note"_qs), u"source note");
    const auto group = rows(u"SELECT * FROM DxfGroup WHERE ID = 5"_qs);
    ASSERT_EQ(group.size(), 1);
    // The clone's Rules column is an empty string, not the source's "spare" and not NULL.
    EXPECT_EQ(group.first().value(u"Rules"_qs), u"");
    EXPECT_FALSE(group.first().value(u"Rules"_qs).isNull());
    RuleSet clone;
    clone.readRow(group.first());
    EXPECT_EQ(clone, source);
    // The number parses back exactly, not only through the set's equality.
    EXPECT_EQ(clone.number("EditPocketDepth"), 9.5);

    // A source whose note is null or missing gives an empty note.
    exec({u"UPDATE Rules SET Note = NULL WHERE ID = 2"_qs, {}});
    // A second clone of the same source, now with a NULL note.
    for (const SqlStatement& statement : ruleSetCloneStatements(u"Second"_qs, 6, 2))
        exec(statement);
    EXPECT_EQ(rows(u"SELECT Note FROM Rules WHERE ID = 6"_qs).first().value(u"Note"_qs), u"");
    EXPECT_FALSE(rows(u"SELECT Note FROM Rules WHERE ID = 6"_qs).first().value(u"Note"_qs).isNull());
    // Cloning leaves the other sets' rows untouched; "default" still has one values row.
    EXPECT_EQ(rows(u"SELECT * FROM DxfGroup WHERE ID = 1"_qs).size(), 1);
}

TEST_F(RulesSql, SwitchesAreStoredInTheGlobalRow) {
    CncSwitches switches;
    switches.setFlag("cbDxf2D", true);
    switches.setText("EditNarrowModifier", u"_N"_qs);
    // The whole switch state goes into the single Global row's Rules column.
    exec(cncSwitchesUpdateStatement(switches));
    CncSwitches back;
    back.read(rows(u"SELECT Rules FROM Global"_qs).first().value(u"Rules"_qs));
    EXPECT_EQ(back, switches);
}

TEST_F(RulesSql, DrawerSystemIsStoredAndClonedWithLayersAndSlides) {
    ValueMaker maker(11);
    tDrawers drawers;
    maker.fill(drawers);
    drawers.note = u"Blum, soft close"_qs;
    drawers.moreLess = 5;
    // The header starts with only an ID and a name; the header statement below fills its note and
    // MoreLess.
    exec({u"INSERT INTO Drawers (ID, Name) VALUES (?, ?)"_qs, {8, u"Blum"_qs}});
    // The rules row must exist first, because the rules statement updates it.
    exec({u"INSERT INTO DrawerRules (ID) VALUES (?)"_qs, {8}});
    exec(drawerRulesUpdateStatement(drawers, 8));
    exec(drawerHeaderStatement(drawers, 8));
    for (int slot = 0; slot < LayerSlotCount; ++slot)
        exec({u"INSERT INTO DrawerLayerNames (DrawerID, ID, Name) VALUES (?, ?, ?)"_qs,
              {8, slot, u"L%1"_qs.arg(slot)}});
    // Slide rows are inserted with literal values; the second has a fractional length and empty
    // hole texts.
    exec({u"INSERT INTO SlidesDetail VALUES (0, 'Tandem 400', 1, 400, '37,-32', '32', 8)"_qs, {}});
    exec({u"INSERT INTO SlidesDetail VALUES (1, 'Tandem 500', 0, 500.5, '', '', 8)"_qs, {}});

    // Cloning system 8 into ID 9 takes four statements.
    const QList<SqlStatement> clone = drawerSystemCloneStatements(u"Blum copy"_qs, 9, 8);
    ASSERT_EQ(clone.size(), 4);
    for (const SqlStatement& statement : clone)
        exec(statement);

    for (const int id : {8, 9}) {
        const auto rules = rows(u"SELECT * FROM DrawerRules WHERE ID = %1"_qs.arg(id));
        ASSERT_EQ(rules.size(), 1);
        tDrawers back;
        back.readRow(rules.first());
        // Packed columns are compared rather than whole values, for the source and for the clone.
        EXPECT_EQ(back.packedColumns(), drawers.packedColumns()) << id;
        EXPECT_EQ(rows(u"SELECT * FROM DrawerLayerNames WHERE DrawerID = %1"_qs.arg(id)).size(),
                  LayerSlotCount);
        EXPECT_EQ(rows(u"SELECT * FROM SlidesDetail WHERE DetailID = %1"_qs.arg(id)).size(), 2);
    }
    const auto header = rows(u"SELECT * FROM Drawers WHERE ID = 8"_qs).first();
    EXPECT_EQ(header.value(u"Note"_qs), u"Blum, soft close");
    EXPECT_EQ(header.value(u"MoreLess"_qs), u"5");
    const auto cloned = rows(u"SELECT * FROM Drawers WHERE ID = 9"_qs).first();
    EXPECT_EQ(cloned.value(u"Name"_qs), u"Blum copy");
    // The clone's header gets only the new name; its note and MoreLess stay NULL, unlike the
    // source's.
    EXPECT_TRUE(cloned.value(u"Note"_qs).isNull());
    EXPECT_TRUE(cloned.value(u"MoreLess"_qs).isNull());
    const auto slide = rows(u"SELECT * FROM SlidesDetail WHERE DetailID = 9 AND Record = 1"_qs);
    ASSERT_EQ(slide.size(), 1);
    EXPECT_EQ(slide.first().value(u"Length"_qs), u"500.5");
    // The last layer slot, 39, is copied with its name.
    EXPECT_EQ(rows(u"SELECT Name FROM DrawerLayerNames WHERE DrawerID = 9 AND ID = 39"_qs)
                  .first()
                  .value(u"Name"_qs),
              u"L39");
}

} // namespace
