/*
 * Loads the current row of the parts grid into plain header fields and per-column box lists, and
 * writes them back into that row as one step of the job's undo. load() saves the grid's pending
 * edit first, takes the current key, reads the header and description columns by position and
 * splits each description into its boxes for the part's context. save() turns the boxes back into
 * column texts, updates the part row and the job's modified date inside JobUndo::run, then
 * refreshes the parts model. save() needs a successful load() first, since only load() sets the
 * key.
 */
#include "session/joinery_editor.h"

#include "core/expr_eval.h"
#include "data/data_module.h"
#include "data/job_store.h"
#include "data/part_model.h"
#include "session/job_undo.h"
#include "session/session.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// The header columns, then the description columns in JoineryColumns order.
QStringList RowColumns() {
    QStringList columns;
    for (const char* name : {"PartType", "CabType", "FrameType", "PartID", "Cabinet", "Base", "Length",
                             "Width", "Thickness", "Rule", "Version"})
        columns.append(QLatin1String(name));
    for (const JoineryColumnDesc& column : JoineryColumns)
        columns.append(latin1(column.name));
    return columns;
}

QString SelectList(const QStringList& columns) {
    QStringList quoted;
    for (const QString& column : columns)
        quoted.append(QLatin1Char('[') + column + QLatin1Char(']'));
    return quoted.join(QLatin1String(", "));
}

} // namespace

JoineryEditor::JoineryEditor(Session& session) : m_session(session) {}

bool JoineryEditor::fail(const QString& message) {
    m_error = message;
    return false;
}

JoineryContext JoineryEditor::context() const {
    return {m_session.data().lengthUnit(), cabType, partType, version};
}

bool JoineryEditor::load() {
    PartModel& parts = m_session.parts();
    if (!parts.save()) return fail(parts.errorString());
    // With no current row the key stays -1, and both load() and a later save() refuse with the
    // no-part message.
    m_key = parts.currentRow() >= 0 ? parts.currentKey() : -1;
    if (m_key < 0) return fail(QLatin1String(joinery_text::kNoPart));
    const QStringList columns = RowColumns();
    QSqlQuery query(m_session.data().db());
    query.prepare(QStringLiteral("SELECT %1 FROM [Parts] WHERE [ID] = ?").arg(SelectList(columns)));
    query.addBindValue(m_key);
    if (!query.exec()) return fail(query.lastError().text());
    if (!query.next()) return fail(QLatin1String(joinery_text::kNoPart));
    partType = query.value(0).toInt();
    cabType = query.value(1).toInt();
    frameType = query.value(2).toInt();
    partId = query.value(3).toString();
    cabinet = query.value(4).toString();
    // Any stored value that converts to true shows as "1"; save() writes 1 only for the text "1"
    // after trimming.
    base = query.value(5).toBool() ? QStringLiteral("1") : QStringLiteral("0");
    length = query.value(6).toString();
    width = query.value(7).toString();
    thickness = query.value(8).toString();
    rule = query.value(9).toString();
    // A part without a Version reads as version 1.
    version = query.value(10).isNull() ? 1 : query.value(10).toInt();
    // The context takes the part type, cab type and version just read, so it must be built after
    // them.
    const JoineryContext shown = context();
    for (int c = 0; c < kJoineryColumnCount; ++c)
        boxes[std::size_t(c)] =
            joineryBoxTexts(JoineryColumns[c].column, query.value(11 + c).toString(), shown);
    m_error.clear();
    return true;
}

std::array<bool, GapBitCount> JoineryEditor::gapBits() const {
    const QStringList& gaps = boxes[std::size_t(JoineryColumn::Gaps)];
    return ::gapBits(gaps.value(GapBitsBox));
}

void JoineryEditor::setGapBit(int bit, bool on) {
    std::array<bool, GapBitCount> ticked = gapBits();
    ticked[std::size_t(bit)] = on;
    QStringList& gaps = boxes[std::size_t(JoineryColumn::Gaps)];
    // The list is padded with empty boxes so that the bit box's index exists before it is written.
    while (gaps.size() <= GapBitsBox)
        gaps.append(QString());
    gaps[GapBitsBox] = gapItem(ticked);
}

bool JoineryEditor::save() {
    if (m_key < 0) return fail(QLatin1String(joinery_text::kNoPart));
    bool isNumber = false;
    // The cabinet must be a whole number after trimming: " 12 " gives 12, while "12a" or an empty
    // text fails the save.
    const int cabinetNumber = cabinet.trimmed().toInt(&isNumber);
    if (!isNumber) return fail(QString::fromLatin1(joinery_text::kNotACabinet).arg(cabinet));
    const JoineryContext shown = context();
    QStringList columns;
    // These names double as the undo scope's columns, so only they and the description columns are
    // compared before and after; PartID, Length, Width, Thickness and Version are neither written
    // nor recorded.
    for (const char* name : {"PartType", "CabType", "FrameType", "Cabinet", "CabNum", "Base", "Rule"})
        columns.append(QLatin1String(name));
    QVariantList values{partType,      cabType,
                        frameType,     joineryCabinetText(cabinetNumber),
                        cabinetNumber, base.trimmed() == QLatin1String("1") ? 1 : 0,
                        rule.left(63)};
    for (int c = 0; c < kJoineryColumnCount; ++c) {
        columns.append(latin1(JoineryColumns[c].name));
        values.append(joineryColumnText(JoineryColumns[c].column, boxes[std::size_t(c)], shown,
                                        m_session.data().evaluator()));
    }
    QStringList sets;
    for (const QString& column : columns)
        sets.append(QLatin1Char('[') + column + QLatin1String("] = ?"));
    const int job = m_session.parts().jobId();
    QString error;
    bool changed = false;
    {
        const MessageHold hold = m_session.data().holdMessages();
        changed = m_session.undo().run(
            QString::fromLatin1(joinery_text::kStepName).arg(partId),
            UndoScope{
                QStringLiteral("Parts"), QStringLiteral("ID"), QStringLiteral("[ID] = ?"), {m_key}, columns},
            [&] {
                QSqlQuery query(m_session.data().db());
                query.prepare(QStringLiteral("UPDATE [Parts] SET %1 WHERE [ID] = ?").arg(sets.join(u',')));
                for (const QVariant& value : values)
                    query.addBindValue(value);
                query.addBindValue(m_key);
                bool written = query.exec();
                // The job's date is written only after the part row was; if either fails, run()
                // keeps nothing of the change.
                if (written) {
                    query.prepare(
                        QStringLiteral("UPDATE [Project] SET [Modified_Date] = ? WHERE [ProjectID] = ?"));
                    query.addBindValue(JobTimestamp());
                    query.addBindValue(job);
                    written = query.exec();
                }
                if (!written) error = query.lastError().text();
                return written;
            });
    }
    PartModel& parts = m_session.parts();
    // The model reads again whether or not the save succeeded, so the grid shows the row as
    // stored.
    parts.refresh();
    if (!changed && !error.isEmpty()) return fail(error);
    return true;
}
