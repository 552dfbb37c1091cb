#pragma once
// A sheet's pieces held as a tree of through cuts, so that adding one piece can be checked for
// cuttability without rebuilding the whole sheet.

#include "optimizer/layout_checker.h"

#include <vector>

class GuillotineTree {
public:
    explicit GuillotineTree(double kerf = 0) : m_kerf(kerf) {}

    // Builds the tree of pieces that are known to be separable; false when they are not.
    bool build(const std::vector<LayoutBox>& boxes);
    // Adds the piece when the sheet stays separable with it; otherwise leaves the tree as it was.
    bool tryInsert(const LayoutBox& box);
    size_t size() const { return m_boxes.size(); }

private:
    struct Node {
        int a = -1, b = -1; // children; -1 for a leaf
        int box = -1;       // leaf: index into m_boxes
        bool alongX = false;
        double reachA = 0; // farthest edge of side a along the cut axis
        double startB = 0; // nearest edge of side b
    };
    int buildRange(size_t begin, size_t end);
    void collect(int node);

    double m_kerf;
    std::vector<LayoutBox> m_boxes;
    std::vector<Node> m_nodes;
    int m_root = -1;
    size_t m_garbage = 0;    // nodes of replaced subtrees
    std::vector<int> m_work; // box indices of the set being (re)built
    std::vector<int> m_todo;
    struct Step {
        int node;
        bool sideA;
    };
    std::vector<Step> m_path;
};
