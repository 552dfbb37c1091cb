#pragma once
// What the last optimization did with each part row, as the parts grid shows it; the session answers,
// so that the data layer needs nothing of the optimizer.

class PlacementStatus {
public:
    virtual ~PlacementStatus() = default;
    // The row (by its ID) was packed by the last optimization.
    virtual bool wasPlaced(int partRowId) const = 0;
    // The row is in the skipped list of the last optimization.
    virtual bool wasSkipped(int partRowId) const = 0;
};
