#pragma once
// The 39 part types of a part row (stored as 0 to 38) and their names in part lists, labels and reports.

#include "core/stored_code.h"

#include <QString>

enum class PartType : int {
    Split,
    Top,
    Bottom,
    Shelf,
    FixedShelf,
    Divider,
    LeftSide,
    RightSide,
    CornerBrace,
    BlindPanel,
    Back,
    Hanger,
    Stretcher,
    SinkStretcher,
    Door,
    DrawerFront,
    FinishedEnd,
    FinishedBack,
    Filler,
    Kick,
    LeftDrawerSide,
    RightDrawerSide,
    DrawerBoxBack,
    DrawerBoxFront,
    DrawerBottom,
    LeftStile,
    RightStile,
    MidStile,
    TopRail,
    BottomRail,
    MidRail,
    LeftPartition,
    FinishedPanel,
    LeftDoor,
    RightDoor,
    TallPartition,
    PulloutFinishedFront,
    RightPartition,
    DoorsAndDrawerFronts,
};
template <> inline constexpr int kStoredCodeCount<PartType> = 39;
inline constexpr int kPartTypeCount = kStoredCodeCount<PartType>;

QString PartTypeName(PartType type);
// The name of a stored part type; empty for a code that is no part type (a part row may hold anything).
QString PartTypeName(long long stored);
