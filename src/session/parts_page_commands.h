#pragma once
// The Parts page of the main window without its widgets: the record commands of its three grids (parts,
// sheets, off cuts) with their enabled rules, deleting the marked parts, cloning, the Check command, the
// title sorts, the boolean cells, copying a rotation or an edging down the grid with Alt held, and the
// colours of the parts grid's cells.

#include "data/record_actions.h"
#include "data/record_buttons.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

class PartModel;
class RecordModel;
class Session;

// The texts of the Parts page, word for word.
namespace parts_page_text {
inline constexpr char kPageCaption[] = "Parts";
inline constexpr char kAdd[] = "Add";
inline constexpr char kDelete[] = "Delete";
inline constexpr char kEdit[] = "Edit";
inline constexpr char kSave[] = "Save";
inline constexpr char kCancel[] = "Cancel";
inline constexpr char kClone[] = "Clone";
inline constexpr char kCheck[] = "Check";
inline constexpr char kFilter[] = "Filter";
inline constexpr char kAdjust[] = "Adjust";
inline constexpr char kClear[] = "Clear";
inline constexpr char kPrint[] = "Print";
inline constexpr char kJoinery[] = "Joinery";
// Formatted with the number of marked parts of the job.
inline constexpr char kDeleteMarkedQuestion[] =
    "Do you want to delete the %1 marked parts? Proceed Yes or No";
inline constexpr char kDeleteOneMarkedQuestion[] = "Do you want to delete the marked part? Proceed Yes or No";
// The names of the undo steps: the number of parts, the part number.
inline constexpr char kDeletePartsStep[] = "Delete %1 parts";
inline constexpr char kClonePartStep[] = "Clone part %1";
inline constexpr char kCheckStep[] = "Check parts";
// Ours: the grids' headings, the count captions and the hints.
inline constexpr char kPartsHeading[] = "Parts";
inline constexpr char kSheetsHeading[] = "Sheets";
inline constexpr char kOffCutsHeading[] = "Off Cuts";
inline constexpr char kPartsCount[] = "Parts:";
inline constexpr char kSkippedCount[] = "Skipped:";
inline constexpr char kFilteredCount[] = "Filtered:";
inline constexpr char kSelectedCount[] = "Selected:";
inline constexpr char kSheetsCount[] = "Sheets:";
inline constexpr char kOffCutsCount[] = "Off cuts:";
inline constexpr char kPartsCountHint[] = "Parts of the job";
inline constexpr char kSkippedCountHint[] = "Part instances the last optimization could not place on a sheet";
inline constexpr char kFilteredCountHint[] = "Parts of the job that are filtered";
inline constexpr char kSelectedCountHint[] = "Parts of the job that are selected";
inline constexpr char kSheetsCountHint[] = "Sheet materials in stock";
inline constexpr char kOffCutsCountHint[] = "Off cuts of the selected sheet";
inline constexpr char kAddPartHint[] = "Add a part (Insert)";
inline constexpr char kDeletePartHint[] =
    "Delete the part; when it is marked, every marked part of the job. Hold Ctrl to skip the question";
inline constexpr char kEditPartHint[] = "Edit the part";
inline constexpr char kSavePartHint[] = "Save the part";
inline constexpr char kCancelPartHint[] = "Drop the changes of the part";
inline constexpr char kCloneHint[] = "Add a copy of the part with the next part number (Alt+C)";
inline constexpr char kCheckHint[] =
    "Mark every part that is not filtered, or clear every mark; with Alt held, mark the parts of this "
    "part's material";
inline constexpr char kFilterHint[] = "Hide the filtered parts, or show them again";
inline constexpr char kAdjustHint[] = "Show the sizes less their edge banding";
inline constexpr char kClearHint[] = "Clear the selection or the filter of the current material";
inline constexpr char kPrintPartsHint[] = "Print the parts list";
inline constexpr char kJoineryHint[] = "Open the joinery of the part";
inline constexpr char kAddSheetHint[] = "Add a sheet material (Insert)";
inline constexpr char kDeleteSheetHint[] = "Delete the sheet material; hold Ctrl to skip the question";
inline constexpr char kEditSheetHint[] = "Edit the sheet material";
inline constexpr char kSaveSheetHint[] = "Save the sheet material";
inline constexpr char kCancelSheetHint[] = "Drop the changes of the sheet material";
inline constexpr char kPrintSheetsHint[] = "Print the sheets with their off cuts";
inline constexpr char kAddOffCutHint[] = "Add an off cut of the selected sheet (Insert)";
inline constexpr char kDeleteOffCutHint[] = "Delete the off cut; hold Ctrl to skip the question";
inline constexpr char kEditOffCutHint[] = "Edit the off cut";
inline constexpr char kSaveOffCutHint[] = "Save the off cut";
inline constexpr char kCancelOffCutHint[] = "Drop the changes of the off cut";
inline constexpr char kPartsGridHint[] =
    "Space or a click in the box turns a mark over; double-click Edging, Rotation, Material or a size "
    "to open its editor; hold Alt on a rotation or edging and click rows to copy it";
inline constexpr char kSheetGridHint[] = "Space or a click in the box turns the grain over";
inline constexpr char kOffCutGridHint[] = "The off cuts of the selected sheet";
} // namespace parts_page_text

// The three grids of the page, numbered as their datasets.
enum class PageGrid : int { Parts = 0, Sheets = 1, OffCuts = 2 };

// The colours a cell is painted in instead of the grid's own.
struct CellColours {
    QColor fill;
    QColor text;
    bool operator==(const CellColours&) const = default;
};

// What the colours of a parts cell depend on.
struct PartCellFacts {
    bool dxf = false;     // the part's DXF file exists
    bool skipped = false; // the last optimization skipped the part
    int adjusted = 0;     // 2: the width is less its edge banding, 1: the length, 3: both
};

// The colours of a parts grid cell (a PartModel column), in this order, a later rule winning: the DXF cell
// of a part with a DXF file green with white text; every cell of a skipped part yellow with red text, except
// the boolean ones; the Width_ and Length_ cells of an adjusted size sky blue with blue text. The Edging
// cell keeps the grid's own colours. None: the grid's own colours.
std::optional<CellColours> PartCellColours(int column, const PartCellFacts& facts);

// Copying a rotation or an edging down the parts grid: Alt held on the Rotation or Edging cell remembers its
// value, each mouse release in the grid then writes it into the current row, and any key release forgets
// it. Only the state; PartsPageCommands writes.
class AltCopy {
public:
    // Alt is held with the grid on that PartModel column of the current row: the Rotation column remembers
    // the row's rotation (when it has a name), the Edging column its edging text; other columns change
    // nothing.
    void altHeld(int column, const PartModel& parts);
    void keyReleased();

    // What a mouse release writes into the current row: the rotation when it differs from the row's, the
    // edging when it is not empty; none of them when nothing is remembered.
    struct Write {
        std::optional<int> rotate;
        std::optional<QString> edging;
        bool empty() const { return !rotate && !edging; }
    };
    Write writeFor(const PartModel& parts) const;

    std::optional<int> rotation() const { return m_rotate; }
    std::optional<QString> edging() const { return m_edging; }

private:
    std::optional<int> m_rotate;
    std::optional<QString> m_edging;
};

class PartsPageCommands : public QObject {
    Q_OBJECT
public:
    explicit PartsPageCommands(Session& session, QObject* parent = nullptr);

    Session& session() { return m_session; }
    RecordModel& model(PageGrid grid) const;

    // --- Enabled commands and counts ---

    // Add, Delete, Edit, Save and Cancel of a grid from its record count and state; none while the session
    // is busy optimizing.
    RecordButtonStates buttons(PageGrid grid) const;
    // Clone and Adjust need a part to act on; none while busy.
    bool canClone() const;
    bool canCheck() const;
    int count(PageGrid grid) const;
    int skippedInstances() const;
    int filteredCount() const;
    int selectedCount() const;

    // --- Commands ---

    // A tool button of a grid: Delete on the parts grid is deleteParts, the rest run as NavigateAction does.
    bool runAction(PageGrid grid, RecordAction action, Confirm confirm = Confirm::Ask);
    // Delete on the parts grid. A current part that is not marked is deleted as any row is (its question
    // unless skipped). A marked one deletes every marked part of the job: the question names how many
    // (unless skipped), then one statement deletes them as one undo step, and the grid goes to the first
    // unmarked row from the current one on, else the last one before it.
    bool deleteParts(Confirm confirm = Confirm::Ask);
    // Clone (Alt+C): a copy of the current part with the next part number, as one undo step.
    bool clonePart();
    // Check: every part that is not filtered takes the opposite of the current part's mark, or, with
    // sameMaterial, the parts of its material are marked and the others cleared (filtered parts keep
    // theirs); one undo step.
    bool check(bool sameMaterial);

    // A boolean cell (Space, or a click in its box): the parts' Base, Flag and Option, the sheets' HasGrain,
    // inverted and saved at once. False for any other cell, or when refused.
    bool toggle(PageGrid grid, int column);
    // The cells shown as check boxes, and those a click in the box turns over (Base only with Space).
    static bool isCheckColumn(PageGrid grid, int column);
    static bool clickToggles(PageGrid grid, int column);
    // The parts cells whose editor is a dialog: Edging, Rotation, Material, Width_ and Length_.
    static bool opensDialog(int partColumn);

    // --- Title sorts ---

    // The sort tag of a grid's field by name (letter case aside), as its titles carry them; 0 when the
    // field does not sort.
    static QHash<QString, int> fieldTags(PageGrid grid);
    // The sorted title of the grid: its tag, negative when descending, 0 when the rows are in none of the
    // titles' orders.
    int sortColumn(PageGrid grid) const;
    // A click on a title: the sorted title turns the other way, another sorts ascending by its field list;
    // the current record stays current. False for a title that does not sort or when refused.
    bool sortByTitle(PageGrid grid, int tag);

    // --- The parts grid's view ---

    // The colours of a parts cell; none for the grid's own.
    std::optional<CellColours> cellColours(int row, int column) const;
    // Filter: hides the filtered parts or shows them again.
    bool setHideFiltered(bool hide);
    bool hideFiltered() const;
    // Adjust: the sizes shown less their edge banding (the ShowAdjusted setting).
    void setShowAdjusted(bool show);
    bool showAdjusted() const;

    // --- Alt copy ---

    void altHeld(int partColumn) { m_altCopy.altHeld(partColumn, parts()); }
    void keyReleased() { m_altCopy.keyReleased(); }
    // A mouse release in the parts grid: what Alt remembered is written into the current row and saved.
    // False when nothing was written.
    bool mouseReleased();
    const AltCopy& altCopy() const { return m_altCopy; }

signals:
    // The enabled commands or the counts may have changed.
    void changed();

private:
    PartModel& parts() const;
    // Refuses while the session is busy, telling the user; true when the command may go on.
    bool refuseWhileBusy();
    QString translated(const char* text) const;

    Session& m_session;
    AltCopy m_altCopy;
};
