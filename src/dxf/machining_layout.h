#pragma once
// Where the machining finds its per-part variants in the cabinet arrays of a part row, and the placement
// choices of the machining routines: one table each, so a shop can see what the router is told.

#include <cstddef>

// Entries of the part's Values (27 numbers) and Corners (8 numbers) that select machining variants. The
// flag entries sit where the parts import reads whole numbers (Values 11, 13, 24, 25, 26), so an inch
// import never converts them; the lengths sit where it reads lengths.
namespace machining_values {
// Values: lengths in millimetres.
inline constexpr std::size_t SideExtra = 0;        // a side's extra length (shelf rows end and label)
inline constexpr std::size_t Shift = 1;            // shift of the door and hinge positions of a side
inline constexpr std::size_t DoorBottomOffset = 2; // a door's own bottom hinge offset; <= 0: the rule set's
inline constexpr std::size_t DoorTopOffset = 3;    // a door's own top hinge offset; <= 0: the rule set's
inline constexpr std::size_t PartitionValue = 4;   // a partition's value; 0: slide holes directly
inline constexpr std::size_t PulloutValue = 5;     // a side's pull-out value; 0: none
inline constexpr std::size_t CaseThickness = 6;    // the case parts' thickness; <= 0: the part's own
inline constexpr std::size_t BackThickness = 7;    // a back set between top and bottom; <= 0: none
inline constexpr std::size_t HangerWidth = 8;      // the hanger rail meeting the part; <= 0: none
// Values: whole numbers.
inline constexpr std::size_t OptionBits = 11;   // bit 1024 back face, bit 1 the type's option, bit 2 hinges
                                                // of a door along its width
inline constexpr std::size_t PilotValue = 13;   // tops, bottoms, split tops: -1 only pilot holes (screwed
                                                // down onto the sides); 1 first joint variant (laid over
                                                // both sides); 2 second (over the side at x = 0 only)
inline constexpr std::size_t DividerKind = 24;  // 0 none, 1 shelf holes, 2 construction and dowel holes
inline constexpr std::size_t OutlineFlags = 25; // bit 1 the back outline, bit 2 the blind-dado joint outline
inline constexpr std::size_t NotchCount = 26;   // notches of a notched top or bottom, teeth of a divider

inline constexpr int BackFaceBit = 1024;
inline constexpr int TypeOptionBit = 1;
inline constexpr int HingesAlongWidthBit = 2;
inline constexpr int BottomHangerBit = 4; // a hanger at the bottom of the cabinet: the bottom hanger lists
inline constexpr int HasLegsBit = 512;    // of the fourth Gaps item: the cabinet stands on legs
inline constexpr int BackOutlineFlag = 1;
inline constexpr int JointOutlineFlag = 2;

// Corners: lengths in millimetres, their meaning by the outline that reads them.
inline constexpr std::size_t CutOutAlong = 0;  // side cut-out (toe kick) along the length; notch along x
inline constexpr std::size_t CutOutAcross = 1; // side cut-out across the width; notch across
inline constexpr std::size_t CornerCut = 2;    // a side's clipped corner for a corner brace; angled clip
} // namespace machining_values

// Where the drawer machining finds its drawers (Doors and Pullouts rows, as the joinery editor shows them).
// - Doors: rows of 7 numbers (4 when the part row's Version is 0): the front's bottom edge above the part's
//   bottom, the front's height, hinged, the drawer box depth, the drawer box short code, the box height, the
//   drawer overhang. A row with a box depth is a drawer.
// - Pullouts: rows of 5 (4 with Version 0): bottom edge, height, drawer box depth, placement, short code.
// - The short code, when it is a number, is the drawer system's number (Drawers.ID); a text code reads as
//   0 and, like a number that names no system, machines with the current drawer system: shops key their
//   boxes by code, the system is the shop's one set of hardware.
// - A drawer box part, drawer front or pull-out front belongs to the first drawer row of its Doors, else to
//   its first Pullouts row (the design program writes the box's drawer there); a box side without a depth
//   there takes its own length, which is the box's depth.
// - Cabinet sides and partitions: each drawer row of Doors gets one row of slide holes, each Pullouts row
//   one row of pull-out holes; a door panel's drawer list is its Doors rows up to the first at position 0.
// - A combined slab (doors and drawer fronts cut from one panel): its fronts are its Doors rows with a
//   height, and it is parted in the middle of each reveal between two of them.
namespace drawer_layout {
inline constexpr std::size_t DoorGroup = 7;
inline constexpr std::size_t DoorGroupVersion0 = 4;
inline constexpr std::size_t PulloutGroup = 5;
inline constexpr std::size_t PulloutGroupVersion0 = 4;
inline constexpr std::size_t MaxDoorDrawers = 9;
} // namespace drawer_layout

// The placement choices of the outline and hole routines, in millimetres unless said otherwise.
struct MachiningGeometry {
    // Outlines.
    // A side's cut-out (toe kick) sits at the bottom front corner: the bottom is x = 0 (x = length when the
    // part is mirrored), the front is y = 0.
    // A corner top or bottom (cabinet kinds 2, 3, 6) has its notch at the far front corner (x = length,
    // y = 0), Corners 0 x 1.
    // A notched top or bottom (cabinet kind 3) has its notches at the back corners: one notch at
    // x = length, two or more at both ends, Corners 0 x 1 each.
    // An angled top or bottom (cabinet kinds 8, 9) has its front corner at x = length clipped by Corners 0.
    // A back with the back flag has both corners of its top end (x = length) notched by Corners 0 x 1, to
    // clear the top rails.
    // The blind-dado joint outline notches both ends' front and back corners by the blind dado's depth
    // along x and the front and back notch values across.
    // A divider's comb: the notch-count of half-lap slots from the front edge, each the part's thickness
    // wide and half the width deep (egg-crate dividers).
    // The point-list outline: Corners read as four (x, y) points; all zero gives the rectangle.

    // Holes.
    // Shelf-pin columns are measured across the part from the front edge (y = 0) for positive spacing
    // entries and from the back edge for negative ones; rows along the length from the top end
    // (x = length) for parts that are not mirrored.
    // Hinge plates: the plate's two holes straddle the hinge position along the side, "From Front Edge"
    // across from the front edge.
    // Cup hinges: the 35 mm cup at "Hole Center" from the door's hinge edge (y = 0), the two fastener
    // holes beside it at +- half the fastener spacing, "Offset" further in.
    double cupEdgeMinimum = 3; // a cup never comes closer than this to the door's hinge edge
    // Construction and dowel holes in sides: a row across the side at half the thickness of each top,
    // bottom (the part's own thickness) and fixed shelf, at the spacing list's columns.
    // Edge bores: into both end edges (faces 3 and 4) at the spacing list's positions across the part,
    // at half the part's thickness, "Horizontal Depth" deep.
    // Closet rod holes: the Closets groups (code, count e, the distance from the back edge, e positions
    // along the part from the bottom): two holes at each position plus "Hole Offset 1" and plus "Hole
    // Offset 2", at that distance from the back edge (plus the back edging); a code "L_...", "R_...",
    // "F_..." or "B_..." names the edge the rod hangs from, which spares the side it cannot reach.

    // Connectors in horizontal parts (tops, bottoms, split tops, fixed shelves, hangers, stretchers, toe
    // kicks): the housings sit in the part's face at "From Edge" from each end edge (x = c and x = length -
    // c), where the mating side gets its bolt, in the columns of the type's list (split tops the split
    // list, tall cabinets the tall list, sink stretchers the sink list, hangers the top or bottom hanger
    // list, toe kicks the kick list, the others the plain list). RaFix: the first "From Edge" value plus
    // "Rafix Offset" ("Rafix Offset Hangers" for hangers). Its dowel: beside each fitting that is drilled, at
    // the same distance from the end, "Rafix Dowel Offset" further towards the middle of the part's width.
    // MiniFix: "From Edge" (the 24 or 34 mm of the cam system). A "c1" entry is a centre column, left out on
    // parts narrower than "Ignore c1 if Less than"; stretchers and split tops narrower than "Width Top As
    // Split" get only the centre column. Where two kinds meet the earlier one wins (RaFix, its dowel,
    // MiniFix). A housing's centre stays at least its radius plus connectorEdgeMinimum from the end edge: a
    // "From Edge" closer than that (the 8.5 of a 20 mm Rafix) would break the bore out through the edge.
    double connectorEdgeMinimum = 1;
    // Sides take the same housings only in the whole-part variant (the side's type option: it stands on a
    // bottom and under a top that run the case's whole width), from both of its ends.
    // Rafix for backs (with "Use Rafix"): backs taller than "1" / "2" / "3" get one, two or three fittings
    // per long edge, equidistant along the back. A side gets the mortise the back stands in along its back
    // edge ("Mortise Thickness" plus its adjustment wide, "Back Offset Adjustment" in from the back edge,
    // from the bottom to the top notch, clear of the outline's features like the back dado; 0 thickness:
    // one pass of the bit) and the bolt holes at the same places along the mortise's middle. The back
    // gets the RaFix housings "Bolt Offset" in from its long edges (at least radius + 1 mm) and their
    // dowels as in horizontal parts.
    // Pilot holes of tops and bottoms: the end rows at half the case thickness from each end (into the
    // sides' edges); with the pilot value -1 the row runs from "Horizontal Offset" from the front and back
    // edges at no more than "Max Spacing" (offset 0: evenly inside the edges, no corner holes), and the
    // "Spacing List Full" ("Split" for split tops) adds its columns in every variant. "Pilot for Back" with
    // a back thickness value: a row at half the back's thickness from the back edge, from "Vertical Offset"
    // from each end at no more than "Max Spacing". Depth "Depth", or the part's thickness plus the auto
    // adjustment unless that is -1.
    // Construction and dowel face holes of tops and bottoms: rows at half the case thickness from the end
    // (both ends in the first joint variant, the x = 0 end in the second; mirrored parts the other end),
    // in the split, tall, base or upper columns. A non-zero "Pocket Length" makes each construction hole a
    // pocket of that length across the part, centred on its column, the hole's diameter wide.
    // Legs: bottoms whose cabinet has the "Has Legs" attribute; four legs at the Legs array's left and
    // right offsets from the ends and front and back offsets from the edges (an offset that is not
    // positive takes legEdgeDefault); with "Centre To Centre" two holes per leg that far apart along x.
    double legEdgeDefault = 50;
    // Blind dados: stopped dados of "Dado Width" (0: the case thickness), "Depth" plus "Depth Adjust" deep,
    // from "(Full) Front Notch" to the width less "(Full) Back Notch" (a negative notch runs to the edge).
    // Sides: for the bottom at the x = 0 end and the top at the other, each moved in by "Up Down Adjust",
    // and for every fixed shelf centred on its position; tall partitions only at their fixed shelves (they
    // stand in the top's and bottom's dados); with "Full Dado" the sides' dados run from edge to edge. Tops
    // and bottoms: across the part at each Fixed
    // position (partitions standing in it). Wider than the bit: a rectangle pocketed; otherwise one pass,
    // a line along the dado's middle.
    // Back dado of sides: along the side at the back edge, "Width" wide, in from the back edge by
    // "Horizontal Offset Adjust" (0: a rabbet open to the back edge), from "Bottom Notch" above the bottom
    // end to "Top Notch" below the top end (negative: out at the end); it stops below a hanger notch and
    // clear of a corner clipped for a brace. Not wider than "Bit Diameter": one pass along its middle.
    // Side pilot holes of sides ("Pilot for Back", with a back thickness value): a row at half the back's
    // thickness from the back edge, from "Vertical Offset" from each end at no more than "Max Spacing".
    // "Pilot for Hangers" with a hanger width value: the rail (case thickness) stands in front of the back
    // under the top; tops and bottoms get a row along it like the back row, sides two holes into its end
    // at a quarter and three quarters of its width below the top.
    // Hanger holes: sides of wall cabinets (not base), "From Top" below the top end, in the "Spacing List"
    // columns (negative entries from the back edge).
    // Back pilot holes: rows at half the case thickness in from the back's long edges (into the sides),
    // from "Vertical Offset" from each end; rows at half the case thickness from each end (top and bottom,
    // "Skip Top Holes" / "Skip Bottom Holes") and at every fixed shelf, from "Horizontal Offset" from the
    // long edges; all at no more than "Max Spacing". Offset 0: evenly inside the edges.
    // Pocket screws of backs at least "Min Width" wide: along both long edges, from "Horizontal Offset" from
    // each end at no more than "Max Spacing", each one pass of "Width" (the bit), "Length" long, running
    // towards the middle from "Vertical Offset" in from the edge.
    // The case thickness a back's rows are set by when its row carries no case thickness value.
    double backCaseThickness = 18;
    // Score lines of backs: with "Scoring Depth", a line across the back at each fixed shelf.
    // Drawer parts, in the part's own frame.
    // Box sides (20, 21): x along the side, the front end at x = length unless the side is mirrored (a left
    // side lying as cut, a right side turned); y across, the top edge y = 0, the bottom edge y = width (the
    // bottom groove sits its inset above it). Hardware holes are measured from the front end, "Mfg Horizontal
    // Offset Adj" further back, so the two sides of a box mirror each other.
    // Side joinery: a mortise from the inset at the front (back) end, its width towards the middle, spanning
    // the joined part's height up from the bottom edge (the sub-front stands on the bottom line), through the
    // bottom edge unless the tenon's bottom notch stops it; the top end never above the side's top edge.
    // Box backs and fronts (22, 23), drawer fronts (15), pull-out fronts (36): x along the panel, y down from
    // its top edge (y = 0); hook, pull and hole-set rows: positive entries from the top, negative from the
    // bottom; the offsets from both ends. Pilot sets across the middle of the panel's height ("mid holes").
    // The under-mount notches sit at both bottom corners (y = width).
    // "Reference From Drawer Box": the rows are measured from the box's top inside the front, the box
    // standing the row's overhang above the front's bottom edge.
    // Bottoms (24): x from the front edge (x = 0) to the back, y across between the side edges; hole sets
    // from each side edge (y), their rows along x; pilot sets at their offset from the front edge; side-edge
    // grooves along x at their offset in from each side edge; pockets at their offset from each end, centred
    // across (two: at a third and two thirds).
    // Door panels (14): each drawer's front is the panel's width over its height above the panel's bottom end
    // (x = length unless mirrored); its hole sets are laid out on it as on a drawer front turned a quarter.
    // Cabinet system holes: a row at the front's bottom edge plus "vertical offset" plus "Drw Sys Hole
    // Vertical Offset" (below the front's top edge with "Index From Top"; pull-outs also "moves all pullout
    // holes"), across at the slide's cabinet positions from the front edge plus "Mfg Horizontal Offset Adj"
    // (pull-outs also "Pullout Horizontal Offset"), negative entries from the back edge. Their depth is the
    // kind's depth itself: 5 mm system holes never go through a cabinet side, whose outside shows.
};
inline constexpr MachiningGeometry kMachiningGeometry{};
