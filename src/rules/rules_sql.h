#pragma once
// SQL statements that store and copy rule sets, CNC switches and drawer systems. Values are bound in the
// order of the "?" placeholders; identifiers come from the tables only.

#include <QList>
#include <QString>
#include <QVariantList>

class CncSwitches;
class RuleSet;
class tDrawers;

struct SqlStatement {
    QString text;
    QVariantList values;
    friend bool operator==(const SqlStatement&, const SqlStatement&) = default;
};

// Every packed column of the rule set's DxfGroup row, in one statement.
SqlStatement ruleSetUpdateStatement(const RuleSet& ruleSet, int id);
SqlStatement ruleSetNoteStatement(const QString& note, int id);
// The Rules row of the clone (with the source's note, empty when the source has none) and a copy of the
// source's DxfGroup row whose Rules column is empty.
QList<SqlStatement> ruleSetCloneStatements(const QString& newName, int newId, int sourceId);

SqlStatement cncSwitchesUpdateStatement(const CncSwitches& switches);

// Every packed column of the system's DrawerRules row, in one statement.
SqlStatement drawerRulesUpdateStatement(const tDrawers& drawers, int id);
// The system's MoreLess and Note.
SqlStatement drawerHeaderStatement(const tDrawers& drawers, int id);
// The Drawers row of the clone (its note and MoreLess stay null) and copies of the source's DrawerRules row,
// layer rows and slide rows.
QList<SqlStatement> drawerSystemCloneStatements(const QString& newName, int newId, int sourceId);
