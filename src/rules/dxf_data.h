#pragma once
// The machining data module: the current rule set, the CNC switches, the global layer names, the drawer
// systems, the rotation sets and the label choices, kept over the job database's connection.

#include "rules/cnc_switches.h"
#include "rules/drawer_system.h"
#include "rules/label_choices.h"
#include "rules/layer_names.h"
#include "rules/rule_set.h"
#include "rules/rules_sql.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class Prompter;
class QSqlQuery;

// A set's name with its identifier, as the editor's lists hold them.
struct NamedSet {
    QString name;
    int id = 0;
    friend bool operator==(const NamedSet&, const NamedSet&) = default;
};

// The tables of named sets; each has [ID] and [Name] columns.
enum class SetTable { Rules, Drawers, FlagNames };

// What a read found.
enum class ReadStatus {
    Read,
    NotFound, // the set has no stored values: the user was told, the values in memory stay as they were
    Failed,   // a database error; errorString() says which
};

// The slide of a drawer: the longest included one that is not longer than the drawer.
struct SlideSelection {
    bool found = false;
    int detailId = -1;
    QString holes;
    QString drawerHoles;
};

// One drawer system as the drawer machining finds it by name.
struct LoadedDrawerSystem {
    int id = 0;
    QString name;
    tDrawers drawers;
};

inline constexpr char RulesDataMissingMessage[] =
    "Cannot locate Rules Data - Please remove current rule and clone again.";
inline constexpr char DrawerLayersMissingMessage[] =
    "Cannot locate Drawer Layers Data - Please remove current rule and clone again.";
inline constexpr char DefaultSetName[] = "default";

class TDxfData {
public:
    TDxfData(const QSqlDatabase& db, Prompter& prompter);

    // The start-up order: the rule-set, drawer-system and rotation-set lists; the current rule set; the
    // switches; the label choices and flags; the layer names; the first drawer system by name; every drawer
    // system for the machining. False only on a database error.
    bool start();
    QString errorString() const { return m_error; }
    QSqlDatabase db() const { return m_db; }
    Prompter& prompter() { return m_prompter; }

    // Identifiers and names of the sets of a table. The new identifier is -1 when a set has the name
    // (compared without regard to letter case), else one more than the largest; nothing on a database error.
    std::optional<int> newIdentifierForName(SetTable table, const QString& name);
    bool nameIsFree(SetTable table, const QString& name);

    // Rule sets. Listing makes the first name current; reading, writing and cloning act on the current set.
    bool listRuleSets();
    ReadStatus readRuleSet();
    // Makes the set current and reads it.
    ReadStatus selectRuleSet(int id);
    // The note and every packed column of the set, in one transaction.
    bool writeRuleSet(int id);
    // A copy of the current set's stored values under a new name; the copy becomes current. The name must
    // be free.
    bool cloneRuleSet(const QString& newName);
    bool deleteRuleSet(int id);
    // The set named like the part's rule name (without regard to letter case), else "default".
    ReadStatus resolveRuleSet(const QString& partRuleName);

    const QList<NamedSet>& ruleSetNames() const { return m_ruleSetNames; }
    int ruleSetId() const { return m_ruleSetId; }
    QString ruleSetName() const { return m_ruleSetName; }
    int defaultRuleSetId() const { return m_defaultRuleSetId; }
    int cloneSourceId() const { return m_cloneSourceId; }
    RuleSet& ruleSet() { return m_ruleSet; }
    const RuleSet& ruleSet() const { return m_ruleSet; }
    QString& ruleSetNote() { return m_ruleSetNote; }

    // The CNC switches of Global.Rules; both recompute the writer flags.
    bool readSwitches();
    bool writeSwitches();
    void applySwitchMask(DxfSwitchMask mask);
    CncSwitches& switches() { return m_switches; }
    const CncSwitches& switches() const { return m_switches; }
    DxfWriterFlags writerFlags() const { return m_writerFlags; }

    // The 40 global layer names.
    bool readLayerNames();
    bool writeLayerNames();
    LayerNames& layerNames() { return m_layerNames; }

    // Drawer systems.
    bool listDrawerSystems();
    // Makes the system current and reads its note, editor bits, columns and layer names.
    ReadStatus readDrawerSystem(int id);
    // Editor bits, note, every packed column and the 40 layer names, in one transaction.
    bool writeDrawerSystem(int id);
    std::optional<QList<SlideDetail>> readSlideDetails(int id);
    // Replaces every slide row of the system.
    bool writeSlideDetails(int id, const QList<SlideDetail>& slides);
    // A copy of the current system (rules, layer names, slides) under a new name; the copy becomes current.
    bool cloneDrawerSystem(const QString& newName);
    bool deleteDrawerSystem(int id);
    // Every stored system, for the drawer machining.
    bool loadAllDrawerSystems();
    std::optional<SlideSelection> selectSlide(const QString& systemName, double depth);

    const QList<NamedSet>& drawerSystemNames() const { return m_drawerSystemNames; }
    int drawerSystemId() const { return m_drawerSystemId; }
    QString drawerSystemName() const;
    int drawerCloneSourceId() const { return m_drawerCloneSourceId; }
    tDrawers& drawers() { return m_drawers; }
    const tDrawers& drawers() const { return m_drawers; }
    const QList<LoadedDrawerSystem>& allDrawerSystems() const { return m_allDrawerSystems; }
    const LoadedDrawerSystem* drawerSystemNamed(const QString& name) const;

    // Rotation sets: the rotation rule of each part type.
    bool listRotationSets();
    std::optional<QString> readRotationNote(int id);
    // A negative identifier clears all values.
    bool readRotationValues(int id);
    // Makes the set current and reads its note and values.
    bool selectRotationSet(int id);
    // The current note and the 39 values under the identifier.
    bool writeRotationSet(int id);
    bool createRotationSet(const QString& name, int id);
    bool copyRotationValues(int newId, int sourceId);
    bool deleteRotationSet(int id);
    // The rotation a part of the type gets from the named set; 0 for an empty or unknown name.
    int rotationForPart(int partType, const QString& setName);

    const QList<NamedSet>& rotationSetNames() const { return m_rotationSetNames; }
    int rotationSetId() const { return m_rotationSetId; }
    QString& rotationNote() { return m_rotationNote; }
    std::array<int, PartTypeCount>& rotationValues() { return m_rotationValues; }

    // Label choices and flags per part type.
    bool readLabelChoices();
    bool writeLabelChoices();
    bool readFlags();
    bool writeFlags();
    std::array<LabelChoice, PartTypeCount>& labelChoices() { return m_labelChoices; }
    std::array<bool, PartTypeCount>& partTypeFlags() { return m_flags; }

    // What the CNC globals page saves: switches, layer names, label choices and flags, in one transaction.
    bool writeCncGlobals();

private:
    bool fail(const QString& error);
    bool failQuery(const QSqlQuery& query);
    // Runs a statement; false, with the error kept, when it fails.
    bool run(QSqlQuery& query, const SqlStatement& statement);
    bool run(const SqlStatement& statement, int* rowsAffected = nullptr);
    // Runs the statements of body in one transaction; false, with nothing kept, when one fails.
    bool inTransaction(const std::function<bool()>& body);
    std::optional<QList<NamedSet>> namedSets(SetTable table, bool byName);
    // The columns of a row by name; the first of two like-named columns of a join counts.
    static QHash<QString, QString> rowValues(const QSqlQuery& query);
    ReadStatus readDrawerLayerNames(int id, LayerNames& names);
    bool writeDrawerLayerRows(int id);
    bool writeSwitchesRow();
    bool writeLayerRows();
    bool writeLabelRows();
    bool writeFlagRows();
    bool writeRotationRows(int id);
    bool writeSlideRows(int id, const QList<SlideDetail>& slides);

    QSqlDatabase m_db;
    Prompter& m_prompter;
    QString m_error;

    QList<NamedSet> m_ruleSetNames;
    int m_ruleSetId = -1;
    QString m_ruleSetName;
    QString m_ruleSetNote;
    int m_defaultRuleSetId = -1;
    int m_cloneSourceId = -1;
    RuleSet m_ruleSet;

    CncSwitches m_switches;
    DxfWriterFlags m_writerFlags = 0;
    LayerNames m_layerNames;

    QList<NamedSet> m_drawerSystemNames;
    int m_drawerSystemId = -1;
    int m_drawerCloneSourceId = -1;
    tDrawers m_drawers;
    QList<LoadedDrawerSystem> m_allDrawerSystems;

    QList<NamedSet> m_rotationSetNames;
    int m_rotationSetId = -1;
    QString m_rotationNote;
    std::array<int, PartTypeCount> m_rotationValues{};
    QString m_rotationLookupName;
    bool m_rotationLookupMissing = true;

    std::array<LabelChoice, PartTypeCount> m_labelChoices{};
    std::array<bool, PartTypeCount> m_flags{};
};
