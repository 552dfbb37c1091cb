/*
 * Converts slide rows between the editor's typed text and the stored SlidesDetail form, capped at
 * SlideRowCount rows both ways. Storing skips rows with empty length text, reads the length in the
 * display unit and uses 0 when it cannot be read; loading formats the stored values in the given
 * unit.
 */
#include "rules/drawer_system.h"

#include "core/units.h"
#include "rules/editor_values.h"

QList<SlideDetail> slideDetailsToStore(const QList<SlideEditorRow>& rows, TExprEval& eval, LengthUnit unit) {
    QList<SlideDetail> stored;
    // The record is the row's index, so skipped rows leave gaps: length text only in rows 0 and 2
    // stores records 0 and 2.
    for (int record = 0; record < rows.size() && record < SlideRowCount; ++record) {
        const SlideEditorRow& row = rows[record];
        if (row.length.isEmpty()) continue;
        SlideDetail slide;
        slide.record = record;
        slide.name = row.model;
        slide.include = row.include;
        slide.length = readEditorLength(eval, unit, row.length).value_or(0.0);
        slide.holes = normaliseEditorList(eval, unit, row.sideHoles);
        slide.drawerHoles = normaliseEditorList(eval, unit, row.drawerHoles);
        stored.append(slide);
    }
    return stored;
}

QList<SlideEditorRow> slideEditorRows(const QList<SlideDetail>& stored, LengthUnit unit) {
    QList<SlideEditorRow> rows;
    for (const SlideDetail& slide : stored) {
        if (rows.size() == SlideRowCount) break;
        rows.append({slide.include, slide.name, FormatLength(unit, slide.length),
                     showEditorList(slide.holes, unit), showEditorList(slide.drawerHoles, unit)});
    }
    return rows;
}
