// The four edges of a part in the edge editor.
#include "data/edge_part_state.h"

#include "data/edging_list.h"
#include "data/part_model.h"

// The edging list is held by reference, so it must outlive this state; edge() looks codes up in
// whatever the list holds at the time of the call.
EdgePartState::EdgePartState(const EdgingList& edgings, LengthUnit unit) : m_edgings(edgings), m_unit(unit) {}

void EdgePartState::open(const QString& edging) {
    m_codes = SplitEdging(edging);
}

// An edge outside 1 to 4 gives the default EdgeShown (empty code, colour -1, empty thickness); a
// code no edging has keeps its text but also colour -1 and an empty thickness.
EdgeShown EdgePartState::edge(int edge) const {
    if (edge < 1 || edge > kEdgeCount) return {};
    EdgeShown shown;
    shown.code = m_codes[std::size_t(edge - 1)];
    if (const TEdgeDet* found = m_edgings.find(shown.code)) {
        shown.colour = found->colour;
        shown.thickness = FormatLength(m_unit, found->thickness);
    }
    return shown;
}

void EdgePartState::setEdgeCode(int edge, const QString& code) {
    if (edge < 1 || edge > kEdgeCount) return;
    // Joined and split again, so that the edges show what the part will hold.
    m_codes = SplitEdging(SetEdgeCode(edgingText(), edge, code));
}

// setValue comes before save so that the part is in edit mode when it is saved. When the save is
// refused, a part that was already being edited gets only its old Edging back, so the rest of that
// edit stays pending; otherwise the whole edit is cancelled.
bool WriteEdgePart(PartModel& parts, const QString& edging) {
    if (parts.currentRow() < 0) return false;
    const bool wasEditing = parts.isEditing();
    // The value before the change is kept only to put it back when the save is refused.
    const QVariant before = parts.currentValue(PartModel::Edging);
    if (!parts.setValue(PartModel::Edging, edging)) return false;
    if (parts.save()) return true;
    if (wasEditing)
        parts.setValue(PartModel::Edging, before);
    else
        parts.cancel();
    return false;
}
