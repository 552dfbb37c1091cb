#pragma once
// What the layout page shows of the current material, without widgets: the shown sheets, the current one
// and its parts in drawing order, the selected part, the parts marked from the plan and the marked sheets.
// A view reports clicks as indexes; the marks go to the database through LayoutMarks.

#include "session/layout_marks.h"

#include <QObject>

#include <unordered_set>
#include <vector>

// The texts of the layout page, its part list and the nest view.
namespace layout_text {
inline constexpr char kLayout[] = "Layout";
inline constexpr char kLayoutHint[] = "Turn the plan: as cut, mirrored left-right, both ways, top-bottom";
inline constexpr char kFit[] = "Fit";
inline constexpr char kFitHint[] = "Show the whole sheet (the wheel zooms, a drag pans)";
inline constexpr char kNest[] = "View";
inline constexpr char kNestHint[] =
    "Which cabinets each sheet holds, and which sheets each cabinet's parts lie on";
inline constexpr char kShowCuts[] = "Show cuts";
inline constexpr char kShowCutsHint[] = "Number the saw's cuts on the sheet, in the order the saw makes them";
inline constexpr char kViewHint[] =
    "Hold down Alt, Ctrl or Shift and click Left Mouse button on a part.\nAlt-Jump to Parts Grid.\n"
    "Ctrl+Shift-Jump to Joinery Form.\nShift-Jump to Options Form.";
} // namespace layout_text

namespace nest_text {
inline constexpr char kCaption[] = "Nest View";
inline constexpr char kViewBy[] = "View By";
inline constexpr char kCabinet[] = "Cabinet";
inline constexpr char kSheet[] = "Sheet";
inline constexpr char kCabinetList[] = "Cabinet List";
inline constexpr char kSheetList[] = "Sheet List";
} // namespace nest_text

namespace sheet_parts_text {
inline constexpr const char* kTitles[] = {"#",    "Part ID",     "Width", "Length", "Cabinet",
                                          "Note", "Description", "Model", "Rotated"};
inline constexpr char kYes[] = "Yes";
} // namespace sheet_parts_text

class TMaterial;
struct TPart;
struct tFreeRect;

class LayoutPage : public QObject {
    Q_OBJECT
public:
    LayoutPage(const QSqlDatabase& db, QObject* parent = nullptr);

    // The material shown (null none) with the layout list's thumbnail setting (0 unique cut plans, 1 unique
    // routing plans, 2 every sheet). The row becomes min(wanted row, sheets - 1); the selection is cleared.
    void setMaterial(TMaterial* material, int thumbNails, int wantedRow = 0);
    TMaterial* material() const { return m_material; }
    bool everySheetShown() const { return m_thumbNails == 2; }

    int sheetCount() const { return int(m_sheets.size()); }
    const tFreeRect* sheetOfRow(int row) const;
    // The identical sheets the row stands for (1 when every sheet is shown).
    int seriesLength(int row) const;
    std::vector<const TPart*> partsOfRow(int row) const;

    int currentRow() const { return m_row; }
    // Another row: the selection is cleared.
    void setCurrentRow(int row);
    const std::vector<const TPart*>& currentParts() const { return m_parts; }

    const TPart* selected() const { return m_selected; }
    // The part at that index of currentParts() is selected (the part list's row).
    void selectPart(int index);
    void clearSelection();
    // A press on the drawing at that part with Ctrl held or not: a part not selected, or any part with Ctrl,
    // becomes the selection; the selected part again without Ctrl clears it. With Ctrl (and not Shift) the
    // part's row mark turns over and its text shows the new mark. False when the mark could not be written
    // (errorString()).
    bool pressPart(int index, bool ctrl, bool shift);
    // Parts whose rows were marked from the plan: their texts are red.
    const std::unordered_set<const TPart*>& markedParts() const { return m_marked; }

    // Ctrl+click on a layout-list row: the sheet's mark turns over and every part on it is marked or
    // cleared in the database in one statement. False, nothing changed, when the row holds no part or the
    // write failed.
    bool toggleSheetMark(int row);
    bool sheetMarked(int row) const;

    QString errorString() const { return m_marks.errorString(); }

signals:
    // What is shown changed: row, selection or marks.
    void changed();
    // Part rows' marks changed in the database; the parts grid reads them again.
    void partsMarked();

private:
    void readCurrentParts();

    LayoutMarks m_marks;
    TMaterial* m_material = nullptr;
    int m_thumbNails = 2;
    std::vector<tFreeRect*> m_sheets;
    int m_row = -1;
    std::vector<const TPart*> m_parts;
    const TPart* m_selected = nullptr;
    std::unordered_set<const TPart*> m_marked;
};
