/*
 * Carries out the clone and delete commands for rule sets and drawer systems on a TDxfData,
 * talking to the user through a Prompter with texts looked up through the Translator. Cloning
 * trims the typed name, asks the data for a new identifier and refuses a taken or empty name
 * before calling the clone member. Deleting refuses the default set, asks for confirmation, notes
 * the current set's place in the name list, deletes it and makes the entry now at that place
 * current. Any database error is shown from data.errorString and reported as Failed.
 */
#include "rules/rules_commands.h"

#include "core/prompter.h"
#include "rules/dxf_data.h"
#include "rules/rules_texts.h"

namespace {

// Builds "<label> '<name>' <taken text>", e.g. the name Oak gives "<label> 'Oak' <taken text>",
// with both texts translated.
QString takenMessage(const Translator& translate, const char* label, const QString& name) {
    return QStringLiteral("%1 '%2' %3")
        .arg(RulesText(translate, label), name, RulesText(translate, rules_text::kNameTaken));
}

// Shows the data's last error message and reports Failed; it follows every data call that fails.
SetCommandOutcome failed(TDxfData& data, Prompter& prompter) {
    prompter.inform(data.errorString());
    return SetCommandOutcome::Failed;
}

// The entry that takes the place of the one at index (the previous one when it was the last).
int successorId(const QList<NamedSet>& sets, qsizetype index) {
    // -1 means no set is left, and callers then select none.
    if (sets.isEmpty()) return -1;
    // E.g. ids [4, 7, 9] with 9 at index 2 deleted leave [4, 7], and min(2, 1) picks 7; deleting 7
    // at index 1 leaves [4, 9] and picks 9.
    return sets[std::min(index, sets.size() - 1)].id;
}

// Gives -1 when the id is not listed; callers clamp it to 0, so the first remaining entry is then
// chosen.
qsizetype indexOfId(const QList<NamedSet>& sets, int id) {
    for (qsizetype i = 0; i < sets.size(); ++i)
        if (sets[i].id == id) return i;
    return -1;
}

// Refuses a taken or empty name with the page's message, else clones under the trimmed name.
SetCommandOutcome cloneCommand(TDxfData& data, Prompter& prompter, const QString& typedName, SetTable table,
                               const char* label, bool (TDxfData::*clone)(const QString&),
                               const Translator& translate) {
    const QString name = typedName.trimmed();
    // nullopt signals a database error; a negative id is taken to mean the name is already in use.
    const std::optional<int> id = data.newIdentifierForName(table, name);
    if (!id) return failed(data, prompter);
    // An empty name is refused with the same taken message, and it is checked only after the
    // identifier lookup, which therefore also runs for an empty name.
    if (*id < 0 || name.isEmpty()) {
        prompter.inform(takenMessage(translate, label, name));
        return SetCommandOutcome::Refused;
    }
    // Only the trimmed name is passed to the clone member; the identifier found above is not.
    return (data.*clone)(name) ? SetCommandOutcome::Done : failed(data, prompter);
}

} // namespace

SetCommandOutcome cloneRuleSetCommand(TDxfData& data, Prompter& prompter, const QString& typedName,
                                      const Translator& translate) {
    return cloneCommand(data, prompter, typedName, SetTable::Rules, rules_text::kRuleNameLabel,
                        &TDxfData::cloneRuleSet, translate);
}

SetCommandOutcome cloneDrawerSystemCommand(TDxfData& data, Prompter& prompter, const QString& typedName,
                                           const Translator& translate) {
    return cloneCommand(data, prompter, typedName, SetTable::Drawers, rules_text::kDrawerNameLabel,
                        &TDxfData::cloneDrawerSystem, translate);
}

SetCommandOutcome deleteRuleSetCommand(TDxfData& data, Prompter& prompter, const Translator& translate) {
    // The default set is recognized by its name, DefaultSetName, and is never deleted here.
    if (data.ruleSetName() == QLatin1String(DefaultSetName)) {
        prompter.inform(RulesText(translate, rules_text::kCannotDeleteDefaultRule));
        return SetCommandOutcome::Refused;
    }
    if (!prompter.confirm(RulesText(translate, rules_text::kDeleteRule))) return SetCommandOutcome::Declined;
    const int id = data.ruleSetId();
    // The position is taken before deleting, while the id is still in the list.
    const qsizetype index = indexOfId(data.ruleSetNames(), id);
    if (!data.deleteRuleSet(id)) return failed(data, prompter);
    const int next = successorId(data.ruleSetNames(), std::max<qsizetype>(index, 0));
    // Only ReadStatus::Failed counts as an error; with no set left (next is -1) nothing is
    // selected and the command still reports Done.
    if (next >= 0 && data.selectRuleSet(next) == ReadStatus::Failed) return failed(data, prompter);
    return SetCommandOutcome::Done;
}

SetCommandOutcome deleteDrawerSystemCommand(TDxfData& data, Prompter& prompter, const Translator& translate) {
    if (data.drawerSystemName() == QLatin1String(DefaultSetName)) {
        prompter.inform(RulesText(translate, rules_text::kCannotDeleteDefaultDrawer));
        return SetCommandOutcome::Refused;
    }
    if (!prompter.confirm(RulesText(translate, rules_text::kDeleteDrawer)))
        return SetCommandOutcome::Declined;
    const int id = data.drawerSystemId();
    const qsizetype index = indexOfId(data.drawerSystemNames(), id);
    if (!data.deleteDrawerSystem(id)) return failed(data, prompter);
    const int next = successorId(data.drawerSystemNames(), std::max<qsizetype>(index, 0));
    // Drawer systems are made current through readDrawerSystem, in the place selectRuleSet takes
    // for rule sets.
    if (next >= 0 && data.readDrawerSystem(next) == ReadStatus::Failed) return failed(data, prompter);
    return SetCommandOutcome::Done;
}
