// Incremental guillotine check: descend while the new piece keeps to one side of each cut; rebuild only
// the subtree whose cut it crosses.
#include "optimizer/guillotine_tree.h"

#include <algorithm>

namespace {
constexpr double kEps = 1e-6;
double lo(const LayoutBox& b, bool alongX) {
    return alongX ? b.x : b.y;
}
double hi(const LayoutBox& b, bool alongX) {
    return alongX ? b.x + b.length : b.y + b.width;
}
} // namespace

bool GuillotineTree::build(const std::vector<LayoutBox>& boxes) {
    m_boxes = boxes;
    m_nodes.clear();
    m_garbage = 0;
    m_root = -1;
    if (boxes.empty()) return true;
    m_work.resize(boxes.size());
    for (size_t i = 0; i < m_work.size(); ++i)
        m_work[i] = static_cast<int>(i);
    m_root = buildRange(0, m_work.size());
    return m_root >= 0;
}

// Finds any through cut of the boxes in m_work[begin, end) and recurses on both sides, which the sort
// leaves as contiguous ranges; -1 when some part of the set has no cut.
int GuillotineTree::buildRange(size_t begin, size_t end) {
    if (end - begin == 1) {
        Node leaf;
        leaf.box = m_work[begin];
        m_nodes.push_back(leaf);
        return static_cast<int>(m_nodes.size()) - 1;
    }
    const auto first = m_work.begin() + begin, last = m_work.begin() + end;
    for (bool alongX : {true, false}) {
        std::sort(first, last, [&](int p, int q) { return lo(m_boxes[p], alongX) < lo(m_boxes[q], alongX); });
        double reach = hi(m_boxes[m_work[begin]], alongX);
        for (size_t i = begin + 1; i < end; ++i) {
            const double start = lo(m_boxes[m_work[i]], alongX);
            if (reach + m_kerf <= start + kEps) {
                const int a = buildRange(begin, i);
                if (a < 0) return -1;
                const int b = buildRange(i, end);
                if (b < 0) return -1;
                Node n;
                n.alongX = alongX;
                n.reachA = reach;
                n.startB = start;
                n.a = a;
                n.b = b;
                m_nodes.push_back(n);
                return static_cast<int>(m_nodes.size()) - 1;
            }
            reach = std::max(reach, hi(m_boxes[m_work[i]], alongX));
        }
    }
    return -1;
}

// Puts the boxes of a subtree into m_work and counts its nodes as garbage.
void GuillotineTree::collect(int node) {
    m_work.clear();
    m_todo.assign(1, node);
    while (!m_todo.empty()) {
        const Node& n = m_nodes[m_todo.back()];
        m_todo.pop_back();
        ++m_garbage;
        if (n.a < 0) {
            m_work.push_back(n.box);
        } else {
            m_todo.push_back(n.a);
            m_todo.push_back(n.b);
        }
    }
}

bool GuillotineTree::tryInsert(const LayoutBox& box) {
    const int index = static_cast<int>(m_boxes.size());
    m_boxes.push_back(box);
    if (m_root < 0) {
        Node leaf;
        leaf.box = index;
        m_nodes.push_back(leaf);
        m_root = static_cast<int>(m_nodes.size()) - 1;
        return true;
    }
    // Walk down while every cut on the way still separates with the new piece on one side; the
    // cut values are updated only once the insert is known to succeed.
    std::vector<Step>& path = m_path;
    path.clear();
    int parentLink = -1; // node whose child is the subtree to rebuild
    bool parentSideA = false;
    int node = m_root;
    while (m_nodes[node].a >= 0) {
        const Node& n = m_nodes[node];
        if (hi(box, n.alongX) + m_kerf <= n.startB + kEps) {
            path.push_back({node, true});
            parentLink = node, parentSideA = true;
            node = n.a;
        } else if (lo(box, n.alongX) + kEps >= n.reachA + m_kerf) {
            path.push_back({node, false});
            parentLink = node, parentSideA = false;
            node = n.b;
        } else {
            break;
        }
    }
    const size_t garbageBefore = m_garbage;
    collect(node);
    m_work.push_back(index);
    const size_t nodesBefore = m_nodes.size();
    const int rebuilt = buildRange(0, m_work.size());
    if (rebuilt < 0) {
        m_nodes.resize(nodesBefore);
        m_garbage = garbageBefore;
        m_boxes.pop_back();
        return false;
    }
    for (const Step& s : path) {
        Node& n = m_nodes[s.node];
        if (s.sideA)
            n.reachA = std::max(n.reachA, hi(box, n.alongX));
        else
            n.startB = std::min(n.startB, lo(box, n.alongX));
    }
    if (parentLink < 0)
        m_root = rebuilt;
    else if (parentSideA)
        m_nodes[parentLink].a = rebuilt;
    else
        m_nodes[parentLink].b = rebuilt;
    // Replaced subtrees leave their nodes behind; start afresh once they outweigh the tree.
    if (m_garbage > 2 * m_boxes.size() + 64) {
        const std::vector<LayoutBox> boxes = std::move(m_boxes);
        build(boxes);
    }
    return true;
}
