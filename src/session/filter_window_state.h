#pragma once
// The filter window and the Clear dialog without their widgets: the cabinet, part-number and part-type
// filters of the open job, the saved part-type selections, and clearing the filter or the selection. Each
// command that writes the job's parts is one undo step; afterwards the parts grid shows the marks anew, its
// counts follow, the material shown when the window opened is shown again, and filterChanged() lets the
// main window enable its Filter button.

#include "data/filter_selections.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <iterator>

class Session;

// The texts of the filter window, word for word, and ours: the hints and the names of the undo steps.
namespace filter_window_text {
inline constexpr char kCaption[] = "Filter";
inline constexpr char kCabinetSection[] = "1) Cabinet Filter";
inline constexpr char kCabinetLabel[] = "Filter out all Cabinets Except";
inline constexpr char kListHint[] = "Example: 4-7,12,14";
inline constexpr char kCurrentMaterial[] = "Show Current Material Only";
inline constexpr char kIncludeTypes[] = "Include 3) Parts by Type Filter";
inline constexpr char kApplyCabinets[] = "Apply &Cabinet Filter";
inline constexpr char kPartsSection[] = "2) Parts Filter by ID";
inline constexpr char kPartsLabel[] = "Filter out all Parts Except";
inline constexpr char kApplyParts[] = "Apply &Parts Filter";
inline constexpr char kTypesSection[] = "3) Parts Filter by Type";
inline constexpr char kApplyTypes[] = "Apply &Parts  by Type Filter";
inline constexpr char kToggleTypes[] = "Toggle Parts";
inline constexpr char kAddSelection[] = "Add";
inline constexpr char kDeleteSelection[] = "Delete";
inline constexpr char kUpdateSelection[] = "Update";
inline constexpr char kUncheckTypes[] = "Ckear";
inline constexpr char kClearFilter[] = "C&lear Filter";
inline constexpr char kFilterSelected[] = "Filter Selected";
inline constexpr char kClose[] = "Close";
// Ours: the main window's command, the hints and the names of the undo steps.
inline constexpr char kMenuItem[] = "&Filter";
inline constexpr char kMenuHint[] =
    "Filter out parts of the job by cabinet, part number, part type or selection";
inline constexpr char kCurrentMaterialHint[] = "Keep only parts of the material shown";
inline constexpr char kIncludeTypesHint[] = "Keep only parts of the types checked below";
inline constexpr char kApplyHint[] = "Filter out every other part (Enter in the list)";
inline constexpr char kApplyTypesHint[] = "Filter out every part of a type not checked";
inline constexpr char kToggleHint[] = "Check the types not checked and uncheck the others";
inline constexpr char kSelectionsHint[] = "The saved selections of part types";
inline constexpr char kAddHint[] = "Save the types checked as a new selection";
inline constexpr char kDeleteHint[] = "Delete the selection shown";
inline constexpr char kUpdateHint[] = "Save the types checked in the selection shown";
inline constexpr char kUncheckHint[] = "Uncheck every type";
inline constexpr char kClearFilterHint[] = "Filter out no part of the job";
inline constexpr char kFilterSelectedHint[] = "Filter out every part that is not selected";
inline constexpr char kAppliedList[] = "Kept:";
inline constexpr char kAppliedListHint[] = "The list the last filter kept";
inline constexpr char kStepCabinets[] = "Filter cabinets %1";
inline constexpr char kStepParts[] = "Filter parts %1";
inline constexpr char kStepTypes[] = "Filter part types %1";
inline constexpr char kStepSelected[] = "Filter selected parts";
inline constexpr char kStepClear[] = "Clear filter";
inline constexpr char kStepUnselect[] = "Clear selection";
inline constexpr char kStepClearBoth[] = "Clear filter and selection";
inline constexpr char kNotSaved[] = "The marks of the parts could not be saved.";
// The type boxes in part-type order.
inline constexpr const char* kTypeNames[] = {"Split Tops",
                                             "Tops",
                                             "Bottoms",
                                             "Shelves",
                                             "Fixed Shelves",
                                             "Dividers",
                                             "Left Sides",
                                             "Right Sides",
                                             "Corner Braces",
                                             "Blind Panels",
                                             "Backs",
                                             "Hangers",
                                             "Stretchers",
                                             "Sink Stretchers",
                                             "Doors",
                                             "Drawer Fronts",
                                             "Finished Ends",
                                             "Finished Backs",
                                             "Fillers",
                                             "Kicks",
                                             "Left Drawer Sides",
                                             "Right Drawer Sides",
                                             "Drawer Box Backs",
                                             "Drawer Box Fronts",
                                             "Drawer Bottoms",
                                             "Left Stiles",
                                             "Right Stiles",
                                             "Mid Stiles",
                                             "Top Rails",
                                             "Bottom Rails",
                                             "Mid Rails",
                                             "Left Partitions",
                                             "Finished Panels",
                                             "Left Doors",
                                             "Right Doors",
                                             "Tall Partitions",
                                             "Pullout Finish Fronts",
                                             "Right Partitions",
                                             "Combined Slabs"};
} // namespace filter_window_text

// The Clear dialog, word for word, and our hints.
namespace clear_dialog_text {
inline constexpr char kCaption[] = "Clear";
inline constexpr char kGroup[] = "Clearing Choices";
inline constexpr char kClearFilter[] = "Clear Filter Columns";
inline constexpr char kClearSelection[] = "Clear Selected Column";
inline constexpr char kClearFlags[] = "Clear Flags";
inline constexpr char kCancel[] = "Cancel";
inline constexpr char kClearFilterHint[] = "No part of the job is filtered out any more";
inline constexpr char kClearSelectionHint[] = "No part of the job is selected any more";
} // namespace clear_dialog_text

inline constexpr int kFilterTypeCount = int(std::size(filter_window_text::kTypeNames));

// After a command changed the marks of the job's parts: the parts grid reads its rows anew (when it shows
// the job) and counts them, and the line of the material of materialId is selected again (none for 0).
void ShowChangedMarks(Session& session, int materialId);

// The Clear dialog's command: the filter and/or the selection of every part of the open job cleared as one
// undo step, then shown. False (the user told) when it failed or was refused; true when there was nothing
// to do.
bool ClearPartFlags(Session& session, bool clearFilter, bool clearSelection);

class FilterWindowState : public QObject {
    Q_OBJECT
public:
    // Questions and messages go to the data module's prompter.
    explicit FilterWindowState(Session& session, QObject* parent = nullptr);

    // What a window does when it opens: takes the job and the material shown with its line. The saved
    // selections are read the first time (the first is chosen and its types checked). False, the user told,
    // when they cannot be read.
    bool open();

    int jobId() const { return m_jobId; }
    // The material shown when the window opened, and its line; 0 and -1 for none.
    int materialId() const { return m_materialId; }
    int materialLine() const { return m_materialLine; }
    bool hasMaterial() const { return m_materialId > 0; }

    // --- 1) Cabinet filter ---
    QString cabinetText;
    bool currentMaterialOnly = false;
    bool includeTypes = false;
    // --- 2) Parts filter by ID ---
    QString partsText;

    // --- 3) Parts filter by type ---
    bool typeChecked(int type) const;
    void setTypeChecked(int type, bool checked);
    // The types checked, ascending.
    QList<int> checkedTypes() const;
    // "Toggle Parts": every box turned over. "Ckear": every box unchecked.
    void toggleTypes();
    void uncheckTypes();

    // The saved selections and the one chosen (-1 for none).
    const QList<FilterSelection>& selections() const { return m_selections; }
    int currentSelection() const { return m_current; }
    // Checks exactly the types of that selection. False when it cannot be read (the user told).
    bool chooseSelection(int index);
    // "Add": a name asked, the types checked saved under it; the new selection is chosen.
    bool addSelection();
    // "Delete": the chosen selection goes; the next one (the previous one for the last) is chosen.
    bool deleteSelection();
    // "Update": the chosen selection keeps the types checked.
    bool updateSelection();

    // --- Commands on the job's parts; each one undo step, told to the user when refused or failed. ---
    bool applyCabinets();
    bool applyParts();
    bool applyTypes();
    // "C&lear Filter".
    bool clearFilter();
    // "Filter Selected".
    bool filterSelected();

    // The list the last filter kept, as the window's list label shows it.
    QString appliedList() const { return m_applied; }
    bool filterActive() const { return m_active; }

signals:
    // The boxes, the selections or the list changed: a window shows them anew.
    void changed();
    // A command changed the filter: the main window enables its Filter button.
    void filterChanged();

private:
    // Runs one filter command of the job as an undo step, then shows the result; activeAfter says whether
    // a filter is active once it succeeded.
    template <class Command> bool runFilter(const QString& stepName, bool activeAfter, Command command);
    bool mayRun();
    bool readSelections();
    void tell(const QString& text);
    QString translated(const char* text) const;

    Session& m_session;
    std::array<bool, kFilterTypeCount> m_types{};
    QList<FilterSelection> m_selections;
    int m_current = -1;
    bool m_selectionsRead = false;
    int m_jobId = 0;
    int m_materialId = 0;
    int m_materialLine = -1;
    QString m_applied;
    bool m_active = false;
};
