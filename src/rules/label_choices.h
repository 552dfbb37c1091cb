#pragma once
// Where each part type's CNC label goes: the label position list and the offsets as stored.

#include "data/part_types.h"

#include <QString>

#include <string_view>

// The label position index: 0 is the empty entry.
inline constexpr std::string_view LabelPositions[] = {
    "",       "Back Left",   "Back Right",   "Back Center", "Front Left", "Front Right", "Front Center",
    "Center", "Center Left", "Center Right",
};
inline constexpr int PartTypeCount = kPartTypeCount;

// One part type's label choice.
struct LabelChoice {
    int position = 0;
    double x = 0;
    double y = 0;
    QString code;
    friend bool operator==(const LabelChoice&, const LabelChoice&) = default;
};

// An X or Y offset as stored: no number or a negative one reads as 0.
double labelOffsetFromStored(const QString& text);
// The offset to store: general number text, a negative one written as 0.
QString labelOffsetText(double offset);
