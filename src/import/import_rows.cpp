// Converting a parts file and writing its rows into the job.
#include "import/import_rows.h"

#include "core/file_read.h"
#include "core/interrupt.h"
#include "core/units.h"
#include "data/delimited_reader.h"
#include "data/import_fields.h"
#include "data/parts_records.h"
#include "data/sql_savepoint.h"
#include "data/sqlite_raw.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPair>

#include <utility>

namespace {

QString Where(const QString& fileName, int line) {
    return QStringLiteral("%1 line %2").arg(fileName).arg(line);
}

// The columns every imported row fills besides its slots, in binding order after them.
constexpr const char* kExtraColumns[] = {"ProjectID", "MaterialID", "SavedMaterial", "TH",      "WD",
                                         "HT",        "ShortCode",  "Door",          "Pullout", "Rotate",
                                         "CabNum",    "Version",    "Batch",         "Flag",    "Option"};

// Columns and placeholders come in the same order that WriteImportedParts binds: first every slot
// in kImportSlots order that has a column, then kExtraColumns in their listed order. Only the
// material slot has no column, so 33 slot columns plus 15 extra columns give 48 placeholders.
// Adding or moving a column here needs the same change in the binding loop.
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

// The sheet a run of lines uses.
struct ResolvedMaterial {
    int id = 0; // 0: no material
    // The name as the stored material row holds it, which may differ from the text in the file.
    QString name;
    // The stored row's thickness as FormatGeneral writes it, so that every row using the sheet
    // stores the same thickness text.
    QString thicknessText;
};

// A part that can be cut: a width, a length and a quantity above 0.
bool IsUsable(const ImportedPart& part) {
    // Values read as doubles and ints, so a slot that did not convert counts as 0 and makes the
    // part unusable.
    return part.values[SlotWidth].toDouble() > 0 && part.values[SlotLength].toDouble() > 0 &&
           part.values[SlotQuantity].toInt() > 0;
}

// Resets out on every failure, so a caller never gets part of a file. The first record is dropped
// when the configuration has a header. Records with fewer than two fields are skipped, and the
// first one with text is remembered for the wrong-delimiter message. Each line's warnings are
// prefixed with its place before the next line is converted.
bool ConvertRecords(DelimitedReader& reader, const QString& fileName, const ImportConfig& config,
                    TExprEval& eval, ImportPartRules& rules, ImportedFile& out, QString& error) {
    const auto failed = [&](const QString& why) {
        error = why;
        out = {};
        return false;
    };
    // Both callers reject an empty delimiter through NoDelimiter first, so index 0 exists.
    const QChar delimiter = config.delimiter[0];
    int firstTextLine = 0;
    bool header = config.hasHeader;
    QStringList warnings;
    DelimitedRecord record;
    while (reader.next(record)) {
        // Checked once per record, so a long file can be stopped between lines; the rows converted
        // so far are dropped.
        if (InterruptRequested()) {
            error = QString::fromLatin1(kInterruptedMessage);
            out = {};
            return false;
        }
        // std::exchange returns the old flag and clears it, so only the first record the reader
        // yields is dropped, whatever it holds.
        if (std::exchange(header, false)) continue;
        // Blank records are passed over silently; records with text but one field are counted as
        // skipped.
        if (record.fields.size() < 2) {
            if (!record.blank) {
                ++out.skippedLines;
                if (firstTextLine == 0) firstTextLine = record.line;
            }
            continue;
        }
        ImportedPart part;
        part.line = record.line;
        // error is filled by ConvertImportLine and read into the message before failed overwrites
        // it with the full text.
        if (!ConvertImportLine(SlotTexts(record.fields, config), config, eval, rules, part, error, warnings))
            return failed(QStringLiteral("%1: %2").arg(Where(fileName, record.line), error));
        for (const QString& warning : std::as_const(warnings))
            out.warnings << QStringLiteral("%1: %2").arg(Where(fileName, record.line), warning);
        warnings.clear();
        if (IsUsable(part)) ++out.usableParts;
        out.parts.append(part);
    }
    // next() returns false both at the end and on a read error, so the reader is asked which it
    // was.
    if (reader.failed())
        return failed(QStringLiteral("Cannot read %1: %2").arg(fileName, reader.errorString()));
    // If records with text were all skipped, one field per line points to the wrong delimiter, and
    // the first such line is named.
    if (out.parts.isEmpty()) {
        if (firstTextLine > 0)
            return failed(
                QStringLiteral("%1: no line has two or more fields separated by \"%2\" (wrong delimiter?)")
                    .arg(Where(fileName, firstTextLine), QString(delimiter)));
        return failed(QStringLiteral("%1 holds no part lines").arg(fileName));
    }
    // An unclosed quote does not fail the file; it is only reported once every line has converted.
    if (reader.unclosedQuoteLine() > 0)
        out.warnings << QStringLiteral(
                            "%1: a quote is never closed; from there on every line was read on its own")
                            .arg(Where(fileName, reader.unclosedQuoteLine()));
    return true;
}

// The inverted sense is deliberate: true means the caller must stop, with error set.
bool NoDelimiter(const ImportConfig& config, QString& error) {
    if (!config.delimiter.isEmpty()) return false;
    error = QStringLiteral("The import configuration \"%1\" has no field delimiter").arg(config.name);
    return true;
}

} // namespace

// Unlike ReadImportFile, this accepts a text in which no part is usable.
bool ConvertImportText(const QString& text, const QString& fileName, const ImportConfig& config,
                       TExprEval& eval, ImportPartRules& rules, ImportedFile& out, QString& error) {
    out = {};
    if (NoDelimiter(config, error)) return false;
    DelimitedReader reader(config.delimiter[0], kImportMaxFields);
    reader.setText(text);
    return ConvertRecords(reader, fileName, config, eval, rules, out, error);
}

bool ReadImportFile(const QString& path, const ImportConfig& config, TExprEval& eval, ImportPartRules& rules,
                    ImportedFile& out, QString& error) {
    out = {};
    if (NoDelimiter(config, error)) return false;
    const QFileInfo info(path);
    {
        // The reader opens the file itself; this says why a file cannot be read, in the program's words.
        QFile probe(path);
        // The probe is closed at the end of its scope, before the reader opens the same path.
        if (!OpenToRead(probe, &error)) return false;
    }
    DelimitedReader reader(config.delimiter[0], kImportMaxFields);
    if (!reader.open(path)) {
        error =
            QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), reader.errorString());
        return false;
    }
    // Messages name only the file name, not the full path.
    if (!ConvertRecords(reader, info.fileName(), config, eval, rules, out, error)) return false;
    // Checked only once the whole file has converted, so a file of unusable parts is refused
    // before anything is written.
    if (out.usableParts == 0) {
        // Nothing in it can be cut: not a parts file, or read with the wrong configuration.
        error = QStringLiteral("%1 holds no part: no line gives a width, a length and a quantity above 0")
                    .arg(info.fileName());
        out = {};
        return false;
    }
    return true;
}

ImportWriteResult WriteImportedParts(const QSqlDatabase& db, int projectId, const ImportedRows& parts,
                                     ImportMaterialResolver& resolver, const QString& fileName) {
    ImportWriteResult result;
    // Clears rows and newMaterials, so a Failed result never reports rows or materials as kept.
    const auto failed = [&result](const QString& error) {
        result.status = ImportWriteResult::Failed;
        result.error = error;
        result.rows = 0;
        result.newMaterials.clear();
        return result;
    };
    // Everything below runs inside this savepoint; each return through failed leaves it
    // uncommitted.
    SqlSavepoint savepoint(db);
    if (!savepoint.isActive())
        return failed(QStringLiteral("Cannot start the import: ") + savepoint.errorString());
    // Thousands of rows: bound on SQLite's own statement, which spares Qt's per-value bookkeeping.
    SqliteStatement insert(db, InsertStatement());
    if (!insert.isValid()) return failed(QStringLiteral("Cannot store the parts: ") + insert.errorString());

    ResolvedMaterial material;
    QByteArray previousName;
    double previousThickness = 0;
    // Forces a lookup for the first row, even when its name is empty and its thickness 0.
    bool first = true;
    // A pair resolved once resolves the same way again within the import (its sheet exists by then and
    // its line is on the way), so the lookups run once per pair however the lines alternate.
    QHash<QPair<QString, qint64>, ResolvedMaterial> resolved;
    PackedPart part;
    for (qsizetype row = 0; row < parts.size(); ++row) {
        if (InterruptRequested()) return failed(QString::fromLatin1(kInterruptedMessage));
        parts.read(row, part);
        const QByteArrayView nameBytes = part.texts[SlotMaterial];
        // Thickness is rounded to thousandths before it is compared and used as a key: 18.0004
        // becomes 18.0 and shares the key 18000 with 18.
        const double thickness = RoundHalfAway(part.numbers[SlotThickness], 3);
        // The name is compared as stored bytes, so only a run of equal names and thicknesses
        // reuses the current material.
        if (first || previousName.compare(nameBytes) != 0 || thickness != previousThickness) {
            first = false;
            // Kept as an owned copy of the bytes, for comparing against later rows.
            previousName = nameBytes.toByteArray();
            previousThickness = thickness;
            // Cleared first, so a row with an empty name is written with id 0 and no material
            // name.
            material = {};
            const QString name = QString::fromUtf8(nameBytes);
            const QPair<QString, qint64> key{name, qRound64(thickness * 1000)};
            // Empty names are never stored in the cache, so they never match here and fall through
            // with no material.
            if (const auto known = resolved.constFind(key); known != resolved.constEnd()) {
                material = *known;
            } else if (!name.isEmpty()) {
                // Tried in order: the job's list, then the sheets, then adding. listed records
                // whether the job's list already had the pair.
                MaterialResolution found = resolver.findInJob(name, thickness);
                const bool listed = found.isFound();
                if (!listed) found = resolver.locateSheet(name, thickness);
                // addMissing runs only on Missing; any other status from locateSheet that is not
                // Found fails below at the stored check.
                if (found.status == MaterialLookup::Missing) found = resolver.addMissing(name, thickness);
                // The rows written before this line are committed and kept. This row and every row
                // after it are not written.
                if (found.status == MaterialLookup::Refused) {
                    if (!savepoint.commit())
                        return failed(QStringLiteral("Cannot store the parts: ") + savepoint.errorString());
                    result.status = ImportWriteResult::MaterialStopped;
                    result.stopLine = part.line;
                    result.error =
                        QStringLiteral("%1: the material %2 %3 does not exist and may not be added; "
                                       "the import stopped there")
                            .arg(Where(fileName, part.line), LengthStorageText(thickness), name);
                    return result;
                }
                const int id = found.materialId;
                // Found with an id of at least 1 is required, and the row is read back. A Failed
                // addition, or a row that cannot be read, fails the whole import.
                const std::optional<MaterialRow> stored =
                    found.isFound() && id >= 1 ? ReadMaterialRow(db, id) : std::nullopt;
                if (!stored)
                    return failed(QStringLiteral("%1: the material %2 could not be stored")
                                      .arg(Where(fileName, part.line), name));
                // The cached value holds the stored row's name and thickness text, not the file's.
                material = {id, stored->name, FormatGeneral(stored->thickness)};
                resolved.insert(key, material);
                // Each pair is resolved once through the cache, so each new material is listed
                // once, in the order first used.
                if (!listed) result.newMaterials << NewMaterialLine{id, name, thickness};
            }
        }

        // i counts parameters in the order InsertStatement lists them; every bind below must
        // advance it exactly once.
        int i = 0;
        for (std::size_t slot = 0; slot < kImportSlots.size(); ++slot) {
            // Skipped exactly as InsertStatement skips it, to keep the parameter order aligned.
            if (kImportSlots[slot].column.empty()) continue;
            switch (kImportSlots[slot].kind) {
            case SlotKind::Length:
                // The part's thickness is its sheet's, written as the sheet has it.
                if (slot == SlotThickness && material.id > 0)
                    insert.bind(i++, material.thicknessText);
                else
                    insert.bind(i++, LengthStorageText(part.numbers[slot]));
                break;
            // Integer slots are packed as whole numbers, so the cast loses nothing.
            case SlotKind::Integer:
                insert.bind(i++, int(part.numbers[slot]));
                break;
            case SlotKind::YesNo:
                insert.bind(i++, part.numbers[slot] != 0);
                break;
            // Number3, ModelText, the list kinds and Text are bound as their packed UTF-8 bytes.
            default:
                insert.bindText(i++, part.texts[slot]);
                break;
            }
        }
        // The TH column follows the Thickness slot: the sheet's text when there is a sheet, else
        // the part's own.
        const QString thicknessText =
            material.id > 0 ? material.thicknessText : LengthStorageText(part.numbers[SlotThickness]);
        // From here on, the order of kExtraColumns.
        insert.bind(i++, projectId);
        insert.bind(i++, material.id);
        insert.bind(i++, material.id > 0 ? material.name : QStringLiteral(""));
        // TH, WD and HT are read back from the storage text, so the numbers equal what the text
        // columns hold.
        insert.bind(i++, ReadStorageLength(thicknessText));
        insert.bind(i++, ReadStorageLength(LengthStorageText(part.numbers[SlotWidth])));
        insert.bind(i++, ReadStorageLength(LengthStorageText(part.numbers[SlotLength])));
        insert.bindText(i++, part.shortCode);
        insert.bindText(i++, part.door);
        insert.bindText(i++, part.pullout);
        insert.bind(i++, part.rotate);
        insert.bind(i++, part.cabNum);
        insert.bind(i++, 1);     // Version
        insert.bind(i++, 0);     // Batch
        insert.bind(i++, false); // Flag
        insert.bind(i++, false); // Option
        // A failed insert fails the whole import, discarding even the rows already inserted.
        if (!insert.exec())
            return failed(QStringLiteral("%1: cannot store the part: %2")
                              .arg(Where(fileName, part.line), insert.errorString()));
        ++result.rows;
    }
    if (!savepoint.commit())
        return failed(QStringLiteral("Cannot store the parts: ") + savepoint.errorString());
    return result;
}
