// voranta-cli rules and drawers: the rule sets and drawer systems as the options editor lists, shows,
// clones, deletes, exports and imports them.
#include "cli_text.h"
#include "commands.h"

#include "open_jobs.h"

#include "rules/dxf_data.h"
#include "rules/item_string.h"
#include "rules/rules_commands.h"
#include "rules/rules_folders.h"
#include "rules/rules_import_export.h"

#include <QDir>

#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// Selects between rule sets and drawer systems, so that the rules and drawers commands share every
// code path below.
enum class Kind { RuleSets, DrawerSystems };

const char* commandName(Kind kind) {
    return kind == Kind::RuleSets ? "rules" : "drawers";
}

// These two are declared here but defined further down, because their definitions need
// kRulesCommand and kDrawersCommand, which are defined outside this namespace.
const CliCommand& command(Kind kind);
int usageError(Kind kind, const QString& why);

// Unlike usageError, this prints only the reason, without going through the command descriptor,
// and returns 2.
int failure(Kind kind, const QString& why) {
    std::fprintf(stderr, "voranta-cli %s: %s\n", commandName(kind), shown(why).constData());
    return 2;
}

// The table strings are string_views, so the conversion takes the explicit length and does not
// depend on a terminating zero.
QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// A flag is printed as 1 or 0, the same form switchValue accepts as input. An alternative not
// handled here gives empty text.
QString valueText(const ItemValue& value) {
    if (const double* number = std::get_if<double>(&value)) return formatItemNumber(*number);
    if (const int* integer = std::get_if<int>(&value)) return QString::number(*integer);
    if (const bool* flag = std::get_if<bool>(&value))
        return *flag ? QStringLiteral("1") : QStringLiteral("0");
    if (const QString* text = std::get_if<QString>(&value)) return *text;
    return {};
}

// Every item of every column: the column, then one line per item with its control (or name), its caption
// and its value.
template <class Record> void printItems(const Record& record) {
    const RecordTable& table = Record::table();
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        const ColumnDesc& column = table.columns[c];
        std::printf("%s%s%s\n", shown(latin1(column.name)).constData(), column.caption.empty() ? "" : "  ",
                    shown(latin1(column.caption)).constData());
        const ColumnValues& values = record.columnValues(int(c));
        for (const ItemDesc& item : column.items) {
            if (item.kind == ItemKind::Unused) continue;
            const QString key = latin1(item.control.empty() ? item.name : item.control);
            std::printf("  %-2d %-38s %-36s %s\n", item.position, shown(key).constData(),
                        shown(latin1(item.caption)).constData(),
                        shown(valueText(values[std::size_t(item.position)])).constData());
        }
    }
}

// The data folder's database as the program opens it, with the machining data started. Nothing is
// created: a data folder without a database is refused.
class OpenRules {
public:
    explicit OpenRules(ArgumentPrompter& prompter) : m_jobs(prompter) {}

    // The machining data is always started, because both kinds of sets are read from it through
    // data().
    bool open(Kind kind, bool readOnly) {
        return m_jobs.open(commandName(kind), {.machiningData = true, .readOnly = readOnly});
    }

    TDxfData& data() { return m_jobs.startup().machining(); }
    QString dataFolder() { return m_jobs.startup().folder().path(); }

private:
    OpenJobs m_jobs;
};

const QList<NamedSet>& names(TDxfData& data, Kind kind) {
    return kind == Kind::RuleSets ? data.ruleSetNames() : data.drawerSystemNames();
}

// The set of that name, compared without regard to letter case as set names are.
std::optional<NamedSet> findSet(TDxfData& data, Kind kind, const QString& name) {
    for (const NamedSet& set : names(data, kind))
        if (set.name.toLower() == name.toLower()) return set;
    return std::nullopt;
}

// Makes the named set current, as selecting it in the editor's list does.
bool selectSet(TDxfData& data, Kind kind, const NamedSet& set) {
    const ReadStatus status =
        kind == Kind::RuleSets ? data.selectRuleSet(set.id) : data.readDrawerSystem(set.id);
    return status == ReadStatus::Read;
}

// Shows the current rule set, so selectSet must have succeeded before this is called.
void showRuleSet(TDxfData& data) {
    std::printf("Rule set: %s (ID %d)\nNote: %s\n", shown(data.ruleSetName()).constData(), data.ruleSetId(),
                shown(data.ruleSetNote()).constData());
    printItems(data.ruleSet());
}

// After the header and the items, every layer slot from 0 to LayerSlotCount minus 1 is printed. A
// slot's caption comes from the last DrawerLayerSlots entry for that slot, and a slot with no
// entry prints an empty caption. The slide heading is printed even when no slide details are read.
void showDrawerSystem(TDxfData& data) {
    const tDrawers& drawers = data.drawers();
    std::printf("Drawer system: %s (ID %d)\nNote: %s\nMoreLess: %d\n",
                shown(data.drawerSystemName()).constData(), data.drawerSystemId(),
                shown(drawers.note).constData(), drawers.moreLess);
    printItems(drawers);
    std::printf("DrawerLayerNames\n");
    for (int slot = 0; slot < LayerSlotCount; ++slot) {
        QString caption;
        for (const DrawerLayerDesc& desc : DrawerLayerSlots)
            if (desc.slot == slot) caption = latin1(desc.caption);
        std::printf("  %-2d %-45s %s\n", slot, shown(caption).constData(),
                    shown(drawers.layerNames[std::size_t(slot)]).constData());
    }
    std::printf("SlidesDetail\n");
    if (const std::optional<QList<SlideDetail>> slides = data.readSlideDetails(data.drawerSystemId())) {
        for (const SlideDetail& slide : *slides)
            std::printf("  %-2d %-30s include %d  length %s  holes %s  drawer holes %s\n", slide.record,
                        shown(slide.name).constData(), slide.include ? 1 : 0,
                        shown(formatItemNumber(slide.length)).constData(), shown(slide.holes).constData(),
                        shown(slide.drawerHoles).constData());
    }
}

// Every outcome other than Done maps to exit code 2.
int exitCode(SetCommandOutcome outcome) {
    return outcome == SetCommandOutcome::Done ? 0 : 2;
}

// The "--all" name is the marker that setsCommand puts in place of a set name. Exporting all sets
// prints nothing here, and exits with 0 only when no errors were collected. A single export prints
// the folder it wrote.
int runExport(OpenRules& open, Kind kind, Prompter& prompter, const QString& name) {
    TDxfData& data = open.data();
    if (name == QLatin1String("--all")) {
        const ExportAllResult all = kind == Kind::RuleSets
                                        ? exportAllRuleSets(data, open.dataFolder(), prompter)
                                        : exportAllDrawerSystems(data, open.dataFolder(), prompter);
        return all.errors.isEmpty() ? 0 : 2;
    }
    const std::optional<NamedSet> set = findSet(data, kind, name);
    if (!set) return failure(kind, QStringLiteral("no set named \"%1\"").arg(name));
    const ExportResult result = kind == Kind::RuleSets
                                    ? exportRuleSet(data, open.dataFolder(), *set, prompter)
                                    : exportDrawerSystem(data, open.dataFolder(), *set, prompter);
    switch (result.outcome) {
    case ExportResult::Written:
        std::printf("%s\n", shown(QDir::toNativeSeparators(result.folder)).constData());
        return 0;
    case ExportResult::NoRow:
        return failure(kind,
                       QStringLiteral("\"%1\" has no stored values; nothing was exported").arg(set->name));
    // These outcomes print no message here and end with exit code 2.
    case ExportResult::Refused:
    case ExportResult::Failed:
        break;
    }
    return 2;
}

// The folder must be listed, with exact spelling, among the import folders of the data folder;
// otherwise the message names the folder the imports are read from. On success the line tells
// whether an existing set was replaced or a new one imported, with its ID.
int runImport(OpenRules& open, Kind kind, Prompter& prompter, const QString& folder) {
    TDxfData& data = open.data();
    const QStringList offered = kind == Kind::RuleSets ? ruleSetImportFolders(open.dataFolder())
                                                       : drawerSystemImportFolders(open.dataFolder());
    const QString importPath = rulesFolderPath(
        open.dataFolder(), kind == Kind::RuleSets ? RulesFolder::ImportRules : RulesFolder::ImportDrawers);
    if (!offered.contains(folder))
        return failure(
            kind, QStringLiteral("no folder \"%1\" in %2").arg(folder, QDir::toNativeSeparators(importPath)));
    const ImportResult result = kind == Kind::RuleSets
                                    ? importRuleSet(data, open.dataFolder(), folder, prompter)
                                    : importDrawerSystem(data, open.dataFolder(), folder, prompter);
    switch (result.outcome) {
    case ImportResult::Imported:
        std::printf("%s \"%s\" (ID %d)\n", result.replaced ? "replaced" : "imported",
                    shown(folder).constData(), result.id);
        return 0;
    case ImportResult::Ignored:
        return failure(kind, QStringLiteral("%1 is not one row under its header; nothing was imported")
                                 .arg(QLatin1String(RuleSetFileName)));
    // These outcomes print no message here and end with exit code 2.
    case ImportResult::Declined:
    case ImportResult::Refused:
    case ImportResult::Failed:
        break;
    }
    return 2;
}

// Checks the sub-command and its argument count before opening anything. list, show and export
// open the database read-only. show, clone and delete first make the named set current, because
// clone and delete act on the current set.
int setsCommand(Kind kind, const QStringList& arguments) {
    CliArgs parsed;
    if (const CliParse parse = ParseCliArgs(command(kind), arguments, parsed); parse != CliParse::Run)
        return CliParseExit(parse);
    const bool yes = parsed.has("--yes");
    QStringList args = parsed.positional;
    if (args.isEmpty()) return usageError(kind, QStringLiteral("a sub-command is missing"));
    const QString sub = args.takeFirst();
    // "export --all" names no set.
    if (parsed.has("--all") && sub != "export")
        return usageError(kind, QStringLiteral("--all belongs to export"));
    // Putting --all back among the arguments makes it count as export's single argument, so
    // "export NAME --all" has two arguments and is refused.
    if (parsed.has("--all")) args.prepend(QStringLiteral("--all"));
    // The expected argument counts are 0 for list, 2 for clone, and 1 for every other sub-command.
    const qsizetype wanted = sub == "list" ? 0 : sub == "clone" ? 2 : 1;
    if (sub != "list" && sub != "show" && sub != "clone" && sub != "delete" && sub != "export" &&
        sub != "import")
        return usageError(kind, QStringLiteral("unknown sub-command \"%1\"").arg(sub));
    if (args.size() != wanted) return usageError(kind, QStringLiteral("wrong number of arguments"));

    ArgumentPrompter prompter(yes);
    OpenRules open(prompter);
    if (!open.open(kind, sub == "list" || sub == "show" || sub == "export")) return 2;
    TDxfData& data = open.data();

    if (sub == "list") {
        for (const NamedSet& set : names(data, kind))
            std::printf("%d\t%s\n", set.id, shownCell(set.name).constData());
        return 0;
    }
    if (sub == "export") return runExport(open, kind, prompter, args[0]);
    if (sub == "import") return runImport(open, kind, prompter, args[0]);

    const std::optional<NamedSet> set = findSet(data, kind, args[0]);
    if (!set) return failure(kind, QStringLiteral("no set named \"%1\"").arg(args[0]));
    // The clone and delete calls below receive only the data and the prompter, so they act on the
    // set made current here.
    if (!selectSet(data, kind, *set)) return 2;
    if (sub == "show") {
        if (kind == Kind::RuleSets)
            showRuleSet(data);
        else
            showDrawerSystem(data);
        return 0;
    }
    if (sub == "clone")
        return exitCode(kind == Kind::RuleSets ? cloneRuleSetCommand(data, prompter, args[1])
                                               : cloneDrawerSystemCommand(data, prompter, args[1]));
    // The checks above leave delete as the only sub-command reaching this point.
    return exitCode(kind == Kind::RuleSets ? deleteRuleSetCommand(data, prompter)
                                           : deleteDrawerSystemCommand(data, prompter));
}

// One option table serves both the rules and drawers commands.
constexpr CliOption kOptions[] = {
    {"--yes", nullptr, "answers the confirmation (delete, import over an existing set)"},
    {"--all", nullptr, "exports every set (export)"},
};

} // namespace

const CliCommand kRulesCommand{"rules",
                               "list\nshow NAME\nclone NAME NEW\ndelete NAME [--yes]\nexport NAME|--all\n"
                               "import FOLDER [--yes]",
                               "The rule sets, as the options editor lists, shows, clones, deletes, exports "
                               "(to Export_Rules) and imports (from Import_Rules) them.",
                               kOptions};

const CliCommand kDrawersCommand{"drawers",
                                 "list\nshow NAME\nclone NAME NEW\ndelete NAME [--yes]\nexport NAME|--all\n"
                                 "import FOLDER [--yes]",
                                 "The drawer systems, as the options editor lists, shows, clones, deletes, "
                                 "exports (to Export) and imports (from Import) them.",
                                 kOptions};

namespace {

const CliCommand& command(Kind kind) {
    return kind == Kind::RuleSets ? kRulesCommand : kDrawersCommand;
}

int usageError(Kind kind, const QString& why) {
    return CliUsageError(command(kind), why);
}

} // namespace

int RulesCommand(const QStringList& args) {
    return setsCommand(Kind::RuleSets, args);
}

int DrawersCommand(const QStringList& args) {
    return setsCommand(Kind::DrawerSystems, args);
}

namespace {

constexpr CliOption kSwitchesOptions[] = {
    {"--yes", nullptr, "answers a confirmation of the start-up"},
};

// A value typed for a switch, as the editor's control holds it; none when it is not of the item's kind.
std::optional<ItemValue> switchValue(const ItemDesc& item, const QString& text) {
    bool ok = false;
    switch (item.kind) {
    case ItemKind::Flag:
        if (text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return ItemValue(true);
        if (text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return ItemValue(false);
        return std::nullopt;
    case ItemKind::Number: {
        const double n = text.toDouble(&ok);
        return ok && std::isfinite(n) ? std::optional<ItemValue>(n) : std::nullopt;
    }
    case ItemKind::Integer: {
        const int n = text.toInt(&ok);
        return ok ? std::optional<ItemValue>(n) : std::nullopt;
    }
    case ItemKind::Text:
    case ItemKind::List:
        return ItemValue(text);
    default:
        return std::nullopt;
    }
}

// The match ignores letter case, compares against the control name (or the item name when there is
// no control), and returns the first match, or nullptr when nothing matches.
const ItemDesc* switchNamed(const QString& name) {
    for (const ItemDesc& item : rule_tables::cnc::SwitchItems) {
        const std::string_view key = item.control.empty() ? item.name : item.control;
        if (latin1(key).compare(name, Qt::CaseInsensitive) == 0) return &item;
    }
    return nullptr;
}

} // namespace

const CliCommand kSwitchesCommand{
    "switches", "[list]\nset NAME=VALUE...",
    "The CNC switches of the options editor, by its control names (cbOnePartPer, cbDxfFolders, "
    "cbDxfCabNumber, EditScalingLabels ...): list shows them, set changes the ones named and saves them "
    "as the editor saves them. A flag takes 1 or 0. Nothing is saved when one of them is refused.",
    kSwitchesOptions};

// list is the default action when no argument is given. Every assignment is parsed and checked
// before the database is opened. All changes are applied to the switches, then saved in a single
// write. Exit codes are 0 when done, 2 for usage or open failures, and 3 when the write fails.
int SwitchesCommand(const QStringList& args) {
    CliArgs parsed;
    if (const CliParse parse = ParseCliArgs(kSwitchesCommand, args, parsed); parse != CliParse::Run)
        return CliParseExit(parse);
    const QString action = parsed.positional.value(0, QStringLiteral("list"));
    if (action != QLatin1String("list") && action != QLatin1String("set"))
        return CliUsageError(kSwitchesCommand, QStringLiteral("expected list or set NAME=VALUE..."));
    if (action == QLatin1String("list") && parsed.positional.size() > 1)
        return CliUsageError(kSwitchesCommand, QStringLiteral("list takes no names"));
    if (action == QLatin1String("set") && parsed.positional.size() < 2)
        return CliUsageError(kSwitchesCommand, QStringLiteral("set needs NAME=VALUE"));

    // Every assignment is checked before anything is opened or written.
    std::vector<std::pair<const ItemDesc*, ItemValue>> changes;
    // Assignments start after the action word. For list, any assignment has already been refused,
    // so this loop does not run.
    for (qsizetype i = 1; i < parsed.positional.size(); ++i) {
        const QString& assignment = parsed.positional[i];
        const qsizetype eq = assignment.indexOf(u'=');
        // A name must come before the '=', so "=1" and "cbOnePartPer" without an '=' are both
        // reported as unknown switches.
        const ItemDesc* item = eq > 0 ? switchNamed(assignment.left(eq)) : nullptr;
        if (!item)
            return CliUsageError(kSwitchesCommand,
                                 QStringLiteral("there is no switch \"%1\"").arg(assignment));
        // The value is everything after the first '=', so "a=b=c" gives the value "b=c".
        const std::optional<ItemValue> value = switchValue(*item, assignment.mid(eq + 1));
        if (!value)
            return CliUsageError(kSwitchesCommand, QStringLiteral("\"%1\" is not a value of %2")
                                                       .arg(assignment.mid(eq + 1), latin1(item->control)));
        changes.emplace_back(item, *value);
    }

    ArgumentPrompter prompter(parsed.has("--yes"));
    OpenJobs jobs(prompter);
    if (!jobs.open("switches", {.machiningData = true, .readOnly = action == QLatin1String("list")}))
        return 2;
    TDxfData& data = jobs.startup().machining();
    CncSwitches& switches = data.switches();
    if (action == QLatin1String("set")) {
        for (const auto& [item, value] : changes)
            switches.setValue(ItemPlace{0, item->position}, value);
        if (!data.writeSwitches()) {
            std::fprintf(stderr, "voranta-cli switches: %s\n", shown(data.errorString()).constData());
            return 3;
        }
    }
    // The switches are printed after a set as well, showing the values just saved.
    printItems(switches);
    return 0;
}
