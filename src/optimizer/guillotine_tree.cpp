// Incremental guillotine check: descend while the new piece keeps to one side of each cut; rebuild only
// the subtree whose cut it crosses.
#include "optimizer/guillotine_tree.h"

#include <algorithm>

namespace {
constexpr double kEps = 1e-6;
double lo(const LayoutBox& b, bool alongX) { return alongX ? b.x : b.y; }
double hi(const LayoutBox& b, bool alongX) { return alongX ? b.x + b.length : b.y + b.width; }
} // namespace

bool GuillotineTree::build(const std::vector<LayoutBox>& boxes) {
    m_boxes = boxes;
    m_nodes.clear();
    m_root = -1;
    if (boxes.empty()) return true;
    std::vector<int> all(boxes.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    m_root = buildSubtree(std::move(all));
    return m_root >= 0;
}

// Finds any through cut of the set and recurses; -1 when some part of the set has none.
int GuillotineTree::buildSubtree(std::vector<int> set) {
    if (set.size() == 1) {
        Node leaf;
        leaf.box = set[0];
        m_nodes.push_back(leaf);
        return static_cast<int>(m_nodes.size()) - 1;
    }
    for (bool alongX : {true, false}) {
        std::sort(set.begin(), set.end(),
                  [&](int p, int q) { return lo(m_boxes[p], alongX) < lo(m_boxes[q], alongX); });
        double reach = hi(m_boxes[set[0]], alongX);
        for (size_t i = 1; i < set.size(); ++i) {
            const double start = lo(m_boxes[set[i]], alongX);
            if (reach + m_kerf <= start + kEps) {
                Node n;
                n.alongX = alongX;
                n.reachA = reach;
                n.startB = start;
                std::vector<int> right(set.begin() + i, set.end());
                set.resize(i);
                const int a = buildSubtree(std::move(set));
                if (a < 0) return -1;
                const int b = buildSubtree(std::move(right));
                if (b < 0) return -1;
                n.a = a;
                n.b = b;
                m_nodes.push_back(n);
                return static_cast<int>(m_nodes.size()) - 1;
            }
            reach = std::max(reach, hi(m_boxes[set[i]], alongX));
        }
    }
    return -1;
}

void GuillotineTree::collect(int node, std::vector<int>& out) const {
    std::vector<int> todo{node};
    while (!todo.empty()) {
        const Node& n = m_nodes[todo.back()];
        todo.pop_back();
        if (n.a < 0) {
            out.push_back(n.box);
        } else {
            todo.push_back(n.a);
            todo.push_back(n.b);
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
    struct Step {
        int node;
        bool sideA;
    };
    std::vector<Step> path;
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
    std::vector<int> set;
    collect(node, set);
    set.push_back(index);
    const size_t nodesBefore = m_nodes.size();
    const int rebuilt = buildSubtree(std::move(set));
    if (rebuilt < 0) {
        m_nodes.resize(nodesBefore);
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
    return true;
}
