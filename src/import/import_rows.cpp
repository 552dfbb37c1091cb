// Converting a parts file and writing its rows into the job.
#include "import/import_rows.h"

#include "core/file_read.h"
#include "core/interrupt.h"
#include "core/units.h"
#include "data/import_fields.h"
#include "data/parts_records.h"
#include "data/sql_savepoint.h"
#include "data/sqlite_raw.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPair>

namespace {

QString Where(const QString& fileName, qsizetype index) {
    return QStringLiteral("%1 line %2").arg(fileName).arg(index + 1);
}

// The columns every imported row fills besides its slots, in binding order after them.
constexpr const char* kExtraColumns[] = {"ProjectID", "MaterialID", "SavedMaterial", "TH",      "WD",
                                         "HT",        "ShortCode",  "Door",          "Pullout", "Rotate",
                                         "CabNum",    "Version",    "Batch",         "Flag",    "Option"};

QString InsertStatement() {
    QStringList columns, marks;
    for (const ImportSlotInfo& slot : kImportSlots) {
        if (slot.column.empty()) continue;
        columns << QStringLiteral("[%1]").arg(
            QLatin1String(slot.column.data(), qsizetype(slot.column.size())));
        marks << QStringLiteral("?");
    }
    for (const char* column : kExtraColumns) {
        columns << QStringLiteral("[%1]").arg(QLatin1String(column));
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO [Parts] (%1) VALUES (%2)").arg(columns.join(u','), marks.join(u','));
}

// Empty fields are stored as empty texts, never as null.
QString notNull(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

// The sheet a run of lines uses.
struct ResolvedMaterial {
    int id = 0; // 0: no material
    QString name;
    QString thicknessText;
};

} // namespace

bool ConvertImportText(const QString& source, const QString& fileName, const ImportConfig& config,
                       TExprEval& eval, ImportPartRules& rules, ImportedFile& out, QString& error) {
    out = {};
    if (config.delimiter.isEmpty()) {
        error = QStringLiteral("The import configuration \"%1\" has no field delimiter").arg(config.name);
        return false;
    }
    const QChar delimiter = config.delimiter[0];
    QString text = source;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    const QStringList lines = text.split(u'\n');

    qsizetype firstTextLine = -1;
    QStringList warnings;
    for (qsizetype n = config.hasHeader ? 1 : 0; n < lines.size(); ++n) {
        if (InterruptRequested()) {
            error = QString::fromLatin1(kInterruptedMessage);
            out = {};
            return false;
        }
        const QStringList fields = SplitImportLine(lines[n], delimiter);
        if (fields.size() < 2) {
            if (!lines[n].trimmed().isEmpty()) {
                ++out.skippedLines;
                if (firstTextLine < 0) firstTextLine = n;
            }
            continue;
        }
        ImportedPart part;
        part.line = int(n + 1);
        if (!ConvertImportLine(SlotTexts(fields, config), config, eval, rules, part, error, warnings)) {
            error = QStringLiteral("%1: %2").arg(Where(fileName, n), error);
            out = {};
            return false;
        }
        for (const QString& warning : std::as_const(warnings))
            out.warnings << QStringLiteral("%1: %2").arg(Where(fileName, n), warning);
        warnings.clear();
        if (part.material().isEmpty())
            out.warnings
                << QStringLiteral("%1: no material; the part was stored without one").arg(Where(fileName, n));
        out.parts << std::move(part);
    }
    if (out.parts.isEmpty()) {
        if (firstTextLine >= 0)
            error =
                QStringLiteral("%1: no line has two or more fields separated by \"%2\" (wrong delimiter?)")
                    .arg(Where(fileName, firstTextLine), QString(delimiter));
        else
            error = QStringLiteral("%1 holds no part lines").arg(fileName);
        out = {};
        return false;
    }
    return true;
}

bool ReadImportFile(const QString& path, const ImportConfig& config, TExprEval& eval, ImportPartRules& rules,
                    ImportedFile& out, QString& error) {
    QFile file(path);
    const QFileInfo info(path);
    if (!OpenToRead(file, &error)) return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError) {
        error = QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return ConvertImportText(DecodeImportText(bytes), info.fileName(), config, eval, rules, out, error);
}

ImportWriteResult WriteImportedParts(const QSqlDatabase& db, int projectId,
                                     std::span<const ImportedPart> parts, ImportMaterialResolver& resolver,
                                     const QString& fileName) {
    ImportWriteResult result;
    const auto failed = [&result](const QString& error) {
        result.status = ImportWriteResult::Failed;
        result.error = error;
        result.rows = 0;
        result.newMaterials.clear();
        return result;
    };
    SqlSavepoint savepoint(db);
    if (!savepoint.isActive())
        return failed(QStringLiteral("Cannot start the import: ") + savepoint.errorString());
    // Thousands of rows: bound on SQLite's own statement, which spares Qt's per-value bookkeeping.
    SqliteStatement insert(db, InsertStatement());
    if (!insert.isValid()) return failed(QStringLiteral("Cannot store the parts: ") + insert.errorString());

    ResolvedMaterial material;
    QString previousName;
    double previousThickness = 0;
    bool first = true;
    // A pair resolved once resolves the same way again within the import (its sheet exists by then and
    // its line is on the way), so the lookups run once per pair however the lines alternate.
    QHash<QPair<QString, qint64>, ResolvedMaterial> resolved;
    for (const ImportedPart& part : parts) {
        if (InterruptRequested()) return failed(QString::fromLatin1(kInterruptedMessage));
        const QString name = part.material();
        const double thickness = RoundHalfAway(part.thickness(), 3);
        if (first || name != previousName || thickness != previousThickness) {
            first = false;
            previousName = name;
            previousThickness = thickness;
            material = {};
            const QPair<QString, qint64> key{name, qRound64(thickness * 1000)};
            if (const auto known = resolved.constFind(key); known != resolved.constEnd()) {
                material = *known;
            } else if (!name.isEmpty()) {
                MaterialResolution found = resolver.findInJob(name, thickness);
                const bool listed = found.isFound();
                if (!listed) found = resolver.locateSheet(name, thickness);
                if (found.status == MaterialLookup::Missing) found = resolver.addMissing(name, thickness);
                if (found.status == MaterialLookup::Refused) {
                    if (!savepoint.commit())
                        return failed(QStringLiteral("Cannot store the parts: ") + savepoint.errorString());
                    result.status = ImportWriteResult::MaterialStopped;
                    result.stopLine = part.line;
                    result.error =
                        QStringLiteral("%1: the material %2 %3 does not exist and may not be added; "
                                       "the import stopped there")
                            .arg(Where(fileName, part.line - 1), LengthStorageText(thickness), name);
                    return result;
                }
                const int id = found.materialId;
                const std::optional<MaterialRow> row =
                    found.isFound() && id >= 1 ? ReadMaterialRow(db, id) : std::nullopt;
                if (!row)
                    return failed(QStringLiteral("%1: the material %2 could not be stored")
                                      .arg(Where(fileName, part.line - 1), name));
                material = {id, row->name, FormatGeneral(row->thickness)};
                resolved.insert(key, material);
                if (!listed) result.newMaterials << NewMaterialLine{id, name, thickness};
            }
        }

        int i = 0;
        for (std::size_t slot = 0; slot < kImportSlots.size(); ++slot) {
            if (kImportSlots[slot].column.empty()) continue;
            const QVariant& value = part.values[slot];
            if (kImportSlots[slot].kind == SlotKind::Length) {
                // The part's thickness is its sheet's, written as the sheet has it.
                if (slot == SlotThickness && material.id > 0)
                    insert.bind(i++, material.thicknessText);
                else
                    insert.bind(i++, LengthStorageText(value.toDouble()));
            } else if (value.typeId() == QMetaType::QString && value.toString().isNull()) {
                insert.bind(i++, notNull(value.toString()));
            } else {
                insert.bind(i++, value);
            }
        }
        const QString thicknessText = material.id > 0
                                          ? material.thicknessText
                                          : LengthStorageText(part.values[SlotThickness].toDouble());
        const QVariantList extra{projectId,
                                 material.id,
                                 material.id > 0 ? material.name : QStringLiteral(""),
                                 ReadStorageLength(thicknessText),
                                 ReadStorageLength(LengthStorageText(part.values[SlotWidth].toDouble())),
                                 ReadStorageLength(LengthStorageText(part.values[SlotLength].toDouble())),
                                 notNull(part.shortCode),
                                 notNull(part.door),
                                 notNull(part.pullout),
                                 part.rotate,
                                 part.cabNum,
                                 1,
                                 0,
                                 false,
                                 false};
        for (const QVariant& v : extra)
            insert.bind(i++, v);
        if (!insert.exec())
            return failed(QStringLiteral("%1: cannot store the part: %2")
                              .arg(Where(fileName, part.line - 1), insert.errorString()));
        ++result.rows;
    }
    if (!savepoint.commit())
        return failed(QStringLiteral("Cannot store the parts: ") + savepoint.errorString());
    return result;
}
