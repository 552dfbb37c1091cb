#pragma once
// The packer's rule codes (fit rule, split rule, sort order, rotation rule, strategy) and the one checked
// conversion from the integers the job database stores for them.

#include <cstdint>
#include <optional>

// "Level 1": which free rectangle a part goes into.
enum class FitRule : int32_t {
    CrossCut = 0, // smallest leftover along the shorter side difference
    Rip = 1,      // smallest leftover along the longer side difference
    BestArea = 2, // smallest leftover area
};

// "Level 2": which way the leftover of a placement is cut.
enum class SplitRule : int32_t {
    CrossCut1 = 0, // full length along the shorter side of the rectangle
    CrossCut2 = 1, // full length when the length leftover is the smaller
    Rip1 = 2,      // full length along the longer side of the rectangle
    Rip2 = 3,      // full length when the length leftover is the larger
    BestArea1 = 4, // the larger of the two leftovers kept whole
    BestArea2 = 5, // the smaller of the two leftovers kept whole
};

// "Sort Parts": the key parts are placed by within a cabinet group, largest first.
enum class PartSort : int32_t {
    ByWidth = 0,  // the part's x extent as it lies
    ByLength = 1, // the part's y extent
};

// Rotation rule of a part row.
enum class RotateRule : int32_t {
    IfNoGrain = 0, // may turn only when the material has no grain
    Never = 1,
    Allowed = 2,
    Must = 3, // must be placed turned
};

// BestYield searches beyond the trials of PackTightest (optimizer/best_yield.h).
enum class Strategy : int32_t {
    PreferCrossCuts = 0,
    PreferRips = 1,
    PackTightest = 2,
    Manual = 3,
    BestYield = 4
};

template <typename E> inline constexpr int32_t kRuleCount = 0;
template <> inline constexpr int32_t kRuleCount<FitRule> = 3;
template <> inline constexpr int32_t kRuleCount<SplitRule> = 6;
template <> inline constexpr int32_t kRuleCount<PartSort> = 2;
template <> inline constexpr int32_t kRuleCount<RotateRule> = 4;
template <> inline constexpr int32_t kRuleCount<Strategy> = 5;

// The rule a stored integer names; none for a value outside the rule's range, so a stored code never
// indexes past a table.
template <typename E> constexpr std::optional<E> RuleFromStored(long long stored) {
    static_assert(kRuleCount<E> > 0, "not a packer rule");
    if (stored < 0 || stored >= kRuleCount<E>) return std::nullopt;
    return static_cast<E>(stored);
}

template <typename E> constexpr int32_t StoredRule(E rule) {
    return static_cast<int32_t>(rule);
}

// The names shown for each rule, by value.
inline constexpr const char* kStrategyNames[] = {"Prefer Cross Cuts", "Prefer Rips", "Pack Tightest",
                                                 "Manual", "Best Yield"};
// The short form in the strategy label.
inline constexpr const char* kStrategyLabels[] = {"Cross Cuts", "Rips", "Tightest", "Manual", "Yield"};
inline constexpr const char* kFitRuleNames[] = {"Cross Cut", "Rip", "Best Area"};
inline constexpr const char* kSplitRuleNames[] = {"Cross Cut 1", "Cross Cut 2", "Rip 1",
                                                  "Rip 2",       "Best Area 1", "Best Area 2"};
inline constexpr const char* kPartSortNames[] = {"By Width", "By Length"};

inline const char* RuleName(Strategy s) {
    return kStrategyNames[StoredRule(s)];
}
inline const char* StrategyLabel(Strategy s) {
    return kStrategyLabels[StoredRule(s)];
}
inline const char* RuleName(FitRule r) {
    return kFitRuleNames[StoredRule(r)];
}
inline const char* RuleName(SplitRule r) {
    return kSplitRuleNames[StoredRule(r)];
}
inline const char* RuleName(PartSort r) {
    return kPartSortNames[StoredRule(r)];
}
