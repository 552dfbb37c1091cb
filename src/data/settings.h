#pragma once
// The settings of the single Defaults row, driven by one table of its columns.

#include "core/stored_code.h"

#include <QString>

#include <algorithm>
#include <array>
#include <string_view>
#include <variant>

class QSqlDatabase;
class QVariant;

enum class SettingType { Real, Integer, Boolean, Text };

enum class SettingUse {
    LoadSave, // read at start-up and written by the settings save
    LoadOnly, // read; written by other operations (the current and the default job)
    SaveOnly, // written with the value of another column, never read
    Unused,   // present in the table only
};

// Corrections applied to a stored value when it is loaded.
enum class LoadRule {
    AsStored,
    UnitRange,      // a display unit outside 0..2 loads as 0
    EmptyIsFactory, // an empty text loads as the factory value
    ZeroIsFactory,  // 0 loads as the factory value
};

struct SettingColumn {
    std::string_view name;
    SettingType type;
    double factory;               // Real, Integer and Boolean (0 or 1) columns
    std::string_view factoryText; // Text columns
    SettingUse use;
    LoadRule rule = LoadRule::AsStored;
    std::string_view savedFrom = {}; // SaveOnly: the column whose value is saved here
    std::string_view control = {};   // the options editor's control, when it has one
    std::string_view caption = {};   // the label beside that control
};

namespace defaults_table {
using T = SettingType;
using U = SettingUse;
using R = LoadRule;

// The columns of Defaults in table order. Factory values are those of a database without a row; a column
// without a factory value in the table of settings holds 0 or the empty text.
// clang-format off
inline constexpr SettingColumn kColumns[] = {
    // name               type       factory  text             use          load rule          saved from     control               caption
    {"Kerf",              T::Real,    3.175,  {},              U::LoadSave, R::AsStored,       {},            "EditKerf",           "Default Saw Kerf"},
    {"TrimSheets",        T::Real,    0,      {},              U::LoadSave, R::AsStored,       {},            "EditTrimSheets",     "Trim Sheets all edges"},
    {"TrimParts",         T::Real,    0,      {},              U::Unused},
    {"SmallArea",         T::Real,    0,      {},              U::Unused},
    {"DisplayUnits",      T::Integer, 0,      {},              U::LoadSave, R::UnitRange},
    {"PrintColor",        T::Boolean, 1,      {},              U::LoadSave, R::AsStored,       {},            "cbPrinting",         "Printing"},
    {"ShowDescriptions",  T::Boolean, 1,      {},              U::LoadSave},
    {"ShowProgressBar",   T::Boolean, 1,      {},              U::LoadSave, R::AsStored,       {},            "cbShowProgress",     "Show Progress Bar"},
    {"ColorRotatedParts", T::Boolean, 1,      {},              U::LoadSave, R::AsStored,       {},            "cbColorRotated",     "Rotated Parts"},
    {"PartColor",         T::Integer, 15780518, {},            U::LoadSave, R::AsStored,       {},            "PanelPartColor",     "Parts Color"},
    {"RotatedColor",      T::Integer, 0xFFBFFF, {},            U::LoadSave, R::AsStored,       {},            "PanelRotatedColor",  "Rotated Parts Color"},
    {"SelectedColor",     T::Integer, 0xFFFFFF, {},            U::LoadSave, R::AsStored,       {},            "PanelSelectedColor", "Selected Color"},
    {"Strategy",          T::Integer, 2,      {},              U::SaveOnly, R::AsStored,       "DefaultPlan"},
    {"DefaultPlan",       T::Integer, 2,      {},              U::LoadSave, R::AsStored,       {},            "cbStrategy",         "Default Strategy"},
    {"Layout",            T::Integer, 0,      {},              U::LoadSave, R::AsStored,       {},            "Image",              "Default Nest Orientation"},
    {"Layout2",           T::Integer, 0,      {},              U::LoadSave, R::AsStored,       {},            "Image2",             "Print Nest Orientation"},
    {"View",              T::Integer, 40,     {},              U::LoadSave},
    {"DefaultWidth",      T::Real,    1220,   {},              U::LoadSave, R::AsStored,       {},            "EditDefaultWidth",   "Default Sheet Width"},
    {"DefaultHeight",     T::Real,    2440,   {},              U::LoadSave, R::AsStored,       {},            "EditDefaultHeight",  "Default Sheet Length"},
    {"CheckUpdates",      T::Boolean, 0,      {},              U::LoadSave, R::AsStored,       {},            "cbMetricForOptions", "Use Metric"},
    {"AutoAddSheets",     T::Boolean, 1,      {},              U::LoadSave, R::AsStored,       {},            "cbAutoAdd",          "Auto Add Sheets"},
    {"ImportName",        T::Text,    0,      "Tessaly Part List", U::LoadSave, R::AsStored,       {},            "cbImport",           "Import Column Map"},
    {"ShowImport",        T::Boolean, 0,      {},              U::LoadSave, R::AsStored,       {},            "cbShowImport",       "Always Show Import"},
    {"OptimizeOnOpen",    T::Boolean, 0,      {},              U::LoadSave, R::AsStored,       {},            "cbOptimize",         "Optimize"},
    {"ProjectName",       T::Text,    0,      "",              U::LoadOnly},
    {"Version",           T::Text,    0,      "",              U::Unused},
    {"ShowCaptions",      T::Boolean, 1,      {},              U::LoadSave, R::AsStored,       {},            "cbCaptions",         "Show Captions"},
    {"BatchLayout",       T::Boolean, 1,      {},              U::LoadSave, R::AsStored,       {},            "cb1",                "Sheet Layout"},
    {"BatchSummary",      T::Boolean, 1,      {},              U::LoadSave, R::AsStored,       {},            "cb2",                "Summary"},
    {"BatchLabels",       T::Boolean, 0,      {},              U::LoadSave, R::AsStored,       {},            "cb3",                "Labels"},
    {"BatchParts",        T::Boolean, 0,      {},              U::LoadSave, R::AsStored,       {},            "cb4",                "Parts"},
    {"BatchMaterials",    T::Boolean, 0,      {},              U::LoadSave, R::AsStored,       {},            "cb5",                "Materials"},
    {"ReportFormat",      T::Integer, 0,      {},              U::LoadSave},
    {"ReportUI",          T::Boolean, 1,      {},              U::LoadSave},
    {"ThumbNails",        T::Integer, 1,      {},              U::LoadSave, R::AsStored,       {},            "cbThumbNails",       "Thumbnails"},
    {"UsePartRotate",     T::Boolean, 1,      {},              U::LoadSave},
    {"MetricArea",        T::Boolean, 0,      {},              U::LoadSave, R::AsStored,       {},            "cbMetricArea",       "Sq Meters"},
    {"PaperSize",         T::Integer, 0,      {},              U::LoadSave, R::AsStored,       {},            "cbPaper",            "Paper Size:"},
    {"LabelCount",        T::Integer, 0,      {},              U::LoadSave, R::AsStored,       {},            "cbLabels",           "Label Qty:"},
    {"BarCode",           T::Boolean, 1,      {},              U::LoadSave, R::AsStored,       {},            "cbBarCode",          "Labels"},
    {"ShowCabinet",       T::Boolean, 1,      {},              U::LoadSave},
    {"ShowAdjusted",      T::Boolean, 0,      {},              U::LoadSave},
    {"RestorePartsGrid",  T::Boolean, 0,      {},              U::LoadSave, R::AsStored,       {},            "cbRestoreParts",     "Restore Parts Grid"},
    {"ShowReminders",     T::Boolean, 0,      {},              U::LoadSave, R::AsStored,       {},            "cbShowReminders",    "Show Reminders"},
    {"SelectFirstThumb",  T::Boolean, 0,      {},              U::LoadSave, R::AsStored,       {},            "cbSelectFirstThumb", "Select First Thumbnail"},
    {"Slide",             T::Integer, 0,      {},              U::LoadSave, R::AsStored,       {},            "EditSlide",          "Default Slide Value"},
    {"ReturnAfterEdit",   T::Integer, 2,      {},              U::LoadSave, R::AsStored,       {},            "cbBackToLayout",     "Back To Layout"},
    {"ShowNote",          T::Boolean, 0,      {},              U::LoadSave, R::AsStored,       {},            "cbShowNote",         "Show Project Note"},
    {"PrintedID",         T::Integer, 1,      {},              U::LoadSave, R::AsStored,       {},            "cbIdentity",         "Print Identifier"},
    {"Language",          T::Text,    0,      "en",            U::LoadSave, R::EmptyIsFactory, {},            "EditLanguage",       "Language File"},
    {"FontName",          T::Text,    0,      "MS Sans Serif", U::LoadSave, R::EmptyIsFactory, {},            "EditFontName",       "Font Name"},
    {"FontSize",          T::Integer, 8,      {},              U::LoadSave, R::ZeroIsFactory,  {},            "EditFontSize",       "Font Size"},
    {"DefaultProjectID",  T::Integer, 0,      {},              U::LoadOnly},
};
// clang-format on
} // namespace defaults_table

inline constexpr const auto& kDefaultsColumns = defaults_table::kColumns;

inline constexpr int kDefaultsColumnCount = int(std::size(kDefaultsColumns));

// Index of a column in kDefaultsColumns, or -1.
constexpr int DefaultsColumnIndex(std::string_view name) {
    for (int i = 0; i < kDefaultsColumnCount; ++i)
        if (kDefaultsColumns[i].name == name) return i;
    return -1;
}

// What is optimized again after parts were edited (ReturnAfterEdit).
enum class ReturnAfterEdit : int {
    NoOptimization = 0,  // returning to the layout optimizes nothing
    OptimizeCurrent = 1, // the material selected before the edit
    BatchOptimize = 2,   // every material
};
template <> inline constexpr int kStoredCodeCount<ReturnAfterEdit> = 3;
// The options editor's choices, by value.
inline constexpr const char* kReturnAfterEditNames[] = {"No Optimization", "Optimize Current Materials",
                                                        "Batch Optimize"};
static_assert(std::size(kReturnAfterEditNames) == kStoredCodeCount<ReturnAfterEdit>);

// A column name as a template argument, so that settings.get<"Kerf">() is checked when compiled.
template <std::size_t N> struct ColumnName {
    char text[N]{};
    consteval ColumnName(const char (&s)[N]) { std::copy_n(s, N, text); }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

template <SettingType> struct SettingCppType;
template <> struct SettingCppType<SettingType::Real> { using type = double; };
template <> struct SettingCppType<SettingType::Integer> { using type = int; };
template <> struct SettingCppType<SettingType::Boolean> { using type = bool; };
template <> struct SettingCppType<SettingType::Text> { using type = QString; };

template <ColumnName name> consteval int CheckedColumnIndex() {
    constexpr int i = DefaultsColumnIndex(name.view());
    static_assert(i >= 0, "not a column of Defaults");
    return i;
}
template <ColumnName name>
using SettingOf = typename SettingCppType<kDefaultsColumns[CheckedColumnIndex<name>()].type>::type;

// One value per column; the alternative always matches the column's type.
using SettingValue = std::variant<double, int, bool, QString>;

class Settings {
public:
    // Every column at its factory value.
    Settings();
    void setFactoryValues();

    template <ColumnName name> SettingOf<name> get() const {
        return std::get<SettingOf<name>>(m_values[CheckedColumnIndex<name>()]);
    }
    template <ColumnName name> void set(SettingOf<name> value) {
        m_values[CheckedColumnIndex<name>()] = std::move(value);
    }

    const SettingValue& value(int column) const { return m_values[column]; }
    // False, changing nothing, when the value is not of the column's type.
    bool setValue(int column, SettingValue value);

    bool operator==(const Settings&) const = default;

private:
    std::array<SettingValue, kDefaultsColumnCount> m_values;
};

SettingValue FactoryValue(const SettingColumn& column);
// A stored value as loaded: its load rule applied; null, or a value that is not of the column's type,
// gives the factory value.
SettingValue LoadedValue(const SettingColumn& column, const QVariant& stored);

// Reads the first Defaults row into settings. hasRow tells whether there was one; without a row the
// settings are left as they were.
bool LoadSettings(const QSqlDatabase& db, Settings& settings, bool& hasRow, QString* error);
// Writes every saved column: an UPDATE when the table has a row, else an INSERT. When debugFile is not
// empty the statement and its values are written there first.
bool SaveSettings(const QSqlDatabase& db, const Settings& settings, const QString& debugFile, QString* error);
