#pragma once
// The edge editor of one part without its widgets: the edging code of each of the four edges with the
// colour and thickness it shows, the code chosen for an edge, and the part's edging text written back.

#include "core/units.h"
#include "data/edging_text.h"

#include <QString>

class EdgingList;
class PartModel;

// What the editor shows of one edge.
struct EdgeShown {
    QString code;
    int colour = -1;   // 0x00BBGGRR of the edging; -1 when the code is empty or no edging has it
    QString thickness; // in the display unit; empty when no edging has the code
    bool operator==(const EdgeShown&) const = default;
};

class EdgePartState {
public:
    // The codes are looked up in the edging list as the rest of the program looks them up (letter case
    // aside), so a code the layout draws banded is shown banded here.
    EdgePartState(const EdgingList& edgings, LengthUnit unit);

    // Opens for a part's edging text: its codes of edges 1 to 4.
    void open(const QString& edging);
    const EdgeCodes& codes() const { return m_codes; }
    // Edge 1 to 4 as shown.
    EdgeShown edge(int edge) const;
    // The code chosen for one edge (1 to 4); empty takes the banding off. The other edges keep theirs.
    void setEdgeCode(int edge, const QString& code);
    // The text written to the part: always three dashes.
    QString edgingText() const { return JoinEdging(m_codes); }

private:
    const EdgingList& m_edgings;
    LengthUnit m_unit;
    EdgeCodes m_codes;
};

// OK of the edge editor: the current part is put into edit mode, its Edging takes the text and the part is
// saved. When the save is refused the part keeps the edging it had (an edit begun before stays pending)
// and false is returned; so it is without a current part.
bool WriteEdgePart(PartModel& parts, const QString& edging);
