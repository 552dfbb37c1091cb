/*
 * Builders and printers shared by the packing tests. The operator<< overloads let gtest print the
 * rule and strategy enums as their stored numbers when an expectation fails. Row, PackWith and Job
 * assemble a PackingJob from plain numbers, LoadInstance and TestData read a job from the test
 * data directory, and Placed lists the parts a run placed in the order it placed them.
 */
#pragma once
// Small builders for packing tests.

#include "optimizer/instance_file.h"
#include "optimizer/packing_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

// Rules print as the numbers they are stored with.
inline std::ostream& operator<<(std::ostream& o, FitRule r) {
    return o << StoredRule(r);
}
inline std::ostream& operator<<(std::ostream& o, SplitRule r) {
    return o << StoredRule(r);
}
inline std::ostream& operator<<(std::ostream& o, PartSort r) {
    return o << StoredRule(r);
}
inline std::ostream& operator<<(std::ostream& o, RotateRule r) {
    return o << StoredRule(r);
}
inline std::ostream& operator<<(std::ostream& o, Strategy r) {
    return o << StoredRule(r);
}

// Defaults give one copy, rotation only without grain, and cabinet 0; the shared details carry the
// id as the PartID text.
inline PartRowInput Row(int id, double length, double width, int quantity = 1,
                        RotateRule rotate = RotateRule::IfNoGrain, int cabinet = 0) {
    PartRowInput r;
    r.partId = id;
    r.length = length;
    r.width = width;
    r.quantity = quantity;
    r.rotate = rotate;
    r.cabinetNumber = cabinet;
    auto d = std::make_shared<TPartDetails>();
    d->PartID = QString::number(id);
    r.details = d;
    return r;
}

// Settings from the numbers the stored plans and the controls use.
inline PackSettings PackWith(int fit, int split, int sort, bool merge = false, int window = 0) {
    // The argument order is fit, split, sort, unlike Plan in the plan-store tests; each number
    // must be one RuleFromStored accepts, as its result is dereferenced directly.
    return {*RuleFromStored<FitRule>(fit), *RuleFromStored<SplitRule>(split), *RuleFromStored<PartSort>(sort),
            merge, window};
}

inline PackingJob Job(double length, double width, double kerf = 0, std::vector<PartRowInput> rows = {},
                      bool grain = false) {
    PackingJob j;
    j.sheetLength = length;
    j.sheetWidth = width;
    j.kerf = kerf;
    j.grain = grain;
    j.rows = std::move(rows);
    return j;
}

inline InstanceFile LoadInstance(const QString& path) {
    InstanceFile inst;
    QString error;
    // EXPECT rather than ASSERT: a file that fails to read fails the test but still returns
    // whatever was filled in.
    EXPECT_TRUE(ReadInstanceFile(path, inst, error)) << error.toStdString();
    return inst;
}

inline QString TestData(const char* name) {
    // The macro must expand to a string literal, which joins with "/" at compile time.
    return QStringLiteral(VORANTA_TEST_DATA "/") + name;
}

// Placed instances in placement order.
inline std::vector<const TPart*> Placed(const tPack& run) {
    std::vector<const TPart*> out;
    for (const TPart* p : run.parts)
        if (p->placed()) out.push_back(p);
    // Sorting by sequence gives placement order, whatever order run.parts holds.
    std::sort(out.begin(), out.end(),
              [](const TPart* a, const TPart* b) { return a->sequence < b->sequence; });
    return out;
}
