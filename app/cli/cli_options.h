#pragma once
// The options of a command, written once as a table: the parser and the usage text both read it, so what
// a command accepts and what its --help says cannot drift apart.

#include <QHash>
#include <QString>
#include <QStringList>

#include <span>

struct CliOption {
    const char* name;  // "--kerf"
    const char* value; // what its value is called ("MM"); null for a flag
    const char* help;
};

struct CliCommand {
    const char* name;     // "pack"
    const char* synopsis; // the forms after the command's name, one per line ("[options] FILE")
    const char* summary;  // what the command does, in a sentence or two
    std::span<const CliOption> options;
};

// The arguments of one run of a command: the plain ones in order and the options given, by name.
class CliArgs {
public:
    QStringList positional;

    bool has(const char* name) const { return m_values.contains(QLatin1String(name)); }
    // The option's value (the last one given), else fallback.
    QString value(const char* name, const QString& fallback = {}) const {
        return m_values.value(QLatin1String(name), fallback);
    }
    void set(const QString& name, const QString& value) { m_values.insert(name, value); }

private:
    QHash<QString, QString> m_values;
};

enum class CliParse {
    Run,   // the arguments are sound
    Help,  // --help or -h: the usage was printed on standard output
    Error, // an unknown option or a missing value: said on standard error with the usage
};

// Reads the arguments after the command's name. Options are "--name VALUE" or "--name=VALUE"; "--" ends
// them; any other argument, "-5" included, is a plain one.
CliParse ParseCliArgs(const CliCommand& command, const QStringList& args, CliArgs& out);

// The command's usage: its forms, what it does and its options.
QString CliUsage(const CliCommand& command);
// Every command's forms, for voranta-cli --help.
QString CliOverview(std::span<const CliCommand* const> commands);

// "voranta-cli COMMAND: why" and where the usage is, on standard error; returns the usage exit code (2).
int CliUsageError(const CliCommand& command, const QString& why);

// Runs the exit code of a parse that did not end in Run: 0 for Help, 2 for Error.
inline int CliParseExit(CliParse parse) {
    return parse == CliParse::Help ? 0 : 2;
}
