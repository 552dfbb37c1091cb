#pragma once
// What the jobs window's buttons do, without the window: the questions, the checks and their messages.

#include "data/record_actions.h"

#include <QString>

class JobStore;

enum class JobCommandResult {
    Done,
    Cancelled, // the user gave no answer or said no
    Refused,   // a check failed; the user was told why
    Failed,    // the database failed; the user was told its error
};

// Questions and messages go through the data module's prompter. Nothing is changed unless the result is
// Done.
class JobCommands {
public:
    explicit JobCommands(JobStore& store) : m_store(store) {}

    // Add: asks for the name ("New Job"); the trimmed name needs at least 4 characters and must differ from
    // every job name also without regard to letter case. The new job becomes current.
    JobCommandResult add();
    // Rename: asks for the new name ("New Name", offering the current one). The name is taken as typed and
    // only needs to differ, with regard to letter case, from every job name.
    JobCommandResult rename(int projectId);
    // Delete: refuses the default job while the second group of bits is in use, asks unless told to skip
    // the question (the window: Ctrl held), then deletes the job with all its data.
    JobCommandResult remove(int projectId, Confirm confirm = Confirm::Ask);
    // Merge: asks for the ID of the job to merge into this one ("Job ID").
    JobCommandResult merge(int receivingId);
    // Select: makes the job of that name current.
    JobCommandResult select(const QString& name);
    // Set As Default.
    JobCommandResult setDefault(int projectId);
    // Update All: every job takes the default job's bits.
    JobCommandResult updateAll();

private:
    // Done when ok; otherwise Failed with the error shown, or Refused when there is none.
    JobCommandResult outcome(bool ok);

    JobStore& m_store;
};
