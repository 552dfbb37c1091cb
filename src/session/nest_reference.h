#pragma once
// The nest view's cross-reference of a material's shown sheets and the cabinets cut from them: for each
// sheet the cabinets with parts on it, for each cabinet the sheets its parts lie on. Numbers are compared
// as numbers, so cabinet 1000 follows 999.

#include <QString>

#include <vector>

struct NestRow {
    int number = 0;
    std::vector<int> others; // ascending, each once
    bool operator==(const NestRow&) const = default;
};

struct NestReference {
    std::vector<NestRow> bySheet;   // sheets from 1 in order
    std::vector<NestRow> byCabinet; // cabinets ascending
};

// cabinetsOfSheet[i] holds the cabinet numbers of the parts on shown sheet i + 1 (repeats allowed).
NestReference BuildNestReference(const std::vector<std::vector<int>>& cabinetsOfSheet);
// "3, 7, 12"
QString NestListText(const std::vector<int>& numbers);
