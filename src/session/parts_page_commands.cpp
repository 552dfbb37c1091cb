// The Parts page's commands, enabled rules, title sorts, cell colours and Alt copy.
#include "session/parts_page_commands.h"

#include "data/parts_records.h"
#include "data/sort_fields.h"
#include "session/layout_marks.h"
#include "session/session.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cstdlib>

namespace {

using P = PartModel;
using M = MaterialModel;
using O = OffcutModel;

// The job's marked parts: what the question counts, the statement deletes and the undo step keeps.
constexpr char kMarkedParts[] = "[ProjectID] = ? AND [Option] <> 0";
// The job's parts that are not filtered out: what Check writes.
constexpr char kUnfilteredParts[] = "[ProjectID] = ? AND IFNULL([Flag], 0) = 0";

// The colours of the grid's rules.
const QColor kGreen(0, 128, 0);
const QColor kWhite(255, 255, 255);
const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kSkyBlue(166, 202, 240);
const QColor kBlue(0, 0, 255);

// These are the columns the skipped rule of PartCellColours leaves in their own colours. DXF is
// among them, so its green rule is not overwritten.
bool IsBooleanPartColumn(int column) {
    return column == P::Option || column == P::Flag || column == P::Base || column == P::DXF;
}

// The number of rows of a condition on the job; -1 (error set) when the database fails.
int CountParts(const QSqlDatabase& db, const char* where, int job, QString& error) {
    // The condition must carry exactly one placeholder, which is bound to the job. A failed
    // prepare leaves ok false, so exec is never tried and lastError gives the reason.
    QSqlQuery query(db);
    bool ok = query.prepare(QStringLiteral("SELECT COUNT(*) FROM [Parts] WHERE ") + QLatin1String(where));
    query.addBindValue(job);
    ok = ok && query.exec() && query.next();
    if (!ok) {
        error = query.lastError().text();
        return -1;
    }
    return query.value(0).toInt();
}

// The highest key of the table; 0 for none, -1 (error set) when the database fails.
int HighestPartKey(const QSqlDatabase& db, QString& error) {
    QSqlQuery query(db);
    // IFNULL turns the NULL that MAX gives on an empty table into 0. So 0 means there are no rows,
    // and only -1 means failure.
    if (!query.exec(QStringLiteral("SELECT IFNULL(MAX([ID]), 0) FROM [Parts]")) || !query.next()) {
        error = query.lastError().text();
        return -1;
    }
    return query.value(0).toInt();
}

} // namespace

// Each rule overwrites the one before, so the last that applies wins. For example, a skipped part
// with adjusted 3 paints its Width_ cell yellow on red first, then sky blue on blue. Edging
// returns none before any rule runs, even for a skipped part. The DXF cell of a skipped part stays
// green because DXF counts as a boolean column, which the skipped rule leaves alone.
std::optional<CellColours> PartCellColours(int column, const PartCellFacts& facts) {
    if (column == P::Edging) return std::nullopt;
    std::optional<CellColours> colours;
    if (column == P::DXF && facts.dxf) colours = CellColours{kGreen, kWhite};
    if (facts.skipped && !IsBooleanPartColumn(column)) colours = CellColours{kYellow, kRed};
    // adjusted is read as bits: 2 marks the width and 1 the length. A value of 2 colours only
    // Width_, 1 only Length_, and 3 both.
    if ((column == P::Width_ && (facts.adjusted & 2) != 0) ||
        (column == P::Length_ && (facts.adjusted & 1) != 0))
        colours = CellColours{kSkyBlue, kBlue};
    return colours;
}

// Without a current row nothing is remembered. Any other column leaves a value remembered earlier
// in place. The rotation kept is the row's Rotate key, not the name the cell shows.
void AltCopy::altHeld(int column, const PartModel& parts) {
    const int row = parts.currentRow();
    if (row < 0) return;
    if (column == P::Rotation) {
        // The rotation whose name the cell shows; a value without a name is nothing to copy.
        if (!parts.value(row, P::Rotation).toString().isEmpty())
            m_rotate = ReadInteger(parts.record(row)[P::Rotate]);
    } else if (column == P::Edging) {
        // An empty edging is remembered too; writeFor then declines to write it.
        m_edging = StoredText(parts.record(row)[P::Edging]);
    }
}

// Forgetting both values makes writeFor return an empty Write, so later mouse releases write
// nothing.
void AltCopy::keyReleased() {
    m_rotate.reset();
    m_edging.reset();
}

// For example, a remembered rotation of 3 on a row whose Rotate is already 3 yields no rotate. An
// empty edging yields no edging. A Write with neither makes mouseReleased stop before saving.
AltCopy::Write AltCopy::writeFor(const PartModel& parts) const {
    Write write;
    const int row = parts.currentRow();
    if (row < 0) return write;
    if (m_rotate && *m_rotate != ReadInteger(parts.record(row)[P::Rotate])) write.rotate = m_rotate;
    if (m_edging && !m_edging->isEmpty()) write.edging = m_edging;
    return write;
}

// Only the Parts, Materials and OffCuts datasets re-emit changed; changes to any other dataset are
// ignored here.
PartsPageCommands::PartsPageCommands(Session& session, QObject* parent)
    : QObject(parent), m_session(session) {
    connect(&session.data(), &DataModule::datasetChanged, this, [this](int, DatasetState, Dataset dataset) {
        if (dataset == Dataset::Parts || dataset == Dataset::Materials || dataset == Dataset::OffCuts)
            emit changed();
    });
    connect(&session.parts(), &PartModel::countsChanged, this, &PartsPageCommands::changed);
    connect(&session, &Session::busyChanged, this, &PartsPageCommands::changed);
}

PartModel& PartsPageCommands::parts() const {
    return m_session.parts();
}

// Parts, and any value outside the three cases, falls through to the parts model.
RecordModel& PartsPageCommands::model(PageGrid grid) const {
    switch (grid) {
    case PageGrid::Sheets:
        return m_session.materials();
    case PageGrid::OffCuts:
        return m_session.offcuts();
    case PageGrid::Parts:
        break;
    }
    return m_session.parts();
}

// The session's translator may be empty, and then the English text is returned unchanged.
QString PartsPageCommands::translated(const char* text) const {
    const QString english = QString::fromUtf8(text);
    const Translator& translate = m_session.translator();
    return translate ? translate(english) : english;
}

// Returns true when the session is idle. When it is busy, the user is told and false is returned.
bool PartsPageCommands::refuseWhileBusy() {
    if (!m_session.busy()) return true;
    m_session.data().prompter().inform(translated(kSessionBusyMessage));
    return false;
}

// While busy, every button state is left at its default.
RecordButtonStates PartsPageCommands::buttons(PageGrid grid) const {
    if (m_session.busy()) return {};
    const RecordModel& records = model(grid);
    return RecordButtons(records.rowCount(), records.state());
}

// canCheck adds one condition: no new row may be in insertion, the same case check() refuses.
bool PartsPageCommands::canClone() const {
    return !m_session.busy() && parts().rowCount() > 0 && parts().currentRow() >= 0;
}

bool PartsPageCommands::canCheck() const {
    return canClone() && !parts().isInserting();
}

int PartsPageCommands::count(PageGrid grid) const {
    return model(grid).rowCount();
}

int PartsPageCommands::skippedInstances() const {
    return int(m_session.skippedInstances());
}

int PartsPageCommands::filteredCount() const {
    return parts().filteredCount();
}

int PartsPageCommands::selectedCount() const {
    return parts().selectedCount();
}

// The grid is passed as a dataset number, which relies on PageGrid being numbered like the
// datasets.
bool PartsPageCommands::runAction(PageGrid grid, RecordAction action, Confirm confirm) {
    if (grid == PageGrid::Parts && action == RecordAction::Delete) return deleteParts(confirm);
    return m_session.NavigateAction(int(grid), int(action), confirm);
}

// The unmarked or inserting path goes to NavigateAction without the busy check below. Only the
// marked path checks busy, saves, counts and deletes here.
bool PartsPageCommands::deleteParts(Confirm confirm) {
    PartModel& parts = this->parts();
    const int current = parts.currentRow();
    if (current < 0) return false;
    // An unmarked part, or a new one not stored yet, goes alone.
    if (parts.isInserting() || !ReadBoolean(parts.record(current)[P::Option]))
        return m_session.NavigateAction(int(Dataset::Parts), int(RecordAction::Delete), confirm);
    if (!refuseWhileBusy()) return false;
    // The pending edit of the row is kept first, as moving away from it would keep it.
    if (parts.isEditing() && !parts.save()) return false;

    DataModule& data = m_session.data();
    const int job = parts.jobId();
    QString error;
    // The count runs after the save, so an Option just changed by the pending edit is counted.
    const int marked = CountParts(data.db(), kMarkedParts, job, error);
    if (marked < 0) {
        data.prompter().inform(error);
        return false;
    }
    const QString question = marked == 1 ? translated(parts_page_text::kDeleteOneMarkedQuestion)
                                         : translated(parts_page_text::kDeleteMarkedQuestion).arg(marked);
    if (!data.confirmDelete(question, confirm)) return false;

    // The row to return to: the first unmarked one from the current row on, else the nearest before it.
    int returnKey = 0;
    const int row = parts.currentRow();
    for (int r = row; r < parts.rowCount() && returnKey == 0; ++r)
        if (!ReadBoolean(parts.record(r)[P::Option])) returnKey = ReadInteger(parts.record(r)[P::ID]);
    for (int r = row - 1; r >= 0 && returnKey == 0; --r)
        if (!ReadBoolean(parts.record(r)[P::Option])) returnKey = ReadInteger(parts.record(r)[P::ID]);

    bool deleted = false;
    {
        // The undo scope uses the same condition and job as the count and the DELETE, so the step
        // covers exactly the rows removed. Messages are held only inside this block.
        const MessageHold hold = data.holdMessages();
        const UndoScope scope{
            QStringLiteral("Parts"), QStringLiteral("ID"), QLatin1String(kMarkedParts), {job}, {}};
        deleted = m_session.undo().run(translated(parts_page_text::kDeletePartsStep).arg(marked), scope, [&] {
            QSqlQuery query(data.db());
            if (!query.prepare(QStringLiteral("DELETE FROM [Parts] WHERE ") + QLatin1String(kMarkedParts))) {
                error = query.lastError().text();
                return false;
            }
            query.addBindValue(job);
            if (!query.exec()) {
                error = query.lastError().text();
                return false;
            }
            return true;
        });
        // The undo run can fail outside the lambda with error left empty, so the database's last
        // error is shown instead.
        if (!deleted) data.prompter().inform(error.isEmpty() ? data.db().lastError().text() : error);
    }
    // The materials flag and the job touch follow only a deletion. The refresh and recounts below
    // also run after a failure, so the grid always shows what is stored.
    if (deleted) {
        data.materialsChanged = true;
        TouchJob(data.db(), job);
    }
    parts.refresh();
    if (returnKey > 0) parts.locateKey(returnKey);
    parts.CountFiltered();
    parts.CountSelected();
    return deleted;
}

bool PartsPageCommands::clonePart() {
    PartModel& parts = this->parts();
    if (parts.currentRow() < 0) return false;
    if (!refuseWhileBusy()) return false;
    // A pending edit is kept first, outside the step, so that its refusal is told at once.
    if (parts.isEditing() && !parts.save()) return false;
    DataModule& data = m_session.data();
    QString error;
    // The highest key is read before the step, so the scope's [ID] > highest condition catches
    // only the new copy. With highest 120, only rows of the job above 120 belong to the step; an
    // empty table gives 0.
    const int highest = HighestPartKey(data.db(), error);
    if (highest < 0) {
        data.prompter().inform(error);
        return false;
    }
    // The part number is read before cloning because it names the undo step.
    const QString partId = StoredText(parts.record(parts.currentRow())[P::PartID]);
    bool cloned = false;
    {
        const MessageHold hold = data.holdMessages();
        // The copy is the one row of the job above every key there was.
        const UndoScope scope{QStringLiteral("Parts"),
                              QStringLiteral("ID"),
                              QStringLiteral("[ProjectID] = ? AND [ID] > ?"),
                              {parts.jobId(), highest},
                              {}};
        cloned = m_session.undo().run(translated(parts_page_text::kClonePartStep).arg(partId), scope,
                                      [&] { return parts.CloneCurrentPart(); });
    }
    // A failed clone may leave an edit open on the copy; cancelling before the refresh drops it.
    if (!cloned) {
        // Nothing of the copy was kept: the grid shows what is stored.
        if (parts.isEditing()) parts.cancel();
        parts.refresh();
    }
    return cloned;
}

bool PartsPageCommands::check(bool sameMaterial) {
    PartModel& parts = this->parts();
    if (parts.currentRow() < 0 || parts.isInserting()) return false;
    if (!refuseWhileBusy()) return false;
    if (parts.isEditing() && !parts.save()) return false;
    DataModule& data = m_session.data();
    const int job = parts.jobId();
    // The key is taken after the save, and the current part is relocated by it after the refresh,
    // so the part stays current.
    const int key = parts.currentKey();
    LayoutMarks marks(data.db());
    bool done = false;
    {
        const MessageHold hold = data.holdMessages();
        // The step covers only the unfiltered parts and lists the Option column, matching what
        // Check writes; filtered parts fall outside it.
        const UndoScope scope{QStringLiteral("Parts"),
                              QStringLiteral("ID"),
                              QLatin1String(kUnfilteredParts),
                              {job},
                              {QStringLiteral("Option")}};
        done = m_session.undo().run(translated(parts_page_text::kCheckStep), scope,
                                    [&] { return marks.check(job, key, sameMaterial); });
        if (!done) data.prompter().inform(marks.errorString());
    }
    parts.refresh();
    parts.locateKey(key);
    parts.CountSelected();
    return done;
}

// No off-cut column is shown as a check box.
bool PartsPageCommands::isCheckColumn(PageGrid grid, int column) {
    switch (grid) {
    case PageGrid::Parts:
        return column == P::Base || column == P::Flag || column == P::Option;
    case PageGrid::Sheets:
        return column == M::HasGrain;
    case PageGrid::OffCuts:
        break;
    }
    return false;
}

// Base is a check column that a click does not toggle; only Space turns it over.
bool PartsPageCommands::clickToggles(PageGrid grid, int column) {
    return isCheckColumn(grid, column) && !(grid == PageGrid::Parts && column == P::Base);
}

bool PartsPageCommands::opensDialog(int partColumn) {
    return partColumn == P::Edging || partColumn == P::Rotation || partColumn == P::Material ||
           partColumn == P::Width_ || partColumn == P::Length_;
}

// The session inverts the field by its column name, then the grid's own model saves it. A refusal
// by either stops the toggle and returns false.
bool PartsPageCommands::toggle(PageGrid grid, int column) {
    if (!isCheckColumn(grid, column)) return false;
    RecordModel& records = model(grid);
    if (records.currentRow() < 0) return false;
    if (!m_session.ToggleField(records.columnName(column))) return false;
    return records.save();
}

// Several names share one tag so that both the shown and the stored field sort under one title:
// Width_ and Width are both 4 on the parts grid. Tags are per grid, so Width is 1 on the sheets
// grid.
QHash<QString, int> PartsPageCommands::fieldTags(PageGrid grid) {
    switch (grid) {
    case PageGrid::Parts:
        return {{QStringLiteral("PartID"), 1},     {QStringLiteral("Quantity"), 2},
                {QStringLiteral("Thickness_"), 3}, {QStringLiteral("Thickness"), 3},
                {QStringLiteral("Width_"), 4},     {QStringLiteral("Width"), 4},
                {QStringLiteral("Length_"), 5},    {QStringLiteral("Length"), 5},
                {QStringLiteral("Cabinet"), 6},    {QStringLiteral("Note"), 7},
                {QStringLiteral("Model"), 8},      {QStringLiteral("Description"), 9},
                {QStringLiteral("Material"), 10},  {QStringLiteral("Edging"), 11},
                {QStringLiteral("Base"), 12},      {QStringLiteral("Flag"), 13},
                {QStringLiteral("Rotation"), 14},  {QStringLiteral("Batch"), 15},
                {QStringLiteral("ShortCode"), 16}, {QStringLiteral("Option"), 17}};
    case PageGrid::Sheets:
        return {{QStringLiteral("Width"), 1},     {QStringLiteral("Width_"), 1},
                {QStringLiteral("Length"), 2},    {QStringLiteral("Length_"), 2},
                {QStringLiteral("Thickness"), 3}, {QStringLiteral("Thickness_"), 3},
                {QStringLiteral("Material"), 4},  {QStringLiteral("HasGrain"), 5},
                {QStringLiteral("Cost"), 6},      {QStringLiteral("Kerf"), 7}};
    case PageGrid::OffCuts:
        return {{QStringLiteral("Width"), 1},    {QStringLiteral("Width_"), 1},
                {QStringLiteral("Length"), 2},   {QStringLiteral("Length_"), 2},
                {QStringLiteral("Quantity"), 3}, {QStringLiteral("Note"), 4}};
    }
    return {};
}

namespace {

// Grid values outside the three cases fall through to the parts sorts, as model() does.
std::span<const TitleSort> TitleSortsOf(PageGrid grid) {
    switch (grid) {
    case PageGrid::Sheets:
        return MaterialModel::titleSorts();
    case PageGrid::OffCuts:
        return OffcutModel::titleSorts();
    case PageGrid::Parts:
        break;
    }
    return PartModel::titleSorts();
}

} // namespace

// Each title's ascending list is compared with the model's sort text, then its descending list,
// and the first match wins. A model sorted descending by title 5 gives -5. An empty sort text
// gives 0.
int PartsPageCommands::sortColumn(PageGrid grid) const {
    const QString fields = model(grid).sortFields();
    if (fields.isEmpty()) return 0;
    const std::span<const TitleSort> sorts = TitleSortsOf(grid);
    for (const TitleSort& sort : sorts) {
        if (TitleSortFields(sorts, sort.tag, false) == fields) return sort.tag;
        if (TitleSortFields(sorts, sort.tag, true) == fields) return -sort.tag;
    }
    return 0;
}

// NextSortColumn turns the current sorted title and the clicked tag into a signed tag. Its sign
// picks the descending list and its size picks the title. A tag of 0 or below is refused. changed
// is emitted only after the model accepts the sort.
bool PartsPageCommands::sortByTitle(PageGrid grid, int tag) {
    if (tag <= 0) return false;
    const std::span<const TitleSort> sorts = TitleSortsOf(grid);
    const int next = NextSortColumn(sortColumn(grid), tag);
    const QString fields = TitleSortFields(sorts, std::abs(next), next < 0);
    if (fields.isEmpty()) return false;
    if (!model(grid).sortBy(fields)) return false;
    emit changed();
    return true;
}

// A row outside the model gets none. The DXF value is read only for the DXF column, and the
// adjusted bits only for Width_ and Length_, the only columns whose rules use them.
std::optional<CellColours> PartsPageCommands::cellColours(int row, int column) const {
    const PartModel& parts = this->parts();
    if (row < 0 || row >= parts.rowCount()) return std::nullopt;
    PartCellFacts facts;
    facts.dxf = column == P::DXF && parts.value(row, P::DXF).toBool();
    facts.skipped = parts.isSkipped(row);
    if (column == P::Width_ || column == P::Length_) facts.adjusted = parts.value(row, P::Adjusted).toInt();
    return PartCellColours(column, facts);
}

// changed is emitted whether or not the model accepted the setting.
bool PartsPageCommands::setHideFiltered(bool hide) {
    const bool done = parts().setHideFiltered(hide);
    emit changed();
    return done;
}

bool PartsPageCommands::hideFiltered() const {
    return parts().hideFiltered();
}

void PartsPageCommands::setShowAdjusted(bool show) {
    parts().setShowAdjusted(show);
    emit changed();
}

// This reads the ShowAdjusted setting rather than asking the parts model.
bool PartsPageCommands::showAdjusted() const {
    return m_session.data().settings().get<"ShowAdjusted">();
}

// An empty Write returns before the busy check, so a plain click never shows the busy message. The
// rotation is written before the edging, and one save stores both. A refused value returns at
// once, without a save.
bool PartsPageCommands::mouseReleased() {
    PartModel& parts = this->parts();
    const AltCopy::Write write = m_altCopy.writeFor(parts);
    if (write.empty()) return false;
    if (!refuseWhileBusy()) return false;
    if (write.rotate && !parts.setValue(P::Rotate, *write.rotate)) return false;
    if (write.edging && !parts.setValue(P::Edging, *write.edging)) return false;
    return parts.save();
}
