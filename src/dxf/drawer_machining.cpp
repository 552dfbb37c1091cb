// DrawerMachining: the drawer systems of an export with the slide query, the drawer rows of a part's lists
// and the routines of drawer boxes, fronts, door panels, pull-out fronts and the cabinet system holes.
#include "dxf/drawer_machining.h"

#include "dxf/machining_layout.h"
#include "dxf/part_machining.h"
#include "rules/dxf_data.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace mv = machining_values;
namespace dl = drawer_layout;

namespace {

// The drawer system's layer slots.
constexpr int kFrontHoles1Slot = 0;
constexpr int kFrontHoles2Slot = 1;
constexpr int kFrontHoles3Slot = 2;
constexpr int kHandleSlot = 3;
constexpr int kFrontPilotSlot = 4;
constexpr int kBackHoles1Slot = 5;
constexpr int kBackHoles2Slot = 6;
constexpr int kSystemSlot = 7;
constexpr int kBackHoles3Slot = 8;
constexpr int kBackPilotSlot = 9;
constexpr int kHardwareSlot = 10;
constexpr int kJoinerySlot = 12;
constexpr int kConstructionSlot = 13;
constexpr int kBottomHoles1Slot = 16;
constexpr int kBottomHoles2Slot = 17;
constexpr int kBottomPilot1Slot = 18;
constexpr int kBottomPilot2Slot = 19;
constexpr int kBottomGroove1Slot = 20;
constexpr int kBottomGroove2Slot = 21;
constexpr int kHorizontalSlot = 24;
constexpr int kHookSlot = 30;
constexpr int kPulloutFrontSlot = 31;
constexpr int kPocketSlot = 35;

// These bits are tested against a bottom-groove record's "parts" integer in WriteBottomGroove, so
// one record can groove fronts, backs and sides in any mix; e.g. parts = 5 grooves fronts and
// sides but not backs.
constexpr int kFrontBit = 1;
constexpr int kBackBit = 2;
constexpr int kSidesBit = 4;

// The numbers of a comma list; items that are not numbers, and zeros, are left out.
std::vector<double> Numbers(const QString& list) {
    std::vector<double> out;
    for (const QString& item : list.split(u',')) {
        bool ok = false;
        const double v = item.trimmed().toDouble(&ok);
        // A failed parse, a zero, an infinity or NaN is dropped, so "10, x, 0, -5" yields {10,
        // -5}; the sign is kept because callers read negatives as measured from the far end.
        if (ok && v != 0 && std::isfinite(v)) out.push_back(v);
    }
    return out;
}

// A list's positions over an extent: positive entries from its start, negative ones from its end; only
// those strictly inside, ascending, each once.
std::vector<double> Positions(const QString& list, double extent) {
    std::vector<double> out;
    for (const double p : Numbers(list)) {
        // Example: list "32, -32" over extent 500 gives 32 and 468; an entry of 600 or -600 lands
        // outside and is dropped, as is one landing exactly on 0 or 500.
        const double at = p > 0 ? p : extent + p;
        if (at > 0 && at < extent) out.push_back(at);
    }
    std::sort(out.begin(), out.end());
    // unique only removes equal neighbours, so the sort before it is what makes each position
    // appear once; equality here is exact double equality.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// True only when the whole circle of radius r around (x, y) lies strictly within the
// length-by-width rectangle; touching an edge counts as outside.
bool Inside(double x, double y, double r, double length, double width) {
    return x - r > 0 && x + r < length && y - r > 0 && y + r < width;
}

// Uses up to 15 significant digits, so 450 becomes "450" and 450.5 becomes "450.5", for binding as
// the slide query's depth.
QString DepthText(double depth) {
    return QString::number(depth, 'g', 15);
}

// The slot writer draws a slot's rounded sides half its cutter outside its rectangle, across the direction
// it draws in, and variant B first takes the cutter off the run. A groove, mortise or pocket must cut exactly
// its own rectangle, so each call hands the writer the rectangle it turns back into that one.
struct SlotBox {
    // Corner x, y and extents e1 along x and e2 along y, already adjusted so the slot the writer
    // draws covers the intended rectangle.
    double x, y, e1, e2;
};
// Variant B drawn along x: shortened along x by the cutter, widened across y by it.
SlotBox SlotBAlongX(double cutter, double x, double y, double e1, double e2) {
    // With cutter 8 and a groove at x = -2, y = 100, 504 long and 12 wide, the writer gets x = -6,
    // y = 104, e1 = 512, e2 = 4.
    return {x - cutter / 2, y + cutter / 2, e1 + cutter, e2 - cutter};
}
// Variant C drawn along y: widened across x.
SlotBox SlotCAlongY(double cutter, double x, double y, double e1, double e2) {
    // With cutter 6, x 20 and width 10 the writer gets x 23 and e1 4; y and e2 pass through
    // unchanged.
    return {x + cutter / 2, y, e1 - cutter, e2};
}
// Variant D drawn along x: widened across y.
SlotBox SlotDAlongX(double cutter, double x, double y, double e1, double e2) {
    // Only y and e2 change; with cutter 0, as callers pass when arcs are off, each of the three
    // helpers returns the rectangle unchanged.
    return {x, y + cutter / 2, e1, e2 - cutter};
}

} // namespace

// ---- The drawer systems and the slide query ----

bool DrawerCatalog::load(const TDxfData& data, QString* error) {
    // Both caches and the stored error are cleared first, so a reload never mixes layer rows or
    // cached slides from an earlier export.
    m_systems.clear();
    m_slides.clear();
    m_error.clear();
    // The database handle is kept for later SelectSlide queries, and m_current is the fallback
    // system in systemFor.
    m_db = data.db();
    m_current = data.drawerSystemId();
    // One prepared query serves every system; only :DrawerID is rebound each time round the loop.
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral(
            "SELECT [ID], [Name] FROM [DrawerLayerNames] WHERE [DrawerID] = :DrawerID ORDER BY [ID] ;"))) {
        // On a prepare or exec failure the error text goes to error when one is given and load
        // returns false; systems pushed before the failure stay in m_systems.
        if (error) *error = query.lastError().text();
        return false;
    }
    for (const LoadedDrawerSystem& loaded : data.allDrawerSystems()) {
        System system{loaded.id, loaded.name, loaded.drawers};
        query.bindValue(QStringLiteral(":DrawerID"), loaded.id);
        if (!query.exec()) {
            if (error) *error = query.lastError().text();
            return false;
        }
        QList<LayerRow> rows;
        while (query.next())
            rows.append({query.value(0).toInt(), query.value(1).toString()});
        system.drawers.layerNames = drawerLayerNamesFromRows(rows);
        m_systems.push_back(std::move(system));
    }
    return true;
}

// Linear search: the first system with a matching id wins, and a miss gives null.
const DrawerCatalog::System* DrawerCatalog::byId(int id) const {
    for (const System& s : m_systems)
        if (s.id == id) return &s;
    return nullptr;
}

// Falls back in order: the requested number when positive and known, then the export's current
// system, then the first loaded one; null only when nothing was loaded. E.g. number 0 with current
// 7 loaded gives system 7.
const DrawerCatalog::System* DrawerCatalog::systemFor(int drawerSystemNumber) const {
    if (const System* s = drawerSystemNumber > 0 ? byId(drawerSystemNumber) : nullptr) return s;
    if (const System* s = byId(m_current)) return s;
    return m_systems.empty() ? nullptr : &m_systems.front();
}

DrawerSlide DrawerCatalog::SelectSlide(int drawerSystemNumber, double depth) const {
    // A zero, negative or NaN depth returns an empty slide with found false, without querying or
    // caching.
    if (!(depth > 0)) return {};
    const System* system = systemFor(drawerSystemNumber);
    if (!system || !m_db.isOpen()) return {};
    // Results are cached per system id and exact depth, misses included, so a repeat call for the
    // same drawer runs no query.
    const auto key = std::make_pair(system->id, depth);
    if (const auto it = m_slides.find(key); it != m_slides.end()) return it->second;
    DrawerSlide slide;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // Picks the longest included slide whose length does not exceed the depth, among slides whose
    // drawer name matches the system's name; slides of 400, 450 and 500 with depth 470 give the
    // 450 one. The comma expression binds both values and then execs only when prepare succeeded.
    const bool ran =
        query.prepare(QStringLiteral("SELECT d.DetailID, s.Name as Code, [Include], d.Name, [Length], Holes, "
                                     "DrawerHoles\nFROM SlidesDetail AS d\nJOIN Drawers AS s\nON s.ID = "
                                     "d.DetailID\nWHERE [Code] = :Code\nAND [Include] = 1\nAND [Length] <= "
                                     ":Depth\nORDER BY [Length] DESC\nLIMIT 1 ;")) &&
        (query.bindValue(QStringLiteral(":Code"), system->name),
         query.bindValue(QStringLiteral(":Depth"), DepthText(depth)), query.exec());
    // Only the first failure's text is kept in m_error; a failed query returns an empty slide and
    // is not cached, so the next call queries again.
    if (!ran) {
        if (m_error.isEmpty()) m_error = query.lastError().text();
        return {};
    }
    // No row leaves found false, and that miss is cached like a hit.
    if (query.next()) {
        slide.found = true;
        slide.detailId = query.value(0).toInt();
        // Both hole lists are kept as raw comma text: systemHoleRow reads holes for cabinet sides,
        // WriteSideHardware reads drawerHoles for box sides.
        slide.holes = query.value(5).toString();
        slide.drawerHoles = query.value(6).toString();
    }
    m_slides.emplace(key, slide);
    return slide;
}

// ---- The drawer rows of a part ----

std::vector<DrawerEntry> DoorDrawerEntries(const TPart& part) {
    std::vector<DrawerEntry> out;
    if (!part.details) return out;
    const auto& doors = part.details->Doors;
    // group is the stride of one drawer's values in Doors, which differs for version 0 parts.
    const std::size_t group = part.version == 0 ? dl::DoorGroupVersion0 : dl::DoorGroup;
    // Stops at the last complete group or once MaxDoorDrawers entries are kept; a trailing partial
    // group is ignored.
    for (std::size_t g = 0; g + group <= doors.size() && out.size() < dl::MaxDoorDrawers; g += group) {
        DrawerEntry e;
        e.position = doors[g];
        e.height = doors[g + 1];
        // Index 2 of each group is not read here.
        e.depth = doors[g + 3];
        // Only groups wider than four values carry a system, box height and overhang; narrower
        // ones leave those fields at their defaults.
        if (group > 4) {
            e.system = int(doors[g + 4]);
            e.boxHeight = doors[g + 5];
            e.overhang = doors[g + 6];
        }
        // Rows without a positive depth are dropped, so they neither count toward the limit nor
        // reach the slide query.
        if (e.depth > 0) out.push_back(e);
    }
    return out;
}

std::vector<DrawerEntry> PulloutEntries(const TPart& part) {
    std::vector<DrawerEntry> out;
    if (!part.details) return out;
    const auto& rows = part.details->Pullouts;
    const std::size_t group = part.version == 0 ? dl::PulloutGroupVersion0 : dl::PulloutGroup;
    // At most 12 rows are kept, and unlike door rows a row stays when either its height or its
    // depth is positive.
    for (std::size_t g = 0; g + group <= rows.size() && out.size() < 12; g += group) {
        DrawerEntry e;
        e.position = rows[g];
        e.height = rows[g + 1];
        e.depth = rows[g + 2];
        // Index 3 is not read; the system number sits at index 4 only in the wider groups.
        if (group > 4) e.system = int(rows[g + 4]);
        // Marks the row so systemHoleRow adds the pull-out offsets for it.
        e.pullout = true;
        if (e.height > 0 || e.depth > 0) out.push_back(e);
    }
    return out;
}

DrawerEntry OwnDrawer(const TPart& part, double length) {
    DrawerEntry own;
    const std::vector<DrawerEntry> doors = DoorDrawerEntries(part);
    const std::vector<DrawerEntry> pullouts = PulloutEntries(part);
    // The first door drawer takes priority over the first pull-out; with neither, own keeps its
    // default values.
    if (!doors.empty())
        own = doors.front();
    else if (!pullouts.empty())
        own = pullouts.front();
    // Types 20 and 21, which MachineDrawerPart routes to DrawerBoxSide, take their own length as
    // depth when no row gives one, so they can still select a slide; UndermountNotch passes 0
    // since it only needs the system.
    if (own.depth <= 0 && (part.PartType == 20 || part.PartType == 21)) own.depth = length;
    return own;
}

// An auto value of -1 makes the depth run past the far face: thickness 16 and depth 2 give 18; any
// other auto value keeps the depth.
double ThroughDepth(double depth, double autoValue, double thickness) {
    return autoValue == -1 ? thickness + depth : depth;
}

std::optional<std::pair<double, double>> UndermountNotch(const MachiningContext& context, const TPart& part) {
    // Only types 22 and 23, the box back and front in MachineDrawerPart, have notches, and only
    // when drawer data is present.
    if ((part.PartType != 22 && part.PartType != 23) || !context.drawers) return std::nullopt;
    const DrawerCatalog::System* system = context.drawers->systemFor(OwnDrawer(part, 0).system);
    if (!system) return std::nullopt;
    const tDrawers& d = system->drawers;
    const bool back = part.PartType == 22;
    // The back reads the back notch fields and the front the front ones.
    const double width = back ? d.number("EditBackNotch") : d.number("EditFrontNotch");
    const double depth = back ? d.number("EditBackNotchDepth") : d.number("EditFrontNotchDepth");
    // first is the notch width in from each end along x, second its depth in from the edge y =
    // width, as hole() tests them; either one not positive means no notch.
    if (width <= 0 || depth <= 0) return std::nullopt;
    return std::make_pair(width, depth);
}

// ---- The routines ----

DrawerMachining::DrawerMachining(TDxf& dxf, const MachiningContext& context, const PartMachining& machining,
                                 const TPart& part, const PartMachiningState& state,
                                 std::vector<PlacedHole>& holes, std::vector<PlacedCut>& cuts)
    : m_dxf(dxf), m_context(context), m_machining(machining), m_part(part), m_state(state), m_holes(holes),
      m_cuts(cuts) {
    // state.length is the fallback depth for box sides without a drawer row.
    m_drawer = OwnDrawer(part, state.length);
    m_notch = UndermountNotch(context, part);
    // Without a catalog there is no system or slide lookup; the notch is already empty then, since
    // UndermountNotch needs the catalog too.
    if (!context.drawers) return;
    m_system = context.drawers->systemFor(m_drawer.system);
    // SelectSlide resolves the system through the same systemFor fallback, so slide and m_system
    // start from the same system.
    m_slide = context.drawers->SelectSlide(m_drawer.system, m_drawer.depth);
    // The slide's system is the one the part's drawer is machined with.
    if (m_slide.found)
        if (const DrawerCatalog::System* s = context.drawers->byId(m_slide.detailId)) m_system = s;
}

QString DrawerMachining::layer(int slot) const {
    // Callers need m_system set and the slot inside the system's layer list.
    return m_system->drawers.layerNames[std::size_t(slot)];
}

bool DrawerMachining::flatten() const {
    // Flattened 2D output needs both switches; routines then write depth 0 into their slots and
    // cut records.
    return m_context.switches.flag("cbDxf2D") && m_context.switches.flag("cbFlatten2D");
}

double DrawerMachining::edge(int index) const {
    // Edge thickness by index, 0 when the part has no details; routines shift positions by it.
    return m_part.details ? m_part.details->edgeThickness[std::size_t(index)] : 0;
}

void DrawerMachining::hole(int slot, PreviewColour colour, double diameter, double depth, double x,
                           double y) {
    // A zero or negative diameter writes nothing.
    if (diameter <= 0) return;
    // Left out when it would run over the part's edge or into a hole already drilled.
    const double r = diameter / 2;
    // With length 500, width 150 and diameter 8, x = 4 is refused because 4 - 4 is not above 0.
    if (!Inside(x, y, r, m_state.length, m_state.width)) return;
    // Nor into the under-mount notches at the bottom corners.
    if (m_notch && y + r > m_state.width - m_notch->second &&
        (x - r < m_notch->first || x + r > m_state.length - m_notch->first))
        return;
    // Only face-0 holes are compared; two holes clash when their centre distance is below the sum
    // of radii, so holes that just touch are both kept.
    for (const PlacedHole& h : m_holes)
        if (h.face == 0 && std::hypot(h.x - x, h.y - y) < (h.diameter + diameter) / 2) return;
    // The writer's face is set back to the top face because WriteDrawerHorizontal changes it.
    m_dxf.holeFace = 0;
    // Depth is written negative, and the block name is built from slot, depth and diameter.
    m_dxf.WriteHole(layer(slot), colour, m_machining.HoleBlockName(true, slot, depth, diameter), diameter,
                    -depth, x, y);
    // Recorded so later holes of this part, from any routine, are tested against it.
    m_holes.push_back({slot, x, y, diameter, depth, 0});
}

// Normalises the two corners so x, y is the low corner and dx, dy are non-negative; a line has one
// extent of zero.
void DrawerMachining::cut(int slot, double x0, double y0, double x1, double y1, double depth) {
    m_cuts.push_back({.slot = slot,
                      .x = std::min(x0, x1),
                      .y = std::min(y0, y1),
                      .dx = std::abs(x1 - x0),
                      .dy = std::abs(y1 - y0),
                      .depth = depth});
}

// length may be negative to run toward lower coordinates, as the hole and pilot sets do for
// positions past the middle.
void DrawerMachining::pocketLine(int slot, double x, double y, double length, bool alongY) {
    const double L = m_state.length, W = m_state.width;
    const double ex = alongY ? x : x + length, ey = alongY ? y + length : y;
    // Both ends must lie strictly inside the part, otherwise nothing is written or recorded.
    if (x <= 0 || x >= L || y <= 0 || y >= W || ex <= 0 || ex >= L || ey <= 0 || ey >= W) return;
    m_dxf.WriteSegment(layer(slot), preview_colour::Blue, false, alongY, length, length, x, y);
    // Recorded with depth 0 whatever the set's depth.
    cut(slot, x, y, ex, ey, 0);
}

void DrawerMachining::MachineDrawerPart() {
    // With no system resolved nothing is machined; every routine below reads m_system through
    // layer() and d().
    if (!m_system) return;
    // Any type not listed writes nothing here.
    switch (m_state.type) {
    case 14:
        return DoorPanel();
    case 15:
        return DrawerFront();
    case 20:
    case 21:
        return DrawerBoxSide();
    case 22:
        return DrawerBoxBack();
    case 23:
        return DrawerBoxFront();
    case 24:
        return DrawerBottom();
    case 36:
        return PulloutFront();
    default:
        return;
    }
}

void DrawerMachining::DrawerBoxSide() {
    // cbDxfDrillFirst moves the bottom groove after the holes and joinery; the back and front
    // boxes follow the same switch.
    const bool drillFirst = m_context.switches.flag("cbDxfDrillFirst");
    if (!drillFirst) WriteBottomGroove(kSidesBit);
    WriteSideConstruction();
    WriteSideJoinery();
    WriteSideHardware();
    if (drillFirst) WriteBottomGroove(kSidesBit);
}

void DrawerMachining::DrawerBoxBack() {
    const bool drillFirst = m_context.switches.flag("cbDxfDrillFirst");
    if (!drillFirst) WriteBottomGroove(kBackBit);
    // Hook holes go first, so hole()'s overlap test drops later set holes that would collide with
    // them.
    WriteHookHoles();
    const Region region = frontRegion();
    WriteHoleSet(d().holeSet("BackHoles1"), kBackHoles1Slot, region);
    WriteHoleSet(d().holeSet("BackHoles2"), kBackHoles2Slot, region);
    WriteHoleSet(d().holeSet("BackHoles3"), kBackHoles3Slot, region);
    WritePilotSet(d().pilotSet("BackPilot"), kBackPilotSlot, region, true);
    WriteDrawerHorizontal();
    if (drillFirst) WriteBottomGroove(kBackBit);
}

void DrawerMachining::DrawerBoxFront() {
    const bool drillFirst = m_context.switches.flag("cbDxfDrillFirst");
    if (!drillFirst) WriteBottomGroove(kFrontBit);
    const Region region = frontRegion();
    WriteHoleSet(d().holeSet("FrontHoles1"), kFrontHoles1Slot, region);
    // FrontHoles2 is not drilled on the box front; DrawerFront and DoorPanel drill it.
    WriteHoleSet(d().holeSet("FrontHoles3"), kFrontHoles3Slot, region);
    WritePilotSet(d().pilotSet("FrontPilot"), kFrontPilotSlot, region, true);
    WriteDrawerHorizontal();
    if (drillFirst) WriteBottomGroove(kFrontBit);
}

void DrawerMachining::DrawerBottom() {
    // Single cuts run the other way on a turned bottom.
    const bool reverse = m_dxf.reverse;
    if (m_part.rotated) m_dxf.reverse = !reverse;
    // On a bottom u runs along y over the width and v along x over the length.
    const Region region = bottomRegion();
    WriteHoleSet(d().holeSet("BottomHoles1"), kBottomHoles1Slot, region);
    WriteHoleSet(d().holeSet("BottomHoles2"), kBottomHoles2Slot, region);
    WritePilotSet(d().pilotSet("BottomPilot1"), kBottomPilot1Slot, region, false);
    WritePilotSet(d().pilotSet("BottomPilot2"), kBottomPilot2Slot, region, false);
    WriteGroove(d().groove("BottomGroove1"), kBottomGroove1Slot);
    WriteGroove(d().groove("BottomGroove2"), kBottomGroove2Slot);
    WriteBottomPocket();
    m_dxf.reverse = reverse;
}

void DrawerMachining::DrawerFront() {
    // Handle holes are skipped when the option bits carry TypeOptionBit; a part without details
    // drills them.
    if (!(int(m_part.details ? m_part.details->Values[mv::OptionBits] : 0) & mv::TypeOptionBit))
        WriteHandleHoles();
    // The front region uses the part's own drawer, so sets measured fromDrawerBox shift by its box
    // top.
    WriteHoleSet(d().holeSet("FrontHoles2"), kFrontHoles2Slot, frontRegion());
}

void DrawerMachining::DoorPanel() {
    if (!m_part.details) return;
    const auto& doors = m_part.details->Doors;
    const std::size_t group = m_part.version == 0 ? dl::DoorGroupVersion0 : dl::DoorGroup;
    const DrawerCatalog::System* own = m_system;
    // Walks the same groups as DoorDrawerEntries, but stops at the first zero position and keeps
    // rows with no depth.
    for (std::size_t g = 0, index = 0; g + group <= doors.size() && index < dl::MaxDoorDrawers;
         g += group, ++index) {
        DrawerEntry e;
        e.position = doors[g];
        if (e.position == 0) break;
        e.height = doors[g + 1];
        e.depth = doors[g + 3];
        if (group > 4) {
            e.system = int(doors[g + 4]);
            e.boxHeight = doors[g + 5];
            e.overhang = doors[g + 6];
        }
        // Each row may name its own system; when systemFor finds none, m_system stays on the
        // previous row's, and the part's own is put back after the loop.
        if (const DrawerCatalog::System* s = m_context.drawers->systemFor(e.system)) m_system = s;
        // Every set is placed within this drawer's band on the panel.
        const Region region = doorRegion(e);
        WriteHoleSet(d().holeSet("FrontHoles1"), kFrontHoles1Slot, region);
        WriteHoleSet(d().holeSet("FrontHoles2"), kFrontHoles2Slot, region);
        WriteHoleSet(d().holeSet("FrontHoles3"), kFrontHoles3Slot, region);
        WritePilotSet(d().pilotSet("FrontPilot"), kFrontPilotSlot, region, true);
    }
    m_system = own;
}

void DrawerMachining::PulloutFront() {
    WritePulloutHoles();
}

// The box's top inside a front: the box sits the overhang above the front's bottom edge.
static double BoxTop(const DrawerEntry& e, double frontHeight) {
    // Example: front height 200, overhang 20, box height 120 gives 60; no box height gives 0, and
    // a negative result clamps to 0.
    return e.boxHeight > 0 ? std::max(0.0, frontHeight - e.overhang - e.boxHeight) : 0;
}

DrawerMachining::Region DrawerMachining::frontRegion() const {
    Region r;
    r.uLength = m_state.length;
    r.vLength = m_state.width;
    // On a front u runs along x over the length and v along y over the width.
    r.boxTop = BoxTop(m_drawer, m_state.width);
    return r;
}

DrawerMachining::Region DrawerMachining::bottomRegion() const {
    Region r;
    r.uLength = m_state.width;
    r.vLength = m_state.length;
    r.uAlongY = true;
    return r;
}

DrawerMachining::Region DrawerMachining::doorRegion(const DrawerEntry& e) const {
    // The drawer's front spans the panel's width from e.position to e.position + e.height above the panel's
    // bottom end (x = length, or x = 0 when the panel is mirrored); v runs down from its top.
    Region r;
    r.uLength = m_state.width;
    r.vLength = e.height;
    r.uAlongY = true;
    // Length 2000, position 300, height 200: top 500, so unmirrored the origin is x 1500 and v
    // runs up to x 1700; mirrored the origin is 500 and v runs down to x 300.
    const double top = e.position + e.height;
    r.origin = m_state.mirrored ? top : m_state.length - top;
    r.vDirection = m_state.mirrored ? -1 : 1;
    r.boxTop = BoxTop(e, e.height);
    return r;
}

std::pair<double, double> DrawerMachining::at(const Region& r, double u, double v) const {
    // v is laid off from the origin in the region's direction and u across it; with uAlongY the
    // pair swaps so u becomes y.
    const double run = r.origin + r.vDirection * v;
    return r.uAlongY ? std::make_pair(run, u) : std::make_pair(u, run);
}

void DrawerMachining::WriteBottomGroove(int partBit) {
    // The four records are read in this order and paired with the layer slots at the same index in
    // grooveSlots.
    const tDrawerDado records[] = {d().drawerDado("DrawerBottom"), d().drawerDado("DrawerBottom3"),
                                   d().drawerDado("DrawerBottom2"), d().drawerDado("DrawerBottom4")};
    constexpr int grooveSlots[] = {15, 32, 33, 34};
    const double L = m_state.length, W = m_state.width, t = m_state.thickness;
    const bool radius = m_context.switches.flag("cbDxfWantArcs");
    for (std::size_t i = 0; i < std::size(records); ++i) {
        const tDrawerDado& g = records[i];
        double depth = g.number("depth");
        // Fronts and backs may take their own depth.
        if (partBit != kSidesBit && g.number("frontBackDepth") > 0) depth = g.number("frontBackDepth");
        // A record is skipped unless its parts bits include this part, it is active, and its depth
        // is positive and below the thickness; e.g. parts = 3 grooves fronts and backs but not
        // sides.
        if (!(g.integer("parts") & partBit) || depth <= 0 || !g.flag("active") || depth >= t) continue;
        const double width = g.number("width");
        double c = d().number("EditDrawerBlindBitSize");
        // The cutter is the blind bit size, narrowed to the groove width when that is smaller; a
        // line groove has width 0 and keeps the full bit.
        if (width > 0 && width < c) c = width;
        const double r = c / 2;
        const double overrun = g.number("overrun");
        const double inset = g.number("inset");
        const double written = flatten() ? 0 : depth;
        const QString name = layer(grooveSlots[i]);
        // With no width the groove is one line, the cutter's centre path, inset from the edge y =
        // width and shifted by edge 1.
        if (width <= 0) {
            const double y = W - inset + edge(1);
            if (y <= 0 || y >= W) continue;
            // The line starts one radius after -overrun and stops one radius before length +
            // overrun, so the cutter's edge reaches exactly the overrun: length 500, overrun 5,
            // cutter 8 gives x = -1 and run 502.
            const double x = -overrun + r;
            const double run = L + 2 * overrun - 2 * r;
            if (run <= 0) continue;
            const bool reverse = m_dxf.reverse;
            // A rotated part flips the direction only for this segment.
            if (m_part.rotated) m_dxf.reverse = !reverse;
            m_dxf.WriteSegment(name, preview_colour::Blue, false, false, run, 0, x, y);
            m_dxf.reverse = reverse;
            cut(grooveSlots[i], x, y, x + run, y, written);
        } else {
            // A wide groove spans y from W - inset - width to W - inset, its far side inset from y
            // = width.
            const double y = W - inset - width;
            if (y < 0 || W - inset > W) continue;
            const double cutter = radius ? c : 0;
            const SlotBox b = SlotBAlongX(cutter, -overrun, y, L + 2 * overrun, width);
            m_dxf.WriteSlotB(name, preview_colour::Red, false, false, cutter, -written, b.x, b.y, b.e1, b.e2);
            // The cut record keeps the intended rectangle, not the writer's adjusted one.
            cut(grooveSlots[i], -overrun, y, L + overrun, y + width, written);
        }
    }
}

void DrawerMachining::WriteSideConstruction() {
    // Both the depth and the checkbox gate these holes.
    const double depth = ThroughDepth(d().number("EditDrConstructDepth"),
                                      d().number("EditAutoDrConstructDepth"), m_state.thickness);
    if (depth <= 0 || !d().flag("cbDrConstructDepth")) return;
    const double L = m_state.length;
    const double front = d().number("EditDrConstructFrontEdge");
    const double back = d().number("EditDrConstructBackEdge");
    // The front is at x = length unless the side is mirrored.
    const double first = m_state.mirrored ? front : L - front;
    const double second = m_state.mirrored ? L - back : back;
    const double diameter = d().number("EditDrConstructDiameter");
    // Each listed position across the width gets a hole at each end; list "20, -20" on width 150
    // gives rows at 20 and 130.
    for (const double y : Positions(d().list("EditDrConstructList"), m_state.width))
        for (const double x : {first, second})
            hole(kConstructionSlot, preview_colour::Maroon, diameter, depth, x, y);
}

void DrawerMachining::WriteSideJoinery() {
    const double depth = d().number("EditDrawerBlindDepth");
    if (depth <= 0 || !d().flag("cbDrawerBlindDepth")) return;
    const double L = m_state.length, W = m_state.width;
    const double written = flatten() ? 0 : depth;
    const double width = d().number("EditDrawerBlindWidth");
    double cutter = d().number("EditDrawerBlindBitSize");
    if (width > 0 && width < cutter) cutter = width;
    const bool radius = m_context.switches.flag("cbDxfWantArcs");
    // Rounded ends reach past the joined part's span by the radius; square ends by the whole cutter.
    const double extend = width > 0 && !radius ? cutter : cutter / 2;
    // Tenon notches apply only when the side is wider than this setting.
    const bool tenons = W > d().number("EditDrawerFrontBackBottomNotchWider");
    const QString name = layer(kJoinerySlot);
    // Called once for the front joint and once for the back, each with its own inset, short-by and
    // top adjustment.
    const auto one = [&](bool atFront, double inset, double shortBy, double topAdjust) {
        // The joined part's span across the side: from below its top to the side's bottom edge (y = width),
        // less the tenon's notches.
        double top = shortBy + topAdjust;
        double bottom = W;
        if (tenons) {
            top += d().number("EditDrawerFrontBackTopNotch");
            bottom -= d().number("EditDrawerFrontBackBottomNotch");
        }
        if (bottom <= top || top < 0) return;
        // The start is pulled up by extend but not above y = 0; the end goes past y = width only
        // when the span already reaches it, else it is capped there. W 150, top 10, no tenons,
        // extend 4: y0 6, y1 154.
        const double y0 = std::max(0.0, top - extend);
        const double y1 = bottom >= W ? bottom + extend : std::min(W, bottom + extend);
        // The front end is x = length unless the side is mirrored.
        const bool frontAtEnd = !m_state.mirrored;
        // atEnd is true for the front joint on an unmirrored side and for the back joint on a
        // mirrored one.
        const bool atEnd = atFront == frontAtEnd;
        if (width > 0) {
            // A wide slot lies inset from the chosen end: length 500, inset 10, width 12 at the
            // end gives x 478 to 490.
            const double x = atEnd ? L - inset - width : inset;
            if (x <= 0 || x + width >= L) return;
            const double slotCutter = radius ? cutter : 0;
            const SlotBox b = SlotCAlongY(slotCutter, x, y0, width, y1 - y0);
            m_dxf.WriteSlotC(name, preview_colour::Red, true, slotCutter, -written, b.x, b.y, b.e1, b.e2);
            cut(kJoinerySlot, x, y0, x + width, y1, written);
        } else {
            // A zero-width joint is one blue line along y at the inset.
            const double x = atEnd ? L - inset : inset;
            if (x <= 0 || x >= L) return;
            m_dxf.WriteSegment(name, preview_colour::Blue, false, true, 0, y1 - y0, x, y0);
            cut(kJoinerySlot, x, y0, x, y1, written);
        }
    };
    if (d().flag("cbDrBlindFront"))
        one(true, d().number("EditDrawerBlindFrontOffset"), d().number("EditDrawerBlindFrontShortBy"),
            d().number("EditDrawerBlindFrontTopAdj"));
    if (d().flag("cbDrBlindBack"))
        one(false, d().number("EditDrawerBlindBackOffset"), d().number("EditDrawerBlindBackShortBy"),
            d().number("EditDrawerBlindBackTopAdj"));
}

void DrawerMachining::WriteSideHardware() {
    // Needs a slide, whose drawerHoles list gives the positions along the side's length.
    if (!m_slide.found) return;
    const double depth = ThroughDepth(d().number("EditDrawerSideDepth"),
                                      d().number("EditAutoDrawerSideDepth"), m_state.thickness);
    if (depth <= 0 || !d().flag("cbDrawerSideDepth")) return;
    const double L = m_state.length;
    const double adjust = d().number("EditDrawerSpacingAdj");
    // The row sits the side offset in from the edge y = width, shifted by edge 1.
    const double y = m_state.width - d().number("EditDrawerSideOffset") + edge(1);
    for (const double p : Positions(m_slide.drawerHoles, L)) {
        // Measured from the front end, the adjustment away from it: both sides of a box mirror each other.
        const double x = m_state.mirrored ? p + adjust : L - p - adjust;
        hole(kHardwareSlot, preview_colour::Maroon, d().number("EditDrawerSideDiameter"), depth, x, y);
    }
}

void DrawerMachining::WriteHoleSet(const tHoleSet& set, int slot, const Region& region) {
    const double depth = set.number("depth");
    if (depth <= 0 || !set.flag("active")) return;
    const double written = flatten() ? 0 : depth;
    const double pocket = set.number("pocketLength");
    // Edges 0 and 1 apply when u runs along y, else edges 2 and 3; the start thickness is
    // subtracted and the end one added.
    const double startEdge = edge(region.uAlongY ? 0 : 2), endEdge = edge(region.uAlongY ? 1 : 3);
    const std::vector<double> spacing = Numbers(set.list("spacingList"));
    // Every positive offset pairs with every spacing; offsets not above 0 are skipped.
    for (const double o : Numbers(set.list("offsetList"))) {
        if (o <= 0) continue;
        for (const double s : spacing) {
            // Spacings are read like Positions but without the inside check or sorting: -32 over a
            // v length of 200 gives 168.
            double v = s > 0 ? s : region.vLength + s;
            if (set.flag("fromDrawerBox")) v += region.boxTop;
            // Each offset gives one position from each u end: offset 32 on a u length of 400 gives
            // 32 and 368, before edge shifts.
            for (const double u : {o - startEdge, region.uLength - o + endEdge}) {
                const auto [x, y] = at(region, u, v);
                if (pocket > 0) {
                    // The pocket runs from the position towards the middle of the part.
                    const double run = u < region.uLength / 2 ? pocket : -pocket;
                    pocketLine(slot, x, y, run, region.uAlongY);
                } else {
                    hole(slot, preview_colour::Maroon, set.number("diameter"), written, x, y);
                }
            }
        }
    }
}

void DrawerMachining::WritePilotSet(const tPilotSet& set, int slot, const Region& region, bool midHeight) {
    const double depth = ThroughDepth(set.number("depth"), set.number("autoDepth"), m_state.thickness);
    if (depth <= 0 || !set.flag("active")) return;
    const double written = flatten() ? 0 : depth;
    const double offset = set.number("offset");
    const double U = region.uLength;
    std::vector<double> us;
    // The offset gives a pair in from each end; the width thresholds add thirds or a middle,
    // thirds tried first. U 600, offset 50, twoHolesWidth 500 gives u 50, 550, 200 and 400.
    if (offset > 0) us = {offset, U - offset};
    const double one = set.number("oneHoleWidth"), two = set.number("twoHolesWidth");
    if (two > 0 && U >= two) {
        us.push_back(U / 3);
        us.push_back(2 * U / 3);
    } else if (one > 0 && U >= one) {
        us.push_back(U / 2);
    }
    // Fronts and backs: across their middle; bottoms: at the offset from the front edge.
    const double v = midHeight ? region.vLength / 2 : offset;
    const double pocket = set.number("pocketLength");
    for (const double u : us) {
        const auto [x, y] = at(region, u, v);
        if (pocket > 0)
            pocketLine(slot, x, y, u < U / 2 ? pocket : -pocket, region.uAlongY);
        else
            hole(slot, preview_colour::Maroon, set.number("diameter"), written, x, y);
    }
}

void DrawerMachining::WriteGroove(const tGroove& groove, int slot) {
    const double depth = groove.number("depth");
    if (depth <= 0 || !groove.flag("active") || depth >= m_state.thickness) return;
    const double L = m_state.length, W = m_state.width;
    const double written = flatten() ? 0 : depth;
    const double width = groove.number("width");
    const double offset = groove.number("offset");
    // x0 lies frontOverrun before x = 0; with asLength, backOverrun is the groove's length from
    // x0, otherwise its overrun past x = length.
    const double x0 = -groove.number("frontOverrun");
    const double x1 =
        groove.flag("asLength") ? x0 + groove.number("backOverrun") : L + groove.number("backOverrun");
    // Skipped when the span is empty, reversed or wholly outside the part along x.
    if (x1 <= x0 || x1 <= 0 || x0 >= L) return;
    double c = d().number("EditDrawerBlindBitSize");
    if (width > 0 && width < c) c = width;
    const bool radius = m_context.switches.flag("cbDxfWantArcs");
    const QString name = layer(slot);
    // One groove along each side edge (y = 0 and y = width), the offset in from it.
    for (const bool far : {false, true}) {
        if (width > 0) {
            // Width 400, offset 10, groove width 6: grooves at y 10 to 16 and 384 to 390.
            const double y = far ? W - offset - width : offset;
            if (y < 0 || y + width > W) continue;
            const double cutter = radius ? c : 0;
            const SlotBox b = SlotBAlongX(cutter, x0, y, x1 - x0, width);
            m_dxf.WriteSlotB(name, preview_colour::Red, false, false, cutter, -written, b.x, b.y, b.e1, b.e2);
            cut(slot, x0, y, x1, y + width, written);
        } else {
            const double y = far ? W - offset : offset;
            if (y <= 0 || y >= W) continue;
            m_dxf.WriteSegment(name, preview_colour::Blue, false, false, x1 - x0, 0, x0, y);
            cut(slot, x0, y, x1, y, written);
        }
    }
}

void DrawerMachining::WriteBottomPocket() {
    const double depth = d().number("EditBottomPocketDepth");
    if (depth <= 0 || !d().flag("cbBottomPocketDepth")) return;
    const double L = m_state.length, W = m_state.width;
    const double width = d().number("EditBottomPocketWidth");
    const double length = d().number("EditBottomPocketLength");
    const double offset = d().number("EditBottomPocketOffset");
    if (width <= 0 || length <= 0) return;
    const double one = d().number("EditBottomPocketWidth1"), two = d().number("EditBottomPocketWidth2");
    std::vector<double> centres;
    // Centres across the width follow the same thirds-or-middle rule as pilot sets; when neither
    // width is met there are no pockets.
    if (two > 0 && W >= two)
        centres = {W / 3, 2 * W / 3};
    else if (one > 0 && W >= one)
        centres = {W / 2};
    double c = d().number("EditDrawerBlindBitSize");
    // The cutter never exceeds the pocket width.
    c = std::min(c, width);
    const bool radius = m_context.switches.flag("cbDxfWantArcs");
    const double written = flatten() ? 0 : depth;
    for (const double yc : centres)
        for (const double x : {offset, L - offset - length}) {
            const double y = yc - width / 2;
            if (x <= 0 || x + length >= L || y <= 0 || y + width >= W) continue;
            const double cutter = radius ? c : 0;
            const SlotBox b = SlotDAlongX(cutter, x, y, length, width);
            m_dxf.WriteSlotD(layer(kPocketSlot), preview_colour::Red, true, cutter, -written, b.x, b.y, b.e1,
                             b.e2);
            cut(kPocketSlot, x, y, x + length, y + width, written);
        }
}

void DrawerMachining::WriteHandleHoles() {
    const double depth =
        ThroughDepth(d().number("EditHandleDepth"), d().number("EditHandleAutoDepth"), m_state.thickness);
    if (depth <= 0 || !d().flag("cbHandleDepth")) return;
    const double L = m_state.length;
    const double y = d().number("EditHandleOffset");
    const double centres = d().number("EditHandleCenter");
    const double diameter = d().number("EditHandleDiameter");
    // With no centre distance one hole sits at the middle of the length; otherwise two straddle
    // it: length 500, centres 128 gives x 186 and 314.
    if (centres <= 0) {
        hole(kHandleSlot, preview_colour::Maroon, diameter, depth, L / 2, y);
        return;
    }
    hole(kHandleSlot, preview_colour::Maroon, diameter, depth, L / 2 - centres / 2, y);
    hole(kHandleSlot, preview_colour::Maroon, diameter, depth, L / 2 + centres / 2, y);
}

void DrawerMachining::WriteHookHoles() {
    const double depth = d().number("EditHookDepth");
    if (depth <= 0 || !d().flag("cbHookDepth")) return;
    const double L = m_state.length, W = m_state.width;
    const double offset = d().number("EditHookHorizontalOffset");
    // Each listed position, negative ones from y = width, gets a hole the offset in from each end;
    // hole() drops any that fall outside.
    for (const double p : Numbers(d().list("EditHookList"))) {
        const double y = p > 0 ? p : W + p;
        for (const double x : {offset, L - offset})
            hole(kHookSlot, preview_colour::Maroon, d().number("EditHookDiameter"), depth, x, y);
    }
}

void DrawerMachining::WritePulloutHoles() {
    const double depth = d().number("EditPullDepth");
    if (depth <= 0 || !d().flag("cbPullDepth")) return;
    const double L = m_state.length, W = m_state.width;
    const double offset = d().number("EditPullOffset");
    // With the drawer-box reference the rows are measured from the box's top inside the front.
    const double shift = d().flag("cbPullByBox") ? BoxTop(m_drawer, W) : 0;
    for (const double p : Numbers(d().list("EditPullList"))) {
        // Negative entries are measured from y = width, and every row then shifts by the box top:
        // width 300, box top 60, entry 40 gives y 100.
        const double y = (p > 0 ? p : W + p) + shift;
        for (const double x : {offset, L - offset})
            hole(kPulloutFrontSlot, preview_colour::Maroon, d().number("EditPullDiameter"), depth, x, y);
    }
}

void DrawerMachining::WriteDrawerHorizontal() {
    const CncSwitches& c = m_context.switches;
    const double depth = d().number("EditDrConstructLength");
    const double diameter = d().number("EditDrConstructDiameter");
    // Needs both switches and a positive length and diameter; the length is the bore depth into
    // each end face.
    if (depth <= 0 || diameter <= 0 || !c.flag("cbOnePartPer") || !c.flag("cbDxfHorizontal")) return;
    const double L = m_state.length;
    const QString name = layer(kHorizontalSlot);
    const bool extrusions = c.flag("cbDxfExtrusions");
    // Holes are bored at mid-thickness; the shared writer's face and elevation are set here and
    // reset to 0 after the loop, so later holes land on the top face again.
    m_dxf.holeElevation = m_state.thickness / 2;
    for (const double y : Positions(d().list("EditDrConstructList"), m_state.width)) {
        // Rows whose hole would break through y = 0 or y = width are skipped.
        if (y - diameter / 2 <= 0 || y + diameter / 2 >= m_state.width) continue;
        if (extrusions) {
            // Extrusion output writes holes on faces 2 and 1 at x 0 and x length; otherwise two
            // edge bores at the same ends.
            m_dxf.holeFace = 2;
            m_dxf.WriteHole(name, preview_colour::Maroon, QString(), diameter, -depth, 0, y);
            m_dxf.holeFace = 1;
            m_dxf.WriteHole(name, preview_colour::Maroon, QString(), diameter, -depth, L, y);
        } else {
            m_dxf.WriteEdgeBore(false, name, QString(), preview_colour::Maroon, diameter, depth, 0, y, false);
            m_dxf.WriteEdgeBore(false, name, QString(), preview_colour::Maroon, diameter, depth, L, y, true);
        }
        // Recorded on faces 2 and 1, so hole()'s face-0 overlap test does not see them.
        m_holes.push_back({kHorizontalSlot, 0, y, diameter, depth, 2});
        m_holes.push_back({kHorizontalSlot, L, y, diameter, depth, 1});
    }
    m_dxf.holeFace = 0;
    m_dxf.holeElevation = 0;
}

// ---- System holes in cabinet sides and partitions ----

void DrawerMachining::systemHoleRow(const DrawerEntry& e) {
    // Uses the row's own system and slide rather than the part's; m_system is swapped so layer()
    // and d() read the row's system, then restored.
    const DrawerCatalog::System* system = m_context.drawers->systemFor(e.system);
    if (!system) return;
    const DrawerSlide slide = m_context.drawers->SelectSlide(e.system, e.depth);
    if (!slide.found) return;
    const DrawerCatalog::System* own = m_system;
    m_system = system;
    const tDrawers& dr = system->drawers;
    const double depth = dr.number("EditDrawerDepth");
    // Both the depth and the checkbox gate the row.
    if (depth > 0 && dr.flag("cbDrawerDepth")) {
        // The row's height on the side: above the front's bottom edge, or below its top edge with "Index From
        // Top"; measured from the side's bottom end (x = length unless the side is mirrored).
        const double vertical = dr.number("EditDrawerVertOffset") + dr.number("EditDrawerOffset") +
                                (e.pullout ? dr.number("EditPulloutVertOffset") : 0);
        // Position 300, height 200, vertical 37: 337 from the bottom, or 463 with holes from the
        // top; on length 2000 unmirrored that is x 1663.
        const double fromBottom =
            dr.flag("cbDrawerHolesFromTop") ? e.position + e.height - vertical : e.position + vertical;
        const double x = m_state.mirrored ? fromBottom : m_state.length - fromBottom;
        // Across the side: the slide's positions from the front edge (negative from the back), moved back by
        // the maker's adjustment.
        const double across =
            dr.number("EditDrawerSpacingAdj") + (e.pullout ? dr.number("EditPulloutOffset") : 0) - edge(0);
        for (const double p : Numbers(slide.holes)) {
            // Positive slide holes get the across shift; negative ones count back from y = width
            // unshifted. Holes "37, -37", across 2, width 560 give y 39 and 523.
            const double y = p > 0 ? p + across : m_state.width + p;
            hole(kSystemSlot, preview_colour::Maroon, dr.number("EditDrawerDiameter"), depth, x, y);
        }
    }
    m_system = own;
}

void DrawerMachining::DrawerSystemHoles() {
    if (!m_context.drawers || !m_context.switches.flag("cbPulloutsUseSlides")) return;
    const int type = m_state.type;
    // Types 31 and 37 are treated as partitions here.
    const bool partition = type == 31 || type == 37;
    // A partition with a value drills its pull-outs instead.
    if (partition && m_part.details && m_part.details->Values[mv::PartitionValue] != 0)
        return PulloutSystemHoles();
    // Otherwise every door drawer row drills its own system row.
    for (const DrawerEntry& e : DoorDrawerEntries(m_part))
        systemHoleRow(e);
}

void DrawerMachining::PulloutSystemHoles() {
    if (!m_context.drawers || !m_context.switches.flag("cbPulloutsUseSlides")) return;
    const int type = m_state.type;
    // A side drills its pull-outs only when it carries a pull-out value.
    if ((type == 6 || type == 7) && (!m_part.details || m_part.details->Values[mv::PulloutValue] == 0))
        return;
    for (const DrawerEntry& e : PulloutEntries(m_part))
        systemHoleRow(e);
    // A tall partition holds the slides of its drawers as well.
    if (type == 35)
        for (const DrawerEntry& e : DoorDrawerEntries(m_part))
            systemHoleRow(e);
}
