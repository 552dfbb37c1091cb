#pragma once
// The "Importing" dialog without its widgets: the configuration box, header, units and delimiter, per
// slot the column choice, default and example, the preview of the file and the commands Add, Save,
// Delete, Undo, Match and Cancel. A dialog shows this state and forwards its controls' changes.

#include "core/prompter.h"
#include "core/units.h"
#include "import/import_config.h"

#include <QObject>
#include <QStringList>

#include <array>

class Settings;

namespace import_text {
inline constexpr char kCaption[] = "Importing - ";
inline constexpr char kIgnore[] = "Ignore";
inline constexpr char kColumnChoice[] = "Col %1 - %2";
inline constexpr char kAddTitle[] = "Add Import Configuration";
inline constexpr char kAddPrompt[] = "Import Configuration Name";
inline constexpr char kNameEmpty[] = "Please provide an Import Configuration Name.";
inline constexpr char kNameUsed[] = "Import Configuration Name already used. Please provide a unique name.";
inline constexpr char kConfirmDelete[] = "Do you wish to delete this Import Configuration?";
inline constexpr const char* kUnits[] = {"Millimeters", "Inches"};
} // namespace import_text

// The texts of the Importing dialog's own controls.
namespace import_window_text {
inline constexpr char kAdd[] = "Add";
inline constexpr char kDelete[] = "Delete";
inline constexpr char kUndo[] = "Undo";
inline constexpr char kSave[] = "Save";
inline constexpr char kMatch[] = "Match";
inline constexpr char kImport[] = "Import";
inline constexpr char kCancel[] = "Cancel";
inline constexpr char kAddHint[] = "Save the settings shown as a new import configuration";
inline constexpr char kDeleteHint[] = "Delete the selected import configuration";
inline constexpr char kUndoHint[] = "Show the selected import configuration as saved";
inline constexpr char kSaveHint[] = "Save the settings shown into the selected import configuration";
inline constexpr char kMatchHint[] = "Choose for every field the column of the same name";
inline constexpr char kImportHint[] = "Import the file with the selected import configuration";
inline constexpr char kCancelHint[] = "Close without importing";
inline constexpr char kConfiguration[] = "Import Configuration";
inline constexpr char kHeader[] = "First Row has Column Names";
inline constexpr char kUnits[] = "Units";
inline constexpr char kDelimiter[] = "Delimiter";
inline constexpr char kFileStart[] = "Start of the file";
inline constexpr char kFieldHeading[] = "Field";
inline constexpr char kColumnHeading[] = "Column";
inline constexpr char kDefaultHeading[] = "Default";
inline constexpr char kExampleHeading[] = "Example";
} // namespace import_window_text

class ImportDialogState : public QObject {
    Q_OBJECT
public:
    ImportDialogState(const QSqlDatabase& db, Settings& settings, Prompter& prompter,
                      QObject* parent = nullptr);
    void setTranslator(Translator translate) { m_translate = std::move(translate); }

    // Opens the state for a file: the configuration names, ImportName selected, the file's lines, the
    // configuration loaded. False, with errorString(), when the file cannot be read or the database fails.
    bool open(const QString& path);
    QString errorString() const { return m_error; }
    QString caption() const;
    // The first lines of the file as they stand, for the user to see its delimiter and header.
    QString fileStart() const;

    // The configuration box.
    const QStringList& configNames() const { return m_names; }
    int selectedConfig() const { return m_selected; }
    QString selectedName() const { return m_selected < 0 ? QString() : m_names[m_selected]; }
    // Choosing an entry of the box loads that configuration.
    bool selectConfig(int index);
    // Loads the configuration of that name into the state (a name not in the table reads as empty).
    bool loadConfig(const QString& name);

    // The controls that together with the slots make a configuration.
    bool header() const { return m_current.header; }
    void setHeader(bool on);
    // 0 millimetres, 1 inches, -1 none.
    int unitsIndex() const { return m_current.units; }
    void setUnitsIndex(int index);
    QString delimiter() const { return m_current.delimiter; }
    void setDelimiter(const QString& delimiter);
    QString defaultText(int slot) const { return m_current.defaults[std::size_t(slot)]; }
    void setDefaultText(int slot, const QString& text);
    // 0 "<Ignore>", k the k-th column, -1 nothing chosen.
    int columnChoice(int slot) const { return m_current.choices[std::size_t(slot)]; }
    void setColumnChoice(int slot, int choice);

    // The entries of every column box: the column names with a header line, else "Col k - example".
    QStringList columnItems() const { return m_current.header ? m_columnNames : m_choiceTexts; }
    // The default box of a slot is shown only while the slot takes no column.
    bool defaultVisible(int slot) const { return columnChoice(slot) == 0; }
    // The example value of the slot's column; empty for none.
    QString exampleText(int slot) const;

    // Something differs from the configuration as loaded.
    bool isChanged() const { return m_current != m_saved; }
    bool undoEnabled() const { return isChanged(); }
    bool saveEnabled() const { return isChanged(); }
    bool importEnabled() const { return m_selected >= 0 && !isChanged(); }
    bool matchEnabled() const { return m_current.header; }
    bool deleteEnabled() const { return m_selected >= 0; }

    // Each slot takes the column whose name is its match name (letter case aside); -1 when none is.
    void match();
    // Asks for a name and saves the current state under it. False when nothing was added.
    bool add();
    // Writes the current state into the selected configuration and makes it the one used; with none
    // selected it asks for a name as add() does.
    bool save();
    // After the confirmation, deletes the selected configuration and selects its neighbour.
    bool remove();
    void undo();
    // Back to the configuration used when the dialog opened.
    void cancel();

    // The configuration as the controls now hold it, under the selected name.
    ImportConfig currentConfig() const;

signals:
    // Any part of the state changed; a dialog reads it all again.
    void stateChanged();

private:
    struct Controls {
        bool header = false;
        int units = -1;
        QString delimiter;
        std::array<QString, kImportSlotCount> defaults;
        std::array<int, kImportSlotCount> choices{};
        bool operator==(const Controls&) const = default;
    };

    void readPreview();
    void fillColumnBoxes();
    bool writeConfig(const QString& name);
    void setImportName(const QString& name);
    QString translated(const char* text) const;
    bool fail(const QString& error);

    ImportConfigStore m_store;
    Settings& m_settings;
    Prompter& m_prompter;
    Translator m_translate;
    QString m_error;

    QString m_path;
    QString m_text; // the start of the file
    QStringList m_names;
    int m_selected = -1;
    QString m_openedName;

    Controls m_current, m_saved;
    QStringList m_columnNames; // "<Ignore>" and the first line's fields, trimmed
    QStringList m_matchNames;  // the same in lower case
    QStringList m_examples;    // "" and the second line's fields, trimmed
    QStringList m_choiceTexts; // "<Ignore>" and "Col k - example"
};
