/*
 * Maps the "Setup" section of an INI file onto SetupConfig through kSetupKeys, where each key
 * names a member by pointer-to-member and gives that member's default as file text. assign parses
 * text into a member according to its type, and format turns the member back into text, so
 * defaults and file values take the same path. ReadSetupConfig lays the file's values over
 * DefaultSetupConfig. The writers go through writeKeys, which reads the existing file, replaces
 * only the chosen keys and writes the file back through QSaveFile.
 */
#include "data/setup_config.h"

#include "data/data_folder.h"
#include "data/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <variant>

namespace {

const QString kSection = QStringLiteral("Setup");

using Member = std::variant<QString SetupConfig::*, bool SetupConfig::*, int SetupConfig::*>;

// The variant alternative held in member decides how the key's text is parsed and formatted.
struct SetupKey {
    const char* name;
    Member member;
    const char* defaultValue; // as written in the file
};

// The keys of the "Setup" section with the values a key missing from an existing file takes.
const SetupKey kSetupKeys[] = {
    {"DatabaseName", &SetupConfig::databaseName, "voranta.db"},
    {"ListDbNames", &SetupConfig::listDbNames, "0"},
    {"SumReadOnly", &SetupConfig::sumReadOnly, "1"},
    {"Debug", &SetupConfig::debug, "0"},
    {"Top", &SetupConfig::top, "0"},
    {"Left", &SetupConfig::left, "0"},
    {"Width", &SetupConfig::width, "230"},
    {"Height", &SetupConfig::height, "700"},
    {"CamProgram", &SetupConfig::camProgram, "C:\\Program Files\\VCarve Pro 12.5\\x64\\VCarvePro.exe"},
    {"DxfTwice", &SetupConfig::dxfTwice, "0"},
    {"DxfCount", &SetupConfig::dxfCount, "1"},
    {"Brantel", &SetupConfig::brantel, "0"},
};

// Integers as profile files hold them: decimal or 0x hexadecimal, with an optional sign.
bool parseInt(const QString& text, int& value) {
    // Examples: " +42 " gives 42, "-0x10" gives -16 and "0X1f" gives 31; the sign is stripped
    // before the 0x check, so the sign may precede the prefix.
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t = t.mid(1);
    }
    bool ok = false;
    const qlonglong v = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? t.mid(2).toLongLong(&ok, 16)
                                                                               : t.toLongLong(&ok, 10);
    const qlonglong signedValue = negative ? -v : v;
    // Text that does not parse, or a value beyond int's range, fails and leaves value as it was.
    if (!ok || signedValue < INT_MIN || signedValue > INT_MAX) return false;
    value = int(signedValue);
    return true;
}

bool parseBool(const QString& text, bool& value) {
    const QString t = text.trimmed().toLower();
    // Words are accepted as well as numbers: "Yes" is true, and through parseInt "2" and "0x1" are
    // true while "0" is false.
    if (t == QLatin1String("true") || t == QLatin1String("yes")) return value = true, true;
    if (t == QLatin1String("false") || t == QLatin1String("no")) return value = false, true;
    int n = 0;
    if (!parseInt(t, n)) return false;
    value = n != 0;
    return true;
}

// Sets the member from text; false when the text is not of the member's type.
bool assign(SetupConfig& config, const Member& member, const QString& text) {
    // Text members take the text unchanged and always succeed; bool and int members are parsed in
    // place, so a failed parse keeps the member's previous value.
    if (auto m = std::get_if<QString SetupConfig::*>(&member)) return config.*(*m) = text, true;
    if (auto m = std::get_if<bool SetupConfig::*>(&member)) return parseBool(text, config.*(*m));
    return parseInt(text, config.*std::get<int SetupConfig::*>(member));
}

QString format(const SetupConfig& config, const Member& member) {
    if (auto m = std::get_if<QString SetupConfig::*>(&member)) return config.*(*m);
    if (auto m = std::get_if<bool SetupConfig::*>(&member))
        return config.*(*m) ? QStringLiteral("1") : QStringLiteral("0");
    return QString::number(config.*std::get<int SetupConfig::*>(member));
}

bool readFile(const QString& path, QByteArray& bytes, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    bytes = file.readAll();
    return true;
}

// Rewrites the named keys (every key when none is named) of the file from config, keeping everything
// else it holds.
bool writeKeys(const QString& path, const SetupConfig& config, std::initializer_list<const char*> keys,
               QString* error) {
    QByteArray bytes;
    // A file that exists but cannot be read must not be replaced by one holding only our keys.
    if (QFileInfo::exists(path) && !readFile(path, bytes, error)) return false;
    // A missing file leaves bytes empty, so the keys go into a new file that holds nothing else.
    IniFile ini = IniFile::parse(bytes);
    for (const SetupKey& key : kSetupKeys) {
        // Key names must match exactly, letter case included; an empty key list selects every key.
        const bool named =
            std::any_of(keys.begin(), keys.end(), [&](const char* n) { return qstrcmp(n, key.name) == 0; });
        if (named || keys.size() == 0)
            ini.setValue(kSection, QLatin1String(key.name), format(config, key.member));
    }
    // The old file stays in place until commit succeeds.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(ini.serialize()) < 0 || !file.commit()) {
        if (error) *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

SetupConfig DefaultSetupConfig() {
    SetupConfig config;
    // Marked as existing because these are the values of a file that holds every key.
    config.fileExists = true;
    for (const SetupKey& key : kSetupKeys)
        assign(config, key.member, QLatin1String(key.defaultValue));
    return config;
}

bool ReadSetupConfig(const QString& path, SetupConfig& config, QString* error) {
    // Resetting first means that a missing or unreadable file leaves config with empty texts,
    // zeros, false and fileExists false.
    config = SetupConfig();
    if (!QFileInfo::exists(path)) return true;
    QByteArray bytes;
    if (!readFile(path, bytes, error)) return false;
    const IniFile ini = IniFile::parse(bytes);
    // File values are laid over the defaults, so a key that is absent or fails to parse keeps its
    // default.
    config = DefaultSetupConfig();
    for (const SetupKey& key : kSetupKeys) {
        const std::optional<QString> text = ini.value(kSection, QLatin1String(key.name));
        if (text) assign(config, key.member, *text);
    }
    // Lower-cased after the overlay, so "Voranta.DB" in the file reads as "voranta.db".
    config.databaseName = config.databaseName.toLower();
    return true;
}

bool SaveDatabaseName(const DataFolder& folder, const QString& databaseName, QString* error) {
    // Only DatabaseName is written, so the other members of this config are never used.
    SetupConfig config;
    config.databaseName = databaseName;
    return writeKeys(folder.configPath(), config, {"DatabaseName"}, error);
}

bool SaveMachineSettings(const DataFolder& folder, const SetupConfig& config, QString* error) {
    return writeKeys(folder.configPath(), config, {"CamProgram", "DxfTwice", "DxfCount", "ListDbNames"},
                     error);
}

bool SaveWindowPlacement(const DataFolder& folder, const SetupConfig& config, QString* error) {
    return writeKeys(folder.configPath(), config, {"Top", "Left", "Width", "Height"}, error);
}

bool WriteDefaultSetupConfig(const DataFolder& folder, QString* error) {
    // An existing file is kept as it is, even when it lacks some keys.
    if (QFileInfo::exists(folder.configPath())) return true;
    const SetupConfig config = DefaultSetupConfig();
    return writeKeys(folder.configPath(), config, {}, error);
}
