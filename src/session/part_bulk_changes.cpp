// The changes of the parts grid's cell dialogs: rotation and material of the current or selected parts, and
// the current part's sizes.
#include "session/part_bulk_changes.h"

#include "core/units.h"
#include "data/job_store.h"
#include "data/part_model.h"
#include "data/parts_records.h"
#include "session/session.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

bool Exec(QSqlQuery& query, const QString& sql, const QVariantList& values) {
    if (!query.prepare(sql)) return false;
    for (const QVariant& v : values)
        query.addBindValue(v);
    return query.exec();
}

} // namespace

QString PartBulkChanges::translated(const char* english) const {
    const QString text = QString::fromLatin1(english);
    const Translator& translate = m_session.translator();
    return translate ? translate(text) : text;
}

bool PartBulkChanges::fail(const QString& why) {
    m_error = why;
    if (!why.isEmpty()) m_session.data().prompter().inform(why);
    return false;
}

bool PartBulkChanges::mayChange() {
    m_error.clear();
    if (m_session.busy()) return fail(translated(kSessionBusyMessage));
    if (m_session.parts().currentRow() < 0) return fail(translated(part_cells_text::kNoCurrentPart));
    return true;
}

std::vector<RotationChoice> PartBulkChanges::rotations() {
    std::vector<RotationChoice> out;
    QSqlQuery query(m_session.data().db());
    query.setForwardOnly(true);
    if (!Exec(query, QStringLiteral("SELECT [ID], [Name] FROM [Rotation] ORDER BY [ID]"), {})) {
        m_error = query.lastError().text();
        return {};
    }
    while (query.next())
        out.push_back({ReadInteger(query.value(0)), query.value(1).toString()});
    return out;
}

std::vector<SheetChoice> PartBulkChanges::sheetMaterials() {
    std::vector<SheetChoice> out;
    QSqlQuery query(m_session.data().db());
    query.setForwardOnly(true);
    // Ordered as the sheet grid is: by name, then thickness.
    if (!Exec(query,
              QStringLiteral("SELECT [MaterialID], [Material], [Thickness], [Width], [Length], [HasGrain] "
                             "FROM [Material] ORDER BY [Material], [TH], [MaterialID]"),
              {})) {
        m_error = query.lastError().text();
        return {};
    }
    while (query.next())
        out.push_back({ReadInteger(query.value(0)), query.value(1).toString(),
                       ReadStorageLength(query.value(2).toString()),
                       ReadStorageLength(query.value(3).toString()),
                       ReadStorageLength(query.value(4).toString()), ReadBoolean(query.value(5))});
    return out;
}

int PartBulkChanges::reach() {
    const PartModel& parts = m_session.parts();
    if (parts.currentRow() < 0) return 0;
    if (!ReadBoolean(parts.currentValue(PartModel::Option))) return 1;
    // The current part counts once, whether its mark is stored yet or only typed.
    QSqlQuery query(m_session.data().db());
    if (!Exec(
            query,
            QStringLiteral("SELECT COUNT(*) FROM [Parts] WHERE [ProjectID] = ? AND IFNULL([Option], 0) <> 0 "
                           "AND [ID] <> ?"),
            {parts.jobId(), parts.currentKey()}) ||
        !query.next()) {
        m_error = query.lastError().text();
        return 1;
    }
    return 1 + query.value(0).toInt();
}

bool PartBulkChanges::apply(const char* one, const char* many, const QStringList& columns, const QString& set,
                            const QVariantList& setValues) {
    PartModel& parts = m_session.parts();
    // A pending edit is saved as moving to another row would save it: a step of its own.
    if (!parts.save()) {
        m_error = parts.errorString();
        return false;
    }
    const int key = parts.currentKey();
    const int job = parts.jobId();
    const int count = reach();
    QString where = QStringLiteral("[ProjectID] = ? AND [ID] = ?");
    if (count > 1) where = QStringLiteral("[ProjectID] = ? AND ([ID] = ? OR IFNULL([Option], 0) <> 0)");
    const QVariantList whereValues{job, key};
    const QString name = count == 1 ? translated(one) : translated(many).arg(count);

    QString error;
    bool changed = false;
    {
        // Whatever the change leads to is said after the transaction.
        const MessageHold hold = m_session.data().holdMessages();
        changed = m_session.undo().run(
            name, UndoScope{QStringLiteral("Parts"), QStringLiteral("ID"), where, whereValues, columns}, [&] {
                QSqlQuery query(m_session.data().db());
                // The parts, and the job modified as a part save marks it.
                const bool written =
                    Exec(query, QStringLiteral("UPDATE [Parts] SET %1 WHERE %2").arg(set, where),
                         setValues + whereValues) &&
                    Exec(query,
                         QStringLiteral("UPDATE [Project] SET [Modified_Date] = ? WHERE [ProjectID] = ?"),
                         {JobTimestamp(), job});
                if (!written) error = query.lastError().text();
                return written;
            });
    }
    // What a part save does afterwards: the optimizer reads the materials again, the grid shows the rows
    // as stored (the current part stays current) and the marks are counted anew.
    if (changed) m_session.data().materialsChanged = true;
    parts.refresh();
    parts.CountFiltered();
    parts.CountSelected();
    if (!changed) return fail(error.isEmpty() ? translated(part_cells_text::kChangeFailed) : error);
    return true;
}

bool PartBulkChanges::applyRotation(int rotationId) {
    if (!mayChange()) return false;
    const std::vector<RotationChoice> rules = rotations();
    if (!m_error.isEmpty()) return fail(m_error);
    const bool known =
        std::any_of(rules.begin(), rules.end(), [&](const RotationChoice& r) { return r.id == rotationId; });
    // The parts' column holds the four rules of the packer only.
    if (!known || rotationId < 0 || rotationId > 3) return fail(translated(part_cells_text::kNoSuchRotation));
    return apply(part_cells_text::kChangeRotationOne, part_cells_text::kChangeRotationMany,
                 {QStringLiteral("Rotate")}, QStringLiteral("[Rotate] = ?"), {rotationId});
}

bool PartBulkChanges::applyMaterial(int materialId) {
    if (!mayChange()) return false;
    // The sheet's own name and thickness: every part reached gets them, exactly as its save would write
    // them, whatever the current part held before.
    const std::optional<MaterialRow> sheet =
        materialId >= 1 ? ReadMaterialRow(m_session.data().db(), materialId) : std::nullopt;
    if (!sheet) return fail(translated(part_cells_text::kNoSuchMaterial));
    const QString thicknessText = PartThicknessText(sheet->thickness);
    const double th = ReadStorageLength(thicknessText);
    if (!apply(part_cells_text::kChangeMaterialOne, part_cells_text::kChangeMaterialMany,
               {QStringLiteral("MaterialID"), QStringLiteral("SavedMaterial"), QStringLiteral("Thickness"),
                QStringLiteral("TH")},
               QStringLiteral("[MaterialID] = ?, [SavedMaterial] = ?, [Thickness] = ?, [TH] = ?"),
               {materialId, sheet->name, thicknessText, th}))
        return false;
    // As after a part save: the materials list gets a line for the sheet when it has none.
    emit m_session.parts().partSaved(materialId, sheet->name, th);
    return true;
}

QStringList PartBulkChanges::sizeTexts() const {
    const PartModel& parts = m_session.parts();
    const int row = parts.currentRow();
    if (row < 0) return {};
    return {parts.index(row, PartModel::Width).data().toString(),
            parts.index(row, PartModel::Length).data().toString()};
}

bool PartBulkChanges::applySizes(const QString& width, const QString& length) {
    if (!mayChange()) return false;
    PartModel& parts = m_session.parts();
    const int row = parts.currentRow();
    const QStringList shown = sizeTexts();
    const bool wasEditing = parts.isEditing();
    const QVariant oldWidth = parts.currentValue(PartModel::Width);
    const QVariant oldLength = parts.currentValue(PartModel::Length);
    // A text left as shown keeps the stored size: in inches the shown text is rounded to 1/64".
    const auto take = [&](int column, const QString& typed, const QString& before) {
        return typed.trimmed() == before.trimmed() || parts.setData(parts.index(row, column), typed);
    };
    if (take(PartModel::Width, width, shown.value(0)) && take(PartModel::Length, length, shown.value(1)) &&
        parts.save())
        return true;
    m_error = parts.errorString();
    // The part as it was: a pending edit keeps its other columns, else nothing is pending.
    if (wasEditing) {
        parts.setValue(PartModel::Width, oldWidth);
        parts.setValue(PartModel::Length, oldLength);
    } else {
        parts.cancel();
    }
    return false;
}
