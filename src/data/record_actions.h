#pragma once
// The record commands of the grids' tool bars, numbered as their buttons' tags.

enum class RecordAction : int { Insert = 0, Delete = 1, Edit = 2, Save = 3, Cancel = 4 };
inline constexpr int kRecordActionCount = 5;

// Whether a deletion asks the user first. The window passes Skip for a delete made with Ctrl held where
// that skips the question; bulk work passes Skip. Refusals (a sheet still in use) are never skipped.
enum class Confirm { Ask, Skip };

// A dataset that a tool bar drives; the dataset runs its own save and delete rules.
class RecordActions {
public:
    virtual ~RecordActions() = default;
    // False when the action was refused or failed (the dataset reports why) or does not apply. confirm
    // applies to Delete.
    virtual bool runAction(RecordAction action, Confirm confirm) = 0;
};
