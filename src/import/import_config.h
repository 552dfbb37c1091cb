#pragma once
// Import configurations: which file column feeds each slot, the defaults of unmapped slots, delimiter,
// header line and units, stored by name in the Import table.

#include "import/import_slots.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Units as stored: 1 millimetres, 2 inches; 0 for a configuration that does not exist.
inline constexpr int kImportUnitsMillimetres = 1;
inline constexpr int kImportUnitsInches = 2;

struct ImportConfig {
    QString name;
    bool hasHeader = false;
    // Per slot: 0 for the default, k for the k-th column of the file, -1 when nothing is chosen.
    std::array<int, kImportSlotCount> maps{};
    std::array<QString, kImportSlotCount> defaults;
    int units = 0;
    QString delimiter; // only its first character is used

    bool inches() const { return units == kImportUnitsInches; }
    bool operator==(const ImportConfig&) const = default;
};

// What a name that is not in the table reads as: every choice 0, every default one blank, units 0, no
// header line and no delimiter.
ImportConfig UnknownImportConfig(const QString& name);

// The stored lists: split at "," from the left; a missing or non-numeric choice is -1, a missing default
// is empty. Joined back with "," and the surrounding blanks trimmed.
std::array<int, kImportSlotCount> ParseImportMaps(const QString& text);
std::array<QString, kImportSlotCount> ParseImportDefaults(const QString& text);
QString JoinImportMaps(const std::array<int, kImportSlotCount>& maps);
QString JoinImportDefaults(const std::array<QString, kImportSlotCount>& defaults);
// A default the stored list cannot hold (it holds a ","), as the message the user sees; empty when
// every default can be stored.
QString UnstorableDefault(const ImportConfig& config);

// The Import table; every value is bound.
class ImportConfigStore {
public:
    explicit ImportConfigStore(const QSqlDatabase& db) : m_db(db) {}

    QString errorString() const { return m_error; }
    // The configuration names in table order; none on a database error.
    std::optional<QStringList> names();
    // The configuration of that exact name; UnknownImportConfig when there is none; none on an error.
    std::optional<ImportConfig> read(const QString& name);
    // Whether a configuration of that exact name exists; none on an error.
    std::optional<bool> exists(const QString& name);
    // Updates the row of config.name, or appends one.
    bool write(const ImportConfig& config);
    bool remove(const QString& name);

private:
    bool fail(const QString& what, const QString& why);

    QSqlDatabase m_db;
    QString m_error;
};
