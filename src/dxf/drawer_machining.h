#pragma once
// The machining of drawer parts from the drawer system a part names: the boxes' sides, backs, fronts and
// bottoms, the drawer fronts and door panels that carry drawer hole sets, the pull-out fronts, and the system
// holes of slides and pull-outs in cabinet sides and partitions. The slide of a drawer is the longest
// included slide model of its system that is not longer than the drawer.

#include "dxf/dxf_writer.h"
#include "rules/drawer_system.h"

#include <QSqlDatabase>
#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

class TDxfData;
struct TPart;
struct MachiningContext;
struct PartMachiningState;
struct PlacedHole;
struct PlacedCut;
class PartMachining;

// The slide of a drawer: its cabinet-side and drawer-side hole lists and the system it belongs to.
struct DrawerSlide {
    bool found = false;
    int detailId = -1;
    QString holes;       // cabinet side, along the cabinet's depth
    QString drawerHoles; // drawer side, along the drawer side
    friend bool operator==(const DrawerSlide&, const DrawerSlide&) = default;
};

// The drawer systems an export machines with (every stored one, with its layer names), the current one, and
// the database the slide query runs on.
class DrawerCatalog {
public:
    struct System {
        int id = 0;
        QString name;
        tDrawers drawers; // with its 40 layer names
    };

    void add(System system) { m_systems.push_back(std::move(system)); }
    void setCurrent(int id) { m_current = id; }
    void setDatabase(const QSqlDatabase& db) { m_db = db; }
    // Every stored system with its layer names, the data module's current system current. False with the
    // reason on a database error.
    bool load(const TDxfData& data, QString* error);

    const std::vector<System>& systems() const { return m_systems; }
    const System* byId(int id) const;
    // The system a drawer's number names; a number that names none (0, a text code) gives the current
    // system; null when there is none at all.
    const System* systemFor(int drawerSystemNumber) const;

    // The slide of a drawer of the depth in the system the number names: the included slide model with the
    // longest length not over the depth. Nothing for a depth <= 0 or when no row fits. Asked once per system
    // and depth.
    DrawerSlide SelectSlide(int drawerSystemNumber, double depth) const;
    // The first database error of a slide query; the machining goes on without the slide.
    QString error() const { return m_error; }

private:
    std::vector<System> m_systems;
    int m_current = -1;
    QSqlDatabase m_db;
    mutable std::map<std::pair<int, double>, DrawerSlide> m_slides;
    mutable QString m_error;
};

// One drawer of a part's lists, as the drawer machining reads it.
struct DrawerEntry {
    double position = 0;  // bottom edge of the drawer's front, from the bottom of the part
    double height = 0;    // the front's height
    double depth = 0;     // the drawer box's depth: the slide is chosen by it
    int system = 0;       // the drawer system's number (its identifier); 0: the current system
    double boxHeight = 0; // the drawer box's height (door rows only)
    double overhang = 0;  // the front below the drawer box (door rows only)
    bool pullout = false; // a pull-out row
};

// The drawer rows of the Doors list (groups of 7, 4 with Version 0): those whose drawer box depth is set.
// At most nine.
std::vector<DrawerEntry> DoorDrawerEntries(const TPart& part);
// The rows of the Pullouts list (groups of 5, 4 with Version 0) that have a height or a depth.
std::vector<DrawerEntry> PulloutEntries(const TPart& part);
// The drawer a box part or a front belongs to: the first drawer row of its Doors, else its first Pullouts
// row; the depth of a box side is its own length when the rows give none.
DrawerEntry OwnDrawer(const TPart& part, double length);

// The depth of a hole kind: the part's thickness plus the kind's through-drill value when auto is -1, else
// the kind's depth.
double ThroughDepth(double depth, double autoValue, double thickness);

// The under-mount notch of a drawer box back (22) or front (23) from its system: width along the part,
// depth across; nothing when the part is not one or its system has no notch.
std::optional<std::pair<double, double>> UndermountNotch(const MachiningContext& context, const TPart& part);

// The drawer routines of one part, run by the part machining. Holes and cuts are written through the writer
// and listed for the checks.
class DrawerMachining {
public:
    DrawerMachining(TDxf& dxf, const MachiningContext& context, const PartMachining& machining,
                    const TPart& part, const PartMachiningState& state, std::vector<PlacedHole>& holes,
                    std::vector<PlacedCut>& cuts);

    // The drawer machining of the part's type: 14, 15, 20 to 24, 36.
    void MachineDrawerPart();
    // The slide holes of the drawers (slot 7) in cabinet sides and partitions, with the partition rule.
    void DrawerSystemHoles();
    // The system holes of the pull-outs (slot 7) when "Drill Pullout System Holes" is on.
    void PulloutSystemHoles();

    // The routines, public for the tests.
    void DrawerBoxSide();
    void DrawerBoxBack();
    void DrawerBoxFront();
    void DrawerBottom();
    void DrawerFront();
    void DoorPanel();
    void PulloutFront();

    // The grooves and rabbets of the four bottom records the part's bit (1 front, 2 back, 4 sides) selects.
    void WriteBottomGroove(int partBit);
    void WriteSideConstruction();
    void WriteSideJoinery();
    void WriteSideHardware();
    void WriteHookHoles();
    void WritePulloutHoles();
    void WriteDrawerHorizontal();
    void WriteBottomPocket();

    const DrawerCatalog::System* system() const { return m_system; }
    const DrawerSlide& slide() const { return m_slide; }

private:
    // A panel region the hole and pilot sets measure in: u from one end of the front (u0 its other end),
    // v down from its top; at() gives the part's point.
    struct Region {
        double uLength = 0; // the extent the offsets are measured from each end of
        double vLength = 0; // the extent the spacing list runs over
        bool uAlongY = false;
        double origin = 0;  // x (or y with uAlongY) of v = 0
        int vDirection = 1; // +1: v grows with x (or y), -1 against
        double boxTop = 0;  // v of the drawer box's top inside the front (reference from drawer box)
    };
    Region frontRegion() const;
    Region bottomRegion() const;
    Region doorRegion(const DrawerEntry& drawer) const;
    std::pair<double, double> at(const Region& region, double u, double v) const;

    void WriteHoleSet(const tHoleSet& set, int slot, const Region& region);
    void WritePilotSet(const tPilotSet& set, int slot, const Region& region, bool midHeight);
    void WriteGroove(const tGroove& groove, int slot);
    void WriteHandleHoles();
    void systemHoleRow(const DrawerEntry& e);
    void hole(int slot, PreviewColour colour, double diameter, double depth, double x, double y);
    // A pocket line of the length along u from the point.
    void pocketLine(int slot, double x, double y, double length, bool alongY);
    void cut(int slot, double x0, double y0, double x1, double y1, double depth);
    QString layer(int slot) const;
    bool flatten() const;
    double edge(int index) const;
    const tDrawers& d() const { return m_system->drawers; }

    TDxf& m_dxf;
    const MachiningContext& m_context;
    const PartMachining& m_machining;
    const TPart& m_part;
    const PartMachiningState& m_state;
    std::vector<PlacedHole>& m_holes;
    std::vector<PlacedCut>& m_cuts;
    const DrawerCatalog::System* m_system = nullptr;
    DrawerEntry m_drawer;
    DrawerSlide m_slide;
    std::optional<std::pair<double, double>> m_notch; // the under-mount notch of a box back or front
};
