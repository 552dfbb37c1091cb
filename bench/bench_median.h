#pragma once
// The median the benchmarks report: the middle of the runs, or the mean of the two middle ones.

#include <algorithm>
#include <cstddef>
#include <vector>

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
