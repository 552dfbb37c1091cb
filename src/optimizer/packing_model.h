#pragma once
// In-memory picture of one packing run: stock pieces, free rectangles, part instances and cabinet groups.

#include "optimizer/pack_rules.h"

#include <QString>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class GuillotineTree;
struct TPart;

// A free rectangle, and also the record of a whole stock piece in the run's stock list.
struct tFreeRect {
    int32_t sheet = 0;
    int32_t id = 0;
    bool isStock = false;
    bool isOffCut = false;
    bool merged = false;
    bool marked = false;
    // Lies inside an area that merging joined across a former cut line (the rectangle itself or a
    // piece split off such a rectangle). Placing into it may break the guillotine structure.
    bool mergeDerived = false;
    double length = 0;
    double width = 0;
    double area = 0;
    double x = 0;
    double y = 0;
    int32_t cutPlan = 0;
    int32_t routePlan = 0;
    int32_t cutPlanRun = 0;
    int32_t routePlanRun = 0;

    // The plain scan's cache of this rectangle's best candidate among the active rows (valid while the
    // active list is unchanged); the scan of long lists keeps its own (guillotine_packer.cpp).
    double candScore = 0;
    int32_t candRow = -1;
    int32_t candStart = 0; // bisection start the candidate was found with
    int32_t candEpoch = -1;
    bool candTurned = false;
    // An unfinished row that fits, which keeps the rectangle in the scan; null once none does.
    const TPart* fitWitness = nullptr;
};

// Maximum text lengths of the part record; longer values are cut.
namespace PartTextLimit {
constexpr int Cabinet = 64, Note = 64, Model = 64, Job = 128, Description = 64, PartID = 50, EdgeCode = 16,
              UserFlag = 64, Rule = 64, Edging = 64, MoreEdging = 64, Closets = 64;
}

QString CutText(const QString& value, int maxLength);
// The cabinet number of a part: its Cabinet text read as a whole number, 0 when it is not one.
int32_t CabinetNumber(const QString& cabinet);

// Everything of a part row that the packer only carries: texts, edging and the machining lists.
// All instances of a row share one copy.
struct TPartDetails {
    QString Cabinet, Note, Model, Job, Description, PartID;
    std::array<QString, 4> edgeCode;
    QString UserFlag, Rule, Edging, MoreEdging, Closets;
    std::array<int32_t, 4> edgeSymbol{};
    std::array<double, 4> edgeColor{-1, -1, -1, -1};
    std::array<double, 4> edgeThickness{};
    std::array<double, 6> Drawers{};
    std::array<double, 63> Doors{};
    std::array<double, 72> Fixed{};
    std::array<double, 72> Shelves{};
    std::array<double, 60> Pullouts{};
    std::array<double, 4> Gaps{};
    std::array<double, 4> Tall{};
    std::array<double, 6> Legs{};
    std::array<double, 15> Hinges{};
    std::array<double, 8> Clusters{};
    std::array<double, 8> Corners{};
    std::array<double, 27> Values{};
    std::array<double, 7> Handless{};
};

// One part instance: a row when accepted, and one copy per further placed instance.
struct TPart {
    int32_t sheet = -1;
    int32_t sequence = -1;
    double oversize = 0;
    double length = 0; // x extent; swapped with width when placed turned
    double width = 0;  // y extent
    double thickness = 0;
    double area = 0;
    int32_t remaining = 0;
    bool rotated = false;
    double x = 0;
    double y = 0;
    int32_t partId = 0;
    int32_t version = 0;
    int32_t quantity = 0;
    double originalLength = 0;
    double originalWidth = 0;
    int32_t cabinetNumber = 0;
    RotateRule Rotate = RotateRule::IfNoGrain;
    int32_t PartType = 0;
    int32_t CabType = 0;
    int32_t FrameType = 0;
    int32_t stretcherCount = 0;
    int32_t stretcherKind = 0;
    bool noRotate = false;
    std::array<bool, 2> Base{};
    double stretcherSize = 0;
    double stretcherThickness = 0;
    std::shared_ptr<const TPartDetails> details;

    bool placed() const { return sheet >= 0; }
};

// A cabinet group for the sliding window.
struct tNode {
    int32_t key = 0;
    int32_t count = 0;
    bool active = false;
    std::vector<TPart*> parts; // not owned
    int32_t start = 0;         // place of the first row in the sorted list
};

// What the caller knows of a part row before it enters a run.
struct PartRowInput {
    double length = 0; // packing length (x extent as it lies)
    double width = 0;
    double thickness = 0;
    double oversize = 0;
    int32_t quantity = 1;
    RotateRule rotate = RotateRule::IfNoGrain;
    int32_t cabinetNumber = 0;
    int32_t partId = 0;
    int32_t version = 0;
    int32_t PartType = 0;
    int32_t CabType = 0;
    int32_t FrameType = 0;
    std::shared_ptr<const TPartDetails> details;
};

// One piece of a layout made outside the greedy placement: which loaded row, on which stock piece,
// where (trimmed coordinates of its lower left corner) and whether it lies turned.
struct FixedPlacement {
    int32_t row = 0;   // index into tPack::parts as loaded (one entry per accepted row)
    int32_t sheet = 0; // piece number; pieces past the loaded off cuts are full sheets
    double x = 0;
    double y = 0;
    bool turned = false;
};

// Result of the "last sheet" evaluation that ranks trials.
struct LastSheetInfo {
    int32_t sheet = -1;
    double partsArea = 0;
};

// The packing run of one material.
class tPack {
public:
    // Settings (set before each pack).
    double stockLength = 0;
    double stockWidth = 0;
    double kerf = 0;
    double trim = 0;
    bool freeRotate = false;
    bool noRotation = false;
    bool merge = false;
    FitRule fitRule = FitRule::CrossCut;
    SplitRule splitRule = SplitRule::CrossCut1;
    PartSort sortBy = PartSort::ByWidth;

    // Counters.
    double partsArea = 0;
    double stockArea = 0;
    int32_t partCount = 0;
    int32_t stockCount = 0;
    int32_t mergeCount = 0;
    int32_t nextRectId = 0;
    int32_t nextSheet = 0;
    // Placements refused because they would have made a sheet impossible to cut with through cuts.
    int32_t refusedPlacements = 0;
    // From this many part rows on, candidates are found through staircases and watched bisection
    // thresholds; below it by the plain cached scan. Both pick the same; tests set it to try either.
    int32_t staircaseRows = 256;

    std::vector<tFreeRect> stock;
    // Every accepted row plus one copy per further placed instance, in list order (sorted by
    // SortResults); the instances themselves live in partStore, so these references stay valid.
    std::vector<TPart*> parts;
    std::deque<TPart> partStore;
    std::vector<TPart*> active;
    std::vector<TPart*> sorted;
    // Free rectangles that some unfinished part still fits, in scan order: creation order, or sheet then
    // creation order when merging. Rectangles no remaining part fits wait in deadFree, per sheet in
    // creation order, so that merging can still grow them back into use.
    std::vector<tFreeRect> free;
    std::vector<std::vector<tFreeRect>> deadFree;
    std::vector<tNode> nodes;

    tPack();
    ~tPack();
    tPack(const tPack&) = delete;
    tPack& operator=(const tPack&) = delete;

    void Reset();

    // The sheet-size test: can a part of this size and rule be cut from a trimmed sheet at all?
    static bool AcceptPart(double stockLength, double stockWidth, RotateRule rotate, double pl, double pw);
    bool AcceptPart(RotateRule rotate, double pl, double pw) const {
        return AcceptPart(stockLength, stockWidth, rotate, pl, pw);
    }
    // Adds an accepted row; returns false (and adds nothing) when the sheet-size test refuses it.
    bool AddPart(const PartRowInput& row);
    // Adds a stock piece of trimmed extents; returns its piece number.
    int32_t AddStock(double length, double width, bool isOffCut);

    // Places the parts. Returns an empty text, or the message of a failure that ended packing early
    // (the run keeps what was placed until then).
    QString Pack(int window);

    // Takes a finished layout instead of packing: adds full sheets until the pieces numbered up to
    // lastSheet exist, places one instance per entry in the order given (which sets the sequence), and
    // adds the reserve sheet. Run once on a freshly loaded run. Returns an error text when an entry
    // names a row or piece that is not there, or asks for more instances than a row has.
    QString PlaceFixed(const std::vector<FixedPlacement>& placements, int32_t lastSheet);

    void SortResults();
    LastSheetInfo LastSheet() const;
    // Numbers the cut and routing plans of the stock list and sums the used stock area.
    void NumberPlans();
    // Stock pieces for the layout list: 0 unique cut plans, 1 unique routing plans, 2 every sheet.
    std::vector<tFreeRect*> ShownSheets(int thumbNails);

    // The instances placed on a stock piece, in result order.
    void PartsOfSheet(int32_t sheet, std::vector<TPart*>& out) const;
    void VisitPlaced(const std::function<void(TPart&, const tFreeRect&)>& visit);
    TPart* FindPart(int32_t partId);
    std::vector<TPart*> PartsById(int32_t partId);
    void DropStock(int32_t index);
    // The stock piece with the given piece number, or null.
    const tFreeRect* StockPiece(int32_t sheet) const;

    bool MayTurn(const TPart& p) const;
    // Merges the free rectangles of one sheet as packing with merging does after each placement.
    void MergeFreeRects(int32_t sheet) { mergeSheet(sheet); }
    // Every free rectangle of a sheet, in creation order.
    std::vector<tFreeRect> FreeRectsOfSheet(int32_t sheet) const;
    int32_t placements() const { return m_sequence; }

private:
    struct Candidate;
    struct StairStep {
        int32_t pos;
        bool turned;
        bool refused = false; // refused in this rectangle's corner since the step was found
        double score;
    };
    // What the candidate search keeps of a free rectangle in the scan, by rectangle id.
    struct RectMemo {
        double length = 0, width = 0, area = 0;
        double score = 0;    // its best candidate now (row -1: none)
        int64_t key = 0;     // place in the scan order
        int32_t row = -1;    // position of the best candidate's row
        int32_t epoch = -1;  // m_epoch the staircase is for
        int32_t scanned = 0; // the staircase is known for the rows at positions below this
        // The rows whose thresholds bound the bisection start: the pick's and the next step's, and with
        // rows of the rectangle's area, the last of them before the start and the first from it on.
        std::array<int32_t, 4> watched{-1, -1, -1, -1};
        bool turned = false;
        bool exactArea = false; // some row is exactly as large as the rectangle
        int32_t slot = -1;      // place in the scan's arrays, -1 when not in the scan
        bool dirty = false;
    };
    void packLoop(int window);
    bool findCandidate(Candidate& best);
    // The plain scan: every rectangle caches its pick; the active rows' sizes side by side by index.
    bool plainFind(Candidate& best);
    void plainBest(tFreeRect& f);
    void plainRebuild(bool withIndex);
    void plainRowRemoved(int32_t index);
    // The scan of long lists.
    bool stairFind(Candidate& best);
    void refresh(int32_t id);
    void buildStairs(const tFreeRect& f);
    void mendStairs(int32_t id, std::vector<StairStep>& steps, int32_t dead);
    template <typename Visit>
    int32_t scanRows(int32_t id, int32_t from, int32_t to, const double& worst, Visit&& visit) const;
    void extendStairs(int32_t id, int32_t to, bool oneMore);
    bool stepAlive(const StairStep& s) const { return !s.refused && m_pState[s.pos] == 1; }
    void refuse(int32_t id, double pl, double pw);
    void enterScan(const tFreeRect& f);
    void leaveScan(int32_t id, bool gone);
    void watch(int32_t id, const std::array<int32_t, 4>& rows);
    void markDirty(int32_t id);
    void refreshDirty();
    void rebuildScanOrder();
    int64_t scanKey(const tFreeRect& f) const;
    void placeCandidate(const Candidate& c);
    bool finishRow(TPart* row);
    void removeActive(int32_t pos);
    void clampRange(int32_t lo, int32_t hi, double low, double high);
    void checkWatchers(int32_t index);
    void split(const tFreeRect& f, double pl, double pw);
    void addFree(tFreeRect& r);
    void mergeSheet(int32_t sheet);
    void rebuildActiveIndex();
    void compactScanList();
    int32_t fitsAnyUnfinished(const tFreeRect& f) const; // the position of such a row, or -1
    bool keepsInScan(tFreeRect& f);
    void buryDeadRects(int32_t finishedPos);
    bool placementKeepsSheetCuttable(int32_t sheet, double x, double y, double pl, double pw);

    int32_t m_sequence = 0;
    int32_t m_reserve = -1;
    int32_t m_remaining = 0;
    int32_t m_finished = 0;
    bool m_windowed = false;
    bool m_staircases = false; // this run takes the scan of long lists

    // The plain scan's view of the active list, by active index.
    std::vector<double> m_sArea, m_sLen, m_sWid;
    std::vector<int32_t> m_sPos;
    std::vector<uint8_t> m_sFit;
    std::vector<double> m_sAreaIndex; // the same areas ascending: is some row exactly as large?

    // The rows by their place in the sorted list ("position"): sizes, whether each is offered as it lies
    // (bit 0) and turned (bit 1), and its state (0 waiting for its cabinet group, 1 active, 2 finished).
    std::vector<double> m_pLen, m_pWid, m_pArea;
    std::vector<uint8_t> m_pFit, m_pState;
    // The active list as the bisection reads it, by active index: each row's area, the bisection's
    // threshold there (see guillotine_packer.cpp) and the row's position.
    struct ActiveNode {
        double area;
        double clamp;
        int32_t pos;
    };
    std::vector<ActiveNode> m_aNode;
    // One bit per active index: some rectangle watches the row there. Thresholds are kept only below
    // nodes whose subtree holds a watched row.
    std::vector<uint64_t> m_aWatched;
    size_t activeIndex(int32_t pos) const;
    double clampAt(int32_t index) const;
    bool anyWatched(int32_t lo, int32_t hi) const;
    void setWatched(int32_t pos, bool on);
    // The active rows in position order for the candidate scans, with their sizes side by side. Finished
    // rows stay in it until they are half of it.
    std::vector<int32_t> m_cPos;
    std::vector<double> m_cLen, m_cWid, m_cArea;
    std::vector<uint8_t> m_cFit;
    size_t m_cFinished = 0;
    // Per block of the scan list, its rows' lengths, widths and areas each in ascending order, so that a
    // scan skips blocks where no row fits or none can score low enough.
    std::vector<double> m_bLen, m_bWid, m_bArea;
    void rebuildScanBlocks();
    // Every row as (area, position) in ascending order: the rows exactly as large as a rectangle.
    std::vector<std::pair<double, int32_t>> m_byArea;
    // The positions of the unfinished rows by ascending area (finished ones are skipped, then dropped):
    // what a free rectangle must fit to stay in the scan.
    std::vector<int32_t> m_unfinishedByArea;
    size_t m_unfinishedDropped = 0;
    // Per position: how many times the row became a free rectangle's witness (fitWitness) since it was
    // last looked for; at least the number of rectangles in the scan it keeps there.
    std::vector<int32_t> m_witnessed;
    // Each free rectangle's memo and staircase, by rectangle id; the rectangles in the scan with their
    // best scores and scan order side by side; per row position, the rectangles watching its threshold
    // from below and from above, and how many they are.
    std::vector<RectMemo> m_memo;
    std::vector<std::vector<StairStep>> m_stairs;
    std::vector<int32_t> m_liveId;
    std::vector<double> m_liveScore;
    std::vector<int64_t> m_liveKey;
    std::vector<std::vector<int32_t>> m_watchLow, m_watchHigh;
    std::vector<uint16_t> m_watchCount; // per position
    std::vector<int32_t> m_dirty, m_exactArea;
    // Untouched off cuts larger than a full sheet in the scan: the scan stops after the first of them
    // that has a candidate, so while there are any the rectangles are taken in scan order.
    int32_t m_bigOffcuts = 0;
    double m_minArea = 0;
    double m_minSide = 0;
    double m_uMinArea = 0;
    double m_uMinSide = 0;
    int32_t m_epoch = 0;                                // grows when rows join the active list
    std::vector<tFreeRect> m_mergeBuffer, m_liveBuffer; // kept to spare an allocation per placement
    std::vector<StairStep> m_stairBuffer;

    // Per sheet: placed instances, and once merged space has been offered on it, its tree of cuts.
    std::vector<std::vector<const TPart*>> m_sheetParts;
    std::vector<std::unique_ptr<GuillotineTree>> m_sheetTrees;
    // Per free rectangle (by id): piece sizes that, put in its corner, would leave the sheet without a
    // sequence of through cuts. A sheet only gains pieces, so such a size stays refused, and so does
    // every larger one.
    std::unordered_map<int32_t, std::vector<std::pair<double, double>>> m_uncuttable;
};
