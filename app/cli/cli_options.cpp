/*
 * Parses a command's arguments against its CliCommand table and builds its usage and error texts
 * from that same table. ParseCliArgs first scans for a help request, then sorts each argument into
 * a positional one or an option value in CliArgs. CliUsage, CliOverview and CliUsageError all
 * render the synopsis through forms, so each text starts every line with "voranta-cli NAME" in the
 * same way.
 */
#include "cli_options.h"

#include "cli_text.h"

#include <cstdio>

namespace {

// Matches the whole name exactly, so the caller must cut "--kerf=5" down to "--kerf" first; null
// means the table has no such option.
const CliOption* findOption(const CliCommand& command, QStringView name) {
    for (const CliOption& option : command.options)
        if (name == QLatin1String(option.name)) return &option;
    return nullptr;
}

// The left column of the options list: "--kerf MM" for an option with a value, only "--kerf" for a
// flag.
QString optionTitle(const CliOption& option) {
    QString title = QLatin1String(option.name);
    if (option.value) title += u' ' + QLatin1String(option.value);
    return title;
}

// Gives one full command line per synopsis line. An empty synopsis still gives one empty form,
// because split keeps it, and that form becomes "voranta-cli jobs" with no trailing space.
QStringList forms(const CliCommand& command) {
    QStringList lines;
    for (const QString& form : QString::fromLatin1(command.synopsis).split(u'\n'))
        lines << QStringLiteral("voranta-cli %1%2%3")
                     .arg(QLatin1String(command.name), form.isEmpty() ? QString() : QStringLiteral(" "),
                          form);
    return lines;
}

} // namespace

CliParse ParseCliArgs(const CliCommand& command, const QStringList& args, CliArgs& out) {
    // Cleared first, so nothing from an earlier parse is left in out.
    out = CliArgs{};
    // --help anywhere before "--" asks for the usage, whatever else the line holds.
    for (const QString& arg : args) {
        if (arg == QLatin1String("--")) break;
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            std::fputs(shown(CliUsage(command)).constData(), stdout);
            return CliParse::Help;
        }
    }
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (!optionsEnded && arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // After "--", every argument is positional, "--help" included. Before it, anything that
        // does not start with "--", such as "-5" or a file name, is positional too.
        if (optionsEnded || !arg.startsWith(QLatin1String("--"))) {
            out.positional << arg;
            continue;
        }
        // "--unit=dec" splits at the first '=' into "--unit" and "dec"; "--unit=" gives an empty
        // value.
        const qsizetype equals = arg.indexOf(u'=');
        const QString name = equals < 0 ? arg : arg.left(equals);
        const CliOption* option = findOption(command, name);
        if (!option) {
            CliUsageError(command, QStringLiteral("unknown option \"%1\"").arg(name));
            return CliParse::Error;
        }
        if (!option->value) {
            if (equals >= 0) {
                CliUsageError(command, QStringLiteral("%1 takes no value").arg(name));
                return CliParse::Error;
            }
            // A flag is stored with an empty value; only has() is asked of it.
            out.set(name, QString());
        } else if (equals >= 0) {
            out.set(name, arg.mid(equals + 1));
        } else if (i + 1 < args.size()) {
            // The next argument is taken as the value whatever it holds, so "--job --yes" sets
            // --job to "--yes". A repeated option overwrites the earlier one, so the last one
            // given wins.
            out.set(name, args[++i]);
        } else {
            CliUsageError(command, QStringLiteral("%1 expects %2").arg(name, QLatin1String(option->value)));
            return CliParse::Error;
        }
    }
    return CliParse::Run;
}

QString CliUsage(const CliCommand& command) {
    const QStringList lines = forms(command);
    // lines is never empty, because forms always yields at least one entry. The other forms are
    // indented seven spaces so that they line up under the first one after "usage: ".
    QString text = QStringLiteral("usage: %1\n").arg(lines.first());
    for (qsizetype i = 1; i < lines.size(); ++i)
        text += QStringLiteral("       %1\n").arg(lines[i]);
    text += u'\n' + QString::fromLatin1(command.summary) + u'\n';
    static const CliOption help{"--help", nullptr, "shows this text"};
    // The width covers every option title and also --help, which is listed last but is not in the
    // table; for example, "--unit mm|frac|dec" (18) against "--help" (6) gives 18.
    qsizetype width = optionTitle(help).size();
    for (const CliOption& option : command.options)
        width = std::max(width, optionTitle(option).size());
    text += QStringLiteral("\noptions:\n");
    auto line = [&](const CliOption& option) {
        text += QStringLiteral("  %1  %2\n")
                    .arg(optionTitle(option), -int(width))
                    .arg(QLatin1String(option.help));
    };
    for (const CliOption& option : command.options)
        line(option);
    line(help);
    return text;
}

QString CliOverview(std::span<const CliCommand* const> commands) {
    QString text = QStringLiteral("usage:\n");
    for (const CliCommand* command : commands)
        for (const QString& form : forms(*command))
            text += QStringLiteral("  %1\n").arg(form);
    text +=
        QStringLiteral("\n\"voranta-cli COMMAND --help\" tells what a command does and lists its options; "
                       "\"voranta-cli --version\" prints the version.\n"
                       "The data folder is $VORANTA_DATA_DIR, else Documents/Tessaly32.\n");
    return text;
}

int CliUsageError(const CliCommand& command, const QString& why) {
    // The message and the usage both pass through shown, so control characters in an argument the
    // user typed are escaped. The forms are joined with the same seven-space indent that CliUsage
    // uses.
    std::fprintf(stderr, "voranta-cli %s: %s\n%s(\"voranta-cli %s --help\" lists the options)\n",
                 command.name, shown(why).constData(),
                 shown(QStringLiteral("usage: %1\n").arg(forms(command).join(QStringLiteral("\n       "))))
                     .constData(),
                 command.name);
    return 2;
}
