#pragma once
// The record commands of the grids' tool bars, numbered as their buttons' tags.

enum class RecordAction : int { Insert = 0, Delete = 1, Edit = 2, Save = 3, Cancel = 4 };
inline constexpr int kRecordActionCount = 5;

// A dataset that a tool bar drives; the dataset runs its own save and delete rules.
class RecordActions {
public:
    virtual ~RecordActions() = default;
    // False when the action was refused or failed (the user has been told why) or does not apply.
    virtual bool runAction(RecordAction action) = 0;
};
