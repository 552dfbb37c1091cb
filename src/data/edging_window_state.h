#pragma once
// The edging window without its widgets: which record commands are enabled, the count, the title sorts,
// the colour of a row chosen through the Prompter, and the edging chosen when the window is opened to
// pick one. A window shows this state and forwards its controls to it.

#include "data/record_buttons.h"

#include <QObject>
#include <QString>

#include <optional>

class EdgingModel;
class Prompter;

// The texts of the edging window and the edge editor, word for word.
namespace edging_text {
inline constexpr char kCaption[] = "Edging";
inline constexpr char kAdd[] = "Add";
inline constexpr char kDelete[] = "Delete";
inline constexpr char kEdit[] = "Edit";
inline constexpr char kSave[] = "Save";
inline constexpr char kCancel[] = "Cancel";
inline constexpr char kSelect[] = "Select";
inline constexpr char kClose[] = "Close";
// Ours: the count's caption, the colour dialog's title and the hints.
inline constexpr char kCount[] = "Edgings:";
inline constexpr char kColourPrompt[] = "Edging Color";
inline constexpr char kAddHint[] = "Add an edging (Insert)";
inline constexpr char kDeleteHint[] =
    "Delete the selected edging; hold Ctrl to delete it without the question (Ctrl+Del)";
inline constexpr char kEditHint[] = "Edit the selected edging";
inline constexpr char kSaveHint[] = "Save the edging";
inline constexpr char kCancelHint[] = "Drop the changes of the edging (Esc)";
inline constexpr char kSelectHint[] = "Use the selected edging (Enter)";
inline constexpr char kCloseHint[] = "Close the window";
inline constexpr char kGridHint[] = "Double-click a colour to change it";
inline constexpr char kCountHint[] = "The number of edgings";

inline constexpr char kEdgePartCaption[] = "Edge Part";
inline constexpr char kOk[] = "OK";
inline constexpr char kEdge[] = "Edge %1";
inline constexpr char kEdgeHint[] = "Choose the edging of this edge";
inline constexpr char kNoEdgingHint[] = "No edging on this edge";
} // namespace edging_text

class EdgingWindowState : public QObject {
    Q_OBJECT
public:
    // Editing the edgings, or choosing one of them (the window then has a Select button).
    enum class Mode { Edit, Choose };

    // The questions go to the data module's prompter.
    EdgingWindowState(DataModule& data, EdgingModel& model, Mode mode, QObject* parent = nullptr);

    EdgingModel& model() { return m_model; }
    Mode mode() const { return m_mode; }

    // Reads the edgings anew. When choosing, the row of exactly that code becomes current (the current row
    // stays when there is none). False when the edgings cannot be read.
    bool open(const QString& code = {});

    // Add, Delete, Edit, Save and Cancel from the count and the state of the rows.
    RecordButtonStates buttons() const;
    // Select: only when choosing, and only with a row to choose.
    bool canSelect() const;
    int count() const;

    // The sorted title: its tag, negative when descending, 0 when the order is none of the titles'.
    int sortColumn() const;
    // A title click: the sorted title turns the other way, another sorts ascending; the current row stays
    // current. False for a title that does not sort, or when the pending edit cannot be saved.
    bool sortByTitle(int tag);

    // Asks for a new colour of the row, starting from its colour; on an answer the row becomes current, is
    // put into edit mode and takes the colour (saved with the row). False when the user cancels or the
    // row cannot be made current.
    bool changeColour(int row);

    // Select: a pending edit is saved first; the code of the current row. No value when nothing can be
    // chosen or the save was refused (the window stays open).
    std::optional<QString> select();
    // Before the window closes: a pending edit is saved, as moving to another row would save it. False when
    // the save was refused; the window stays open so that the row can be mended or its edit cancelled.
    bool finish();
    // Esc: cancels a pending edit and answers true; false when there was none (the window closes).
    bool escape();

signals:
    // The rows, the current row or their state changed: the enabled commands and the count are to be shown
    // anew.
    void changed();

private:
    EdgingModel& m_model;
    Prompter& m_prompter;
    Mode m_mode;
};
