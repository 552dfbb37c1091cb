/*
 * Runs rule-set and drawer-system export and import against the database and tells the user the
 * outcome through Prompter. Export reads rows with queryTableRows, refuses a set whose folder name
 * would collide with another set's, and passes the rows to the folder writers. The export-all
 * functions call the single export with exportAll set, which silences per-set messages, and report
 * one count at the end. Import first checks the files with identifier 0, chooses the target set
 * through importTarget (asking before an overwrite), reads the files again with the real
 * identifier, writes all rows in one transaction and then refreshes TDxfData's lists. Every
 * failure is shown through the prompter and returned as the result's error.
 */
#include "rules/rules_import_export.h"

#include "core/prompter.h"
#include "core/safe_name.h"
#include "data/sql_savepoint.h"
#include "rules/rules_folders.h"
#include "rules/rules_texts.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <functional>

namespace {

// The rows of one statement as the table files write them: column names as the table orders them, null
// columns as null texts.
std::optional<TableRows> queryTableRows(const QSqlDatabase& db, const QString& sql, int id, QString& error) {
    QSqlQuery query(db);
    query.prepare(sql);
    // Each statement passed in has exactly one placeholder, which takes the set's identifier.
    query.addBindValue(id);
    if (!query.exec()) {
        error = query.lastError().text();
        return std::nullopt;
    }
    TableRows rows;
    const QSqlRecord record = query.record();
    // Column names come from the result record, so with SELECT * they follow the table's own
    // order.
    for (int i = 0; i < record.count(); ++i)
        rows.columns.append(record.fieldName(i));
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < record.count(); ++i)
            values.append(query.isNull(i) ? QString() : query.value(i).toString());
        rows.rows.append(values);
    }
    return rows;
}

// A set's export folder is its name made safe as a file name, so two names can share one (x/y and x_y).
// The set named exactly like the folder keeps it; another is refused rather than replace that set's files.
// Returns the refusal, empty when the folder is the set's alone.
QString sharedFolderRefusal(const QList<NamedSet>& sets, const NamedSet& set, const Translator& translate) {
    const QString folder = safeFileName(set.name);
    // A name that is already a valid file name keeps its folder, even if another set's name maps
    // to it.
    if (folder == set.name) return {};
    for (const NamedSet& other : sets) {
        // The set itself is skipped by its identifier, and the first other set found is the one
        // named in the refusal.
        if (other.id == set.id || safeFileName(other.name) != folder) continue;
        return RulesText(translate, rules_text::kSharedFolder).arg(set.name, folder, other.name);
    }
    return {};
}

ExportResult failed(Prompter& prompter, const QString& error) {
    prompter.inform(error);
    // A failure carries no folder, only the error that was shown.
    return {ExportResult::Failed, {}, error};
}

ImportResult importFailed(Prompter& prompter, const QString& error) {
    prompter.inform(error);
    ImportResult result;
    result.error = error;
    return result;
}

bool execRow(const QSqlDatabase& db, const QString& sql, const QVariantList& values, QString& error) {
    QSqlQuery query(db);
    if (!query.prepare(sql)) {
        error = query.lastError().text();
        return false;
    }
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        error = query.lastError().text();
        return false;
    }
    return true;
}

// Appends an imported row; the column names come from our own tables (the file readers check them).
bool insertRow(const QSqlDatabase& db, const QString& table, const ImportedRow& row, QString& error) {
    QStringList columns, marks;
    QVariantList values;
    for (const auto& [column, value] : row) {
        // Column names are bracketed and values are bound through placeholders, so each value goes
        // in as text.
        columns.append(u'[' + column + u']');
        marks.append(QStringLiteral("?"));
        values.append(value);
    }
    return execRow(db,
                   QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3);")
                       .arg(table, columns.join(QLatin1String(", ")), marks.join(QLatin1String(", "))),
                   values, error);
}

const NamedSet* findByName(const QList<NamedSet>& sets, const QString& name) {
    // Names match in any letter case, and the first match wins.
    for (const NamedSet& set : sets)
        if (set.name.toLower() == name.toLower()) return &set;
    return nullptr;
}

// The set an import writes: an existing one of the folder's name (after the overwrite question) or a new one.
ImportResult importTarget(TDxfData& data, Prompter& prompter, SetTable table, const QList<NamedSet>& sets,
                          const QString& folderName, const QString& question, const Translator& translate) {
    ImportResult result;
    result.outcome = ImportResult::Imported;
    if (const NamedSet* existing = findByName(sets, folderName)) {
        bool overwrite = false;
        {
            // The caption object exists only for the confirm question.
            PromptCaption caption(prompter, RulesText(translate, rules_text::kOverWriteCaption));
            overwrite = prompter.confirm(question.arg(folderName));
        }
        if (!overwrite) {
            result.outcome = ImportResult::Declined;
            return result;
        }
        // An overwrite reuses the existing identifier. replaced tells the importers to keep the
        // existing Rules row, or to delete the old drawer system first.
        result.id = existing->id;
        result.replaced = true;
        return result;
    }
    // A new identifier is requested for the folder's name. A missing or negative one counts as a
    // failure and reports the data error.
    const std::optional<int> id = data.newIdentifierForName(table, folderName);
    if (!id || *id < 0) return importFailed(prompter, data.errorString());
    result.id = *id;
    return result;
}

// Runs the statements of body in one transaction; false, with nothing kept and the error given, when one
// fails.
bool inTransaction(const QSqlDatabase& db, QString& error, const std::function<bool()>& body) {
    SqlSavepoint transaction(db);
    if (!transaction.isActive()) {
        error = transaction.errorString();
        return false;
    }
    // When body fails, the error it set is kept and commit is never called.
    if (!body()) return false;
    if (transaction.commit()) return true;
    error = transaction.errorString();
    return false;
}

} // namespace

ExportResult exportRuleSet(TDxfData& data, const QString& dataFolder, const NamedSet& set, Prompter& prompter,
                           bool exportAll, const Translator& translate) {
    if (!mayExportSet(set.name)) {
        // A refusal during an export of all sets is silent; a single export tells the user why.
        if (!exportAll) prompter.inform(RulesText(translate, rules_text::kCannotExportRules));
        return {ExportResult::Refused, {}, {}};
    }
    QString error;
    const std::optional<TableRows> rows =
        queryTableRows(data.db(), QStringLiteral("SELECT * FROM [DxfGroup] WHERE [ID] = ?;"), set.id, error);
    if (!rows) return failed(prompter, error);
    // With no DxfGroup row for the set, nothing is written and nothing is shown.
    if (rows->rows.isEmpty()) return {ExportResult::NoRow, {}, {}};
    if (const QString refusal = sharedFolderRefusal(data.ruleSetNames(), set, translate); !refusal.isEmpty())
        return failed(prompter, refusal);
    const FolderWrite write = writeRuleSetExport(dataFolder, set.name, *rows);
    if (write.status != FolderWrite::Written) return failed(prompter, write.message);
    return {ExportResult::Written, write.folder, {}};
}

ExportResult exportDrawerSystem(TDxfData& data, const QString& dataFolder, const NamedSet& set,
                                Prompter& prompter, bool exportAll, const Translator& translate) {
    if (!mayExportSet(set.name)) {
        if (!exportAll) prompter.inform(RulesText(translate, rules_text::kCannotExportDrawer));
        return {ExportResult::Refused, {}, {}};
    }
    const QString statements[] = {
        QStringLiteral("SELECT * FROM [Drawers] WHERE [ID] = ?;"),
        QStringLiteral("SELECT * FROM [DrawerRules] WHERE [ID] = ?;"),
        QStringLiteral("SELECT DISTINCT * FROM [DrawerLayerNames] WHERE [DrawerID] = ? ORDER BY [ID];"),
        QStringLiteral("SELECT * FROM [SlidesDetail] WHERE [DetailID] = ? ORDER BY [Record];"),
    };
    DrawerSystemTables tables;
    TableRows* targets[] = {&tables.drawers, &tables.drawerRules, &tables.layerNames, &tables.slides};
    QString error;
    for (std::size_t i = 0; i < std::size(statements); ++i) {
        const std::optional<TableRows> rows = queryTableRows(data.db(), statements[i], set.id, error);
        if (!rows) return failed(prompter, error);
        *targets[i] = *rows;
    }
    if (const QString refusal = sharedFolderRefusal(data.drawerSystemNames(), set, translate);
        !refusal.isEmpty())
        return failed(prompter, refusal);
    const FolderWrite write = writeDrawerSystemExport(dataFolder, set.name, tables);
    if (write.status != FolderWrite::Written) return failed(prompter, write.message);
    // Only a single export reports where the files went; an export of all sets reports just the
    // final count.
    if (!exportAll)
        prompter.inform(RulesText(translate, rules_text::kDrawerExported)
                            .arg(set.name, QDir::toNativeSeparators(write.folder)));
    return {ExportResult::Written, write.folder, {}};
}

ExportAllResult exportAllRuleSets(TDxfData& data, const QString& dataFolder, Prompter& prompter,
                                  const Translator& translate) {
    ExportAllResult result;
    for (const NamedSet& set : data.ruleSetNames()) {
        const ExportResult one = exportRuleSet(data, dataFolder, set, prompter, true, translate);
        // Refused and NoRow outcomes are neither counted nor listed as errors.
        if (one.outcome == ExportResult::Written) ++result.written;
        if (one.outcome == ExportResult::Failed) result.errors.append(one.error);
    }
    prompter.inform(RulesText(translate, rules_text::kExportedRuleSets).arg(result.written));
    return result;
}

ExportAllResult exportAllDrawerSystems(TDxfData& data, const QString& dataFolder, Prompter& prompter,
                                       const Translator& translate) {
    ExportAllResult result;
    for (const NamedSet& set : data.drawerSystemNames()) {
        const ExportResult one = exportDrawerSystem(data, dataFolder, set, prompter, true, translate);
        if (one.outcome == ExportResult::Written) ++result.written;
        if (one.outcome == ExportResult::Failed) result.errors.append(one.error);
    }
    prompter.inform(RulesText(translate, rules_text::kExportedDrawerSystems).arg(result.written));
    return result;
}

QStringList ruleSetImportFolders(const QString& dataFolder) {
    return importFolderNames(dataFolder, RulesFolder::ImportRules);
}

QStringList drawerSystemImportFolders(const QString& dataFolder) {
    return importFolderNames(dataFolder, RulesFolder::ImportDrawers);
}

ImportResult importRuleSet(TDxfData& data, const QString& dataFolder, const QString& folderName,
                           Prompter& prompter, const Translator& translate) {
    const std::optional<QString> text = readRuleSetImportFile(dataFolder, folderName);
    if (!text)
        return importFailed(prompter,
                            RulesText(translate, rules_text::kCannotRead)
                                .arg(QDir::toNativeSeparators(
                                    QDir(rulesFolderPath(dataFolder, RulesFolder::ImportRules))
                                        .filePath(folderName + u'/' + QLatin1String(RuleSetFileName)))));
    // This first read with identifier 0 only checks the file; an Ignored file returns quietly,
    // before the database is touched.
    const RuleSetImport file = readRuleSetFile(*text, 0);
    if (file.status == RuleSetImport::Ignored) {
        ImportResult ignored;
        ignored.outcome = ImportResult::Ignored;
        return ignored;
    }
    if (file.status == RuleSetImport::Failed) return importFailed(prompter, file.message);

    // The list is refreshed so that importTarget finds an existing set of the folder's name.
    if (!data.listRuleSets()) return importFailed(prompter, data.errorString());
    ImportResult result = importTarget(data, prompter, SetTable::Rules, data.ruleSetNames(), folderName,
                                       RulesText(translate, rules_text::kRuleExists), translate);
    if (result.outcome != ImportResult::Imported) return result;

    // The file's identifier is the exporting database's; ours replaces it.
    const RuleSetImport row = readRuleSetFile(*text, result.id);
    QString error;
    const bool ok = inTransaction(data.db(), error, [&] {
        QStringList assignments;
        QVariantList values;
        for (const auto& [column, value] : row.row) {
            // ID is left out of the assignments; it is bound last for the WHERE clause instead.
            if (column == QLatin1String("ID")) continue;
            assignments.append(u'[' + column + QStringLiteral("] = ?"));
            values.append(value);
        }
        QSqlQuery exists(data.db());
        exists.prepare(QStringLiteral("SELECT COUNT(*) FROM [DxfGroup] WHERE [ID] = ?;"));
        exists.addBindValue(result.id);
        if (!exists.exec() || !exists.next()) {
            error = exists.lastError().text();
            return false;
        }
        // If no DxfGroup row exists for the identifier, the whole row is inserted, ID included;
        // otherwise it is updated. A file whose only column is ID has no assignments, and the
        // update counts as done.
        const bool stored =
            exists.value(0).toInt() == 0
                ? insertRow(data.db(), QStringLiteral("DxfGroup"), row.row, error)
                : assignments.isEmpty() || execRow(data.db(),
                                                   QStringLiteral("UPDATE [DxfGroup] SET %1 WHERE [ID] = ?;")
                                                       .arg(assignments.join(QLatin1String(", "))),
                                                   values + QVariantList{result.id}, error);
        // A new set also gets its Rules row with the folder's name and an empty note; a replaced
        // set keeps the one it has.
        return stored &&
               (result.replaced ||
                execRow(data.db(),
                        QStringLiteral("INSERT INTO [Rules] ([ID], [Name], [Note]) VALUES (?, ?, '');"),
                        {result.id, folderName}, error));
    });
    if (!ok) return importFailed(prompter, error);

    // After the commit, the list is reloaded and the imported set is selected.
    if (!data.listRuleSets() || data.selectRuleSet(result.id) == ReadStatus::Failed)
        return importFailed(prompter, data.errorString());
    result.outcome = ImportResult::Imported;
    return result;
}

ImportResult importDrawerSystem(TDxfData& data, const QString& dataFolder, const QString& folderName,
                                Prompter& prompter, const Translator& translate) {
    const QString path = QDir(rulesFolderPath(dataFolder, RulesFolder::ImportDrawers)).filePath(folderName);
    const QHash<QString, QString> files = readDrawerSystemImportFiles(dataFolder, folderName);
    // Every file is read and checked before the database is touched.
    const DrawerSystemImport check = readDrawerSystemFiles(files, folderName, 0);
    if (!check.ok) {
        // The folder mismatch is recognised by its message text, and the user sees it translated,
        // as a refusal rather than a failure.
        if (check.message == drawerFolderMismatchMessage()) {
            prompter.inform(RulesText(translate, rules_text::kFolderMismatch));
            ImportResult refused;
            refused.outcome = ImportResult::Refused;
            return refused;
        }
        return importFailed(prompter, check.message);
    }

    if (!data.listDrawerSystems()) return importFailed(prompter, data.errorString());
    ImportResult result =
        importTarget(data, prompter, SetTable::Drawers, data.drawerSystemNames(), folderName,
                     RulesText(translate, rules_text::kDrawerExists), translate);
    if (result.outcome != ImportResult::Imported) return result;
    // The second read gives the same files the identifier the import writes under; the first read
    // already checked them.
    const DrawerSystemImport import = readDrawerSystemFiles(files, folderName, result.id);

    QString error;
    const bool ok = inTransaction(data.db(), error, [&] {
        // The replaced system goes inside the same transaction, so a failure below brings it back.
        if (result.replaced && !data.deleteDrawerSystem(result.id)) {
            error = data.errorString();
            return false;
        }
        for (const TableImport& table : import.tables)
            for (const ImportedRow& row : table.rows)
                if (!insertRow(data.db(), table.table, row, error)) return false;
        return true;
    });
    if (!ok) {
        // The lists in memory follow the database again.
        data.listDrawerSystems();
        data.loadAllDrawerSystems();
        return importFailed(prompter, error);
    }

    // The current drawer system is noted before the lists are reloaded.
    const int current = data.drawerSystemId();
    if (!data.listDrawerSystems()) return importFailed(prompter, data.errorString());
    // After an overwrite, the system that was current before is read again, if there was one;
    // otherwise the imported system is read.
    const ReadStatus read = data.readDrawerSystem(result.replaced && current >= 0 ? current : result.id);
    if (read == ReadStatus::Failed || !data.loadAllDrawerSystems())
        return importFailed(prompter, data.errorString());
    prompter.inform(
        RulesText(translate, rules_text::kDrawerImported).arg(folderName, QDir::toNativeSeparators(path)));
    result.outcome = ImportResult::Imported;
    return result;
}
