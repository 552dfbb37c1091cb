// voranta-cli settings: the main options of the options editor by their control names, read and written
// through the editor's own model, so a script configures a shop as the window would.
#include "cli_text.h"
#include "commands.h"

#include "open_jobs.h"

#include "session/options_editor.h"

#include <cstdio>

namespace {

// The only option, --yes, is handed to the ArgumentPrompter below, which is the prompter OpenJobs
// asks while it opens the jobs.
constexpr CliOption kSettingsOptions[] = {
    {"--yes", nullptr, "answers a confirmation of the start-up"},
};

// The controls of the "Main Options" page, in the page's order.
QList<int> mainOptionControls(const OptionsEditor& editor) {
    // Holds indices into editor.controls(), not positions within the page, so they can go straight
    // to editor.text() and editor.setText(); a control on any other page is never included.
    QList<int> controls;
    for (int i = 0; i < editor.controls().size(); ++i)
        if (editor.controls()[i].page == EditorPage::MainOptions) controls.append(i);
    return controls;
}

void printControls(const OptionsEditor& editor) {
    for (int i : mainOptionControls(editor)) {
        const EditorControl& control = editor.controls()[i];
        // Three columns: the control name padded to 20, the value as editor.text() gives it
        // (lengths in the display unit) padded to 28, then the caption.
        std::printf("%-20s %-28s %s\n", shown(control.name).constData(), shown(editor.text(i)).constData(),
                    shown(control.caption).constData());
    }
}

int failure(const QString& why) {
    std::fprintf(stderr, "voranta-cli settings: %s\n", shown(why).constData());
    // Exit code 2 covers an unknown name and a refused value, the same code a failed open gives; 3
    // is kept for a failed save.
    return 2;
}

} // namespace

const CliCommand kSettingsCommand{
    "settings", "[list]\nget NAME\nset NAME=VALUE...",
    "The main options of the options editor by its control names (EditKerf, EditTrimSheets, cbStrategy, "
    "cbAutoAdd ...): list shows each with its value as the editor shows it, get prints one value, set "
    "types the values into the editor's boxes and saves the page as \"Save Options\" does. Lengths are "
    "typed in the display unit (EditKerf=1/8\" in fractional inches), check boxes take 1 or 0, drop-downs "
    "an entry's text or its number. Nothing is saved when one value is refused.",
    kSettingsOptions};

int SettingsCommand(const QStringList& args) {
    CliArgs parsed;
    if (const CliParse parse = ParseCliArgs(kSettingsCommand, args, parsed); parse != CliParse::Run)
        return CliParseExit(parse);
    // With no words at all the action is list, so a bare "settings" prints the page.
    const QString action = parsed.positional.value(0, QStringLiteral("list"));
    const bool list = action == QLatin1String("list"), get = action == QLatin1String("get"),
               set = action == QLatin1String("set");
    if (!list && !get && !set)
        return CliUsageError(kSettingsCommand,
                             QStringLiteral("expected list, get NAME or set NAME=VALUE..."));
    if (list && parsed.positional.size() > 1)
        return CliUsageError(kSettingsCommand, QStringLiteral("list takes no names"));
    if (get && parsed.positional.size() != 2)
        return CliUsageError(kSettingsCommand, QStringLiteral("get takes one name"));
    if (set && parsed.positional.size() < 2)
        return CliUsageError(kSettingsCommand, QStringLiteral("set needs NAME=VALUE"));

    ArgumentPrompter prompter(parsed.has("--yes"));
    OpenJobs jobs(prompter);
    // The jobs are opened read-only unless the action is set, so list and get cannot write; a
    // failed open ends with 2.
    if (!jobs.open("settings", {.machiningData = true, .readOnly = !set})) return 2;
    OptionsEditor editor(jobs.data(), jobs.startup().machining(), &jobs.store());
    editor.prepare();
    const QList<int> mainControls = mainOptionControls(editor);
    // indexOf can name controls of every page; a name that is unknown or belongs to another page
    // gives -1, so get and set reach only the main options.
    const auto controlNamed = [&](const QString& name) {
        const int index = editor.indexOf(name);
        return mainControls.contains(index) ? index : -1;
    };

    if (get) {
        const int index = controlNamed(parsed.positional[1]);
        if (index < 0)
            return failure(QStringLiteral("there is no main option \"%1\"").arg(parsed.positional[1]));
        std::printf("%s\n", shown(editor.text(index)).constData());
        return 0;
    }
    if (set) {
        // Every value is typed into its box first; the page is saved only when every box took its value.
        for (qsizetype i = 1; i < parsed.positional.size(); ++i) {
            const QString& assignment = parsed.positional[i];
            const qsizetype eq = assignment.indexOf(u'=');
            // eq > 0 requires a name before '=': "=5" or a word without '=' gives index -1 and the
            // "no main option" error before mid(eq + 1) is used.
            const int index = eq > 0 ? controlNamed(assignment.left(eq)) : -1;
            if (index < 0) return failure(QStringLiteral("there is no main option \"%1\"").arg(assignment));
            // Returning here skips saveOptions(), so boxes already filled from earlier assignments
            // are never saved.
            if (!editor.setText(index, assignment.mid(eq + 1)))
                return failure(QStringLiteral("%1 was refused; nothing was saved").arg(assignment));
        }
        // A save refused by the editor exits with 3, apart from the usage and lookup errors that
        // exit with 2.
        if (!editor.saveOptions()) return 3;
    }
    // Reached by list and after a successful set, so a set prints every value as the editor now
    // reads it back, e.g. a kerf typed as 1/8" shown in the display unit.
    printControls(editor);
    return 0;
}
