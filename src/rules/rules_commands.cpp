#include "rules/rules_commands.h"

#include "core/prompter.h"
#include "rules/dxf_data.h"

namespace {

QString takenMessage(const char* label, const QString& name) {
    return QStringLiteral("%1 '%2' has already been used. Please try again and pick a different name")
        .arg(QLatin1String(label), name);
}

SetCommandOutcome failed(TDxfData& data, Prompter& prompter) {
    prompter.inform(data.errorString());
    return SetCommandOutcome::Failed;
}

// The entry that takes the place of the one at index (the previous one when it was the last).
int successorId(const QList<NamedSet>& sets, qsizetype index) {
    if (sets.isEmpty()) return -1;
    return sets[std::min(index, sets.size() - 1)].id;
}

qsizetype indexOfId(const QList<NamedSet>& sets, int id) {
    for (qsizetype i = 0; i < sets.size(); ++i)
        if (sets[i].id == id) return i;
    return -1;
}

// Refuses a taken or empty name with the page's message, else clones under the trimmed name.
SetCommandOutcome cloneCommand(TDxfData& data, Prompter& prompter, const QString& typedName, SetTable table,
                               const char* label, bool (TDxfData::*clone)(const QString&)) {
    const QString name = typedName.trimmed();
    const std::optional<int> id = data.newIdentifierForName(table, name);
    if (!id) return failed(data, prompter);
    if (*id < 0 || name.isEmpty()) {
        prompter.inform(takenMessage(label, name));
        return SetCommandOutcome::Refused;
    }
    return (data.*clone)(name) ? SetCommandOutcome::Done : failed(data, prompter);
}

} // namespace

SetCommandOutcome cloneRuleSetCommand(TDxfData& data, Prompter& prompter, const QString& typedName) {
    return cloneCommand(data, prompter, typedName, SetTable::Rules, "Rule Name:", &TDxfData::cloneRuleSet);
}

SetCommandOutcome cloneDrawerSystemCommand(TDxfData& data, Prompter& prompter, const QString& typedName) {
    return cloneCommand(data, prompter, typedName, SetTable::Drawers,
                        "Drawer Name:", &TDxfData::cloneDrawerSystem);
}

SetCommandOutcome deleteRuleSetCommand(TDxfData& data, Prompter& prompter) {
    if (data.ruleSetName() == QLatin1String(DefaultSetName)) {
        prompter.inform(QStringLiteral("You cannot delete the default set"));
        return SetCommandOutcome::Refused;
    }
    if (!prompter.confirm(QStringLiteral("Do you wish to delete the current Rule?")))
        return SetCommandOutcome::Declined;
    const int id = data.ruleSetId();
    const qsizetype index = indexOfId(data.ruleSetNames(), id);
    if (!data.deleteRuleSet(id)) return failed(data, prompter);
    const int next = successorId(data.ruleSetNames(), std::max<qsizetype>(index, 0));
    if (next >= 0 && data.selectRuleSet(next) == ReadStatus::Failed) return failed(data, prompter);
    return SetCommandOutcome::Done;
}

SetCommandOutcome deleteDrawerSystemCommand(TDxfData& data, Prompter& prompter) {
    if (data.drawerSystemName() == QLatin1String(DefaultSetName)) {
        prompter.inform(QStringLiteral("You cannot delete the 'default' Drawer Rule."));
        return SetCommandOutcome::Refused;
    }
    if (!prompter.confirm(QStringLiteral("Do you wish to delete the current Drawer Rule?")))
        return SetCommandOutcome::Declined;
    const int id = data.drawerSystemId();
    const qsizetype index = indexOfId(data.drawerSystemNames(), id);
    if (!data.deleteDrawerSystem(id)) return failed(data, prompter);
    const int next = successorId(data.drawerSystemNames(), std::max<qsizetype>(index, 0));
    if (next >= 0 && data.readDrawerSystem(next) == ReadStatus::Failed) return failed(data, prompter);
    return SetCommandOutcome::Done;
}
