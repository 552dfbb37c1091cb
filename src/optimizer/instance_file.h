#pragma once
// Reader of the plain packing instance format: one sheet line, off-cut lines and part lines.

#include "optimizer/packing_job.h"

#include <QString>

struct InstanceFile {
    PackingJob job;
    QString name;
    int lowerBound = -1; // "# lower-bound:" comment, when given
    int bestKnown = -1;  // "# best-known:" comment, when given
};

// Reads an instance. Part rows get partId = their 0-based index among the part lines. Sizes, kerf and
// quantities beyond the limits of core/limits.h are refused on their line, and a job that CheckPackingJob
// refuses (all lines together) is refused as well. On failure returns false and sets error to one line
// naming the file and, where there is one, the line.
bool ReadInstanceFile(const QString& path, InstanceFile& out, QString& error);
// The same for text already in memory; name stands for the file in messages.
bool ParseInstanceText(const QByteArray& text, const QString& name, InstanceFile& out, QString& error);
