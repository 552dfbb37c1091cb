#pragma once
// Independent check of a packing result: what a saw operator needs to be true of every plan.

#include <string>
#include <vector>

class tPack;
struct PackingJob;

struct LayoutBox {
    double x, y, length, width;
};

// True when the boxes can be freed by a sequence of through cuts, each as wide as the kerf.
// Reorders the vector.
bool IsGuillotineSeparable(std::vector<LayoutBox>& boxes, double kerf);

// Checks a run packed from the job: every piece inside its trimmed stock piece, no two pieces closer
// than the kerf, each sheet separable by guillotine cuts, rotation rules kept, and every instance of
// every accepted row either placed or left unplaced, never lost or duplicated. Returns the faults
// found, empty when the layout is sound.
std::vector<std::string> CheckLayout(const tPack& run, const PackingJob& job);
