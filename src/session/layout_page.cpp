/*
 * Holds the layout page's state over a TMaterial's shownSheets. setMaterial or setCurrentRow picks
 * a row, and readCurrentParts loads that sheet's parts, ordered by sequence, into m_parts.
 * selectPart and pressPart then work on indexes into that list. Marks are written through m_marks
 * first, and m_marked or the sheet's marked flag change only after the write succeeds; then
 * partsMarked and changed are emitted.
 */
#include "session/layout_page.h"

#include "optimizer/material.h"

#include <algorithm>

LayoutPage::LayoutPage(const QSqlDatabase& db, QObject* parent) : QObject(parent), m_marks(db) {}

void LayoutPage::setMaterial(TMaterial* material, int thumbNails, int wantedRow) {
    m_material = material;
    m_thumbNails = thumbNails;
    m_sheets.clear();
    if (material) m_sheets = material->shownSheets;
    // Clamps the wanted row into range: with 3 sheets, 5 gives 2 and -4 gives 0. No sheets gives
    // -1.
    m_row = m_sheets.empty() ? -1 : std::clamp(wantedRow, 0, int(m_sheets.size()) - 1);
    // The selection and marked set are cleared because they point at parts of the previous
    // material.
    m_selected = nullptr;
    m_marked.clear();
    readCurrentParts();
    emit changed();
}

const tFreeRect* LayoutPage::sheetOfRow(int row) const {
    return row >= 0 && row < sheetCount() ? m_sheets[std::size_t(row)] : nullptr;
}

int LayoutPage::seriesLength(int row) const {
    const tFreeRect* sheet = sheetOfRow(row);
    // With every sheet shown, each row is one sheet. Otherwise the run count follows the thumbnail
    // setting (1 for routing plans, else cut plans), and it is at least 1 so a zero count still
    // counts the row itself.
    if (!sheet || everySheetShown()) return 1;
    return std::max(1, m_thumbNails == 1 ? sheet->routePlanRun : sheet->cutPlanRun);
}

std::vector<const TPart*> LayoutPage::partsOfRow(int row) const {
    std::vector<const TPart*> out;
    const tFreeRect* sheet = sheetOfRow(row);
    if (!sheet || !m_material) return out;
    std::vector<TPart*> parts;
    m_material->run->PartsOfSheet(sheet->sheet, parts);
    // stable_sort keeps PartsOfSheet's order for parts with equal sequence.
    std::stable_sort(parts.begin(), parts.end(),
                     [](const TPart* a, const TPart* b) { return a->sequence < b->sequence; });
    out.assign(parts.begin(), parts.end());
    return out;
}

void LayoutPage::setCurrentRow(int row) {
    // -1 is accepted and shows no row. Asking for the row already current returns without clearing
    // the selection or emitting.
    if (row < -1 || row >= sheetCount() || row == m_row) return;
    m_row = row;
    m_selected = nullptr;
    readCurrentParts();
    emit changed();
}

void LayoutPage::readCurrentParts() {
    m_parts = partsOfRow(m_row);
}

void LayoutPage::selectPart(int index) {
    if (index < 0 || index >= int(m_parts.size())) return;
    if (m_selected == m_parts[std::size_t(index)]) return;
    m_selected = m_parts[std::size_t(index)];
    emit changed();
}

void LayoutPage::clearSelection() {
    if (!m_selected) return;
    m_selected = nullptr;
    emit changed();
}

bool LayoutPage::pressPart(int index, bool ctrl, bool shift) {
    if (index < 0 || index >= int(m_parts.size())) return true;
    const TPart* part = m_parts[std::size_t(index)];
    // With Ctrl the pressed part is selected even if it already was. Without Ctrl, a second press
    // on the selected part clears the selection and returns before any mark is touched.
    if (part != m_selected || ctrl) {
        m_selected = part;
    } else {
        m_selected = nullptr;
        emit changed();
        return true;
    }
    bool ok = true;
    // Only Ctrl without Shift writes a mark. When the write fails, m_marked is left alone, the
    // selection change is still emitted, and false is returned.
    if (ctrl && !shift) {
        if (const std::optional<bool> marked = m_marks.togglePart(part->partId)) {
            if (*marked)
                m_marked.insert(part);
            else
                m_marked.erase(part);
            emit partsMarked();
        } else {
            ok = false;
        }
    }
    emit changed();
    return ok;
}

bool LayoutPage::toggleSheetMark(int row) {
    tFreeRect* sheet = row >= 0 && row < sheetCount() ? m_sheets[std::size_t(row)] : nullptr;
    const std::vector<const TPart*> parts = partsOfRow(row);
    if (!sheet || parts.empty()) return false;
    const bool marked = !sheet->marked;
    std::vector<int> keys;
    for (const TPart* part : parts)
        keys.push_back(part->partId);
    // Sorting and deduplicating binds each part key once in the single UPDATE; a part listed twice
    // on the sheet would otherwise add a repeated placeholder.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    if (!m_marks.markParts(keys, marked)) return false;
    // The sheet's flag turns over only after the database write succeeded.
    sheet->marked = marked;
    // Only parts of the current row are in m_parts, so m_marked is updated for those parts whose
    // key is on the toggled sheet. Other rows' parts are read again when their row becomes
    // current.
    for (const TPart* part : m_parts) {
        if (std::find(keys.begin(), keys.end(), part->partId) == keys.end()) continue;
        if (marked)
            m_marked.insert(part);
        else
            m_marked.erase(part);
    }
    m_selected = nullptr;
    emit partsMarked();
    emit changed();
    return true;
}

bool LayoutPage::sheetMarked(int row) const {
    const tFreeRect* sheet = sheetOfRow(row);
    return sheet && sheet->marked;
}
