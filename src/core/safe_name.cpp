/*
 * Makes user text one path component, where separators and control characters become underscores.
 */
#include "core/safe_name.h"

QString safeFileName(const QString& name) {
    QString safe = name;
    for (QChar& c : safe) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) c = u'_';
    }
    bool dotsOnly = true;
    for (const QChar c : safe)
        dotsOnly = dotsOnly && c == u'.';
    // ".." gives "__", and an empty name gives "_".
    if (dotsOnly) return QString(qMax<qsizetype>(safe.size(), 1), u'_');
    return safe;
}
