#pragma once
// Optimizing one material of the open job: its parts and sheet from the database, the trials of its
// strategy, the final run and the figures kept in its TMaterial.

#include "optimizer/packing_job.h"

#include <QSqlDatabase>
#include <QString>

#include <vector>

class CncSwitches;
class EdgingList;

// The part keys the sheet-size test decided on during one optimization command.
struct OptimizeLists {
    std::vector<int> skipped;  // one ID per refused instance
    std::vector<int> accepted; // one ID per accepted row
    void clear() {
        skipped.clear();
        accepted.clear();
    }
};

struct OptimizeRequest {
    int projectId = 0;
    int strategy = PreferCrossCuts; // the current strategy
    // What the controls show: "Level 1", "Level 2", "Sort Parts", "Level 3" and the sliding window.
    PackSettings controls;
    // Take the material's own last settings when it has a strategy (a batch does); otherwise the lists
    // are emptied first.
    bool restoreSettings = false;
    bool useOffcuts = false; // the "Off Cuts" button
    double trim = 0;         // TrimSheets
    TrialOptions trials;
};

struct OptimizeOutcome {
    bool ok = false; // the final run was made
    bool cancelled = false;
    QString error;     // why nothing was run (database failure, no sheet row)
    QString packError; // a failure that ended the final packing early; the run keeps what was placed
    int strategy = PreferCrossCuts;
    PackSettings settings; // what the controls show afterwards: the winner under strategies 0 to 2
    int trialCount = 0;
};

// Optimizes the material. A cancelled trial series leaves its result untouched. The material's skipped
// count is the number of instances this optimization added to lists.skipped.
OptimizeOutcome OptimizeMaterial(const QSqlDatabase& db, const CncSwitches& switches,
                                 const EdgingList& edgings, TMaterial& material,
                                 const OptimizeRequest& request, OptimizeLists& lists);

// Removes from the run's stock list every piece that holds no part, except the reserve sheet at its end.
void DropUnusedStock(tPack& run);
