#pragma once
// File and folder names made from user text (job, material, cabinet, layout and set names).

#include <QString>

// One path component that stays where it is put: path separators and control characters become "_", and a
// name of dots alone (".", "..") or an empty name becomes "_". Other names are kept as they are.
QString safeFileName(const QString& name);
