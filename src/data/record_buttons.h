#pragma once
// Which record commands of a grid's tool bar are enabled, from the table's record count and state.

#include "data/data_module.h"

struct RecordButtonStates {
    bool add = false;
    bool remove = false;
    bool edit = false;
    bool save = false;
    bool cancel = false;
    bool operator==(const RecordButtonStates&) const = default;
};

// The state's bits: 1 add, 2 delete and 4 edit (the last two only while the table holds records), 8 save,
// 16 cancel. Browsing enables the first three, editing the last two, an inactive table none.
constexpr RecordButtonStates RecordButtons(int recordCount, DatasetState state) {
    const int bits = int(state);
    const bool any = recordCount > 0;
    return {(bits & 1) != 0, (bits & 2) != 0 && any, (bits & 4) != 0 && any, (bits & 8) != 0,
            (bits & 16) != 0};
}
