#pragma once
// Files made beside their final name and moved into place when complete ("<name>.new-" and six letters or
// digits): each is locked while it is written, so that the copies a killed program left behind can be
// removed without ever taking one that a running program still writes.

#include <QString>
#include <QTemporaryFile>

#include <memory>

// A new, empty copy beside targetPath, open and locked for as long as the object lives (it is removed with
// it unless it was moved into place). Null, with error, when it cannot be made.
std::unique_ptr<QTemporaryFile> NewLockedCopy(const QString& targetPath, QString* error);

// Removes the copies of targetPath that nobody holds: plain files in the target's folder named exactly as
// NewLockedCopy names them, and nothing else. Returns how many were removed.
int RemoveStaleCopies(const QString& targetPath);
