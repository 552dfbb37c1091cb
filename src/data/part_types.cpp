// The names of the part types.
#include "data/part_types.h"

namespace {

// Indexed by stored code, so the order must match PartType, e.g. PartType::Door is 14 and
// kNames[14] is "Door". The array is sized by kPartTypeCount.
const char* const kNames[kPartTypeCount] = {
    "Split",
    "Top",
    "Bottom",
    "Shelf",
    "Fixed Shelf",
    "Divider",
    "Left Side",
    "Right Side",
    "Corner Brace",
    "Blind Panel",
    "Back",
    "Hanger",
    "Stretcher",
    "Sink Stretcher",
    "Door",
    "Drawer Front",
    "Finished End",
    "Finished Back",
    "Filler",
    "Kick",
    "Left Drawer Side",
    "Right Drawer Side",
    "Drawer Box Back",
    "Drawer Box Front",
    "Drawer Bottom",
    "Left Stile",
    "Right Stile",
    "Mid Stile",
    "Top Rail",
    "Bottom Rail",
    "Mid Rail",
    "Left Partition",
    "Finished Panel",
    "Left Door",
    "Right Door",
    "Tall Partition",
    "Pullout Finished Front",
    "Right Partition",
    "Doors / Drawer Fronts - Combined",
};

} // namespace

// StoredCode gives the enum's index into kNames.
QString PartTypeName(PartType type) {
    return QString::fromLatin1(kNames[StoredCode(type)]);
}

// A stored code outside the part types, such as -1 or 39, gives no PartType and so an empty name.
QString PartTypeName(long long stored) {
    const std::optional<PartType> type = CodeFromStored<PartType>(stored);
    return type ? PartTypeName(*type) : QString();
}
