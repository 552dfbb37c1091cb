// CSV layouts and the CSV file of the job's parts.
#include "reports/csv_export.h"

#include "core/csv_field.h"
#include "core/safe_name.h"
#include "data/part_model.h"
#include "data/sql_savepoint.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

// Each value goes through CsvField, then all are joined by commas; an empty list gives an empty
// line.
QString CsvExportLine(const QStringList& values) {
    QStringList fields;
    fields.reserve(values.size());
    for (const QString& v : values)
        fields << CsvField(v);
    return fields.join(QLatin1Char(','));
}

bool CsvLayouts::fail(const QString& error) {
    // Records the error for the caller and returns false, so a failing step can return fail(...)
    // directly.
    m_error = error;
    return false;
}

bool CsvLayouts::readCatalogue(std::vector<CsvCatalogueEntry>& out) {
    out.clear();
    QSqlQuery q(m_db);
    // Entries come in the catalogue's [Order]; a failed query leaves out empty.
    if (!q.exec(QStringLiteral("SELECT [Title], [FieldName] FROM [CsvList] ORDER BY [Order]")))
        return fail(q.lastError().text());
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString()});
    return true;
}

bool CsvLayouts::readLayouts(std::vector<CsvLayout>& out) {
    out.clear();
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("SELECT [ID], [Name] FROM [CsvReports] ORDER BY [ID]")))
        return fail(q.lastError().text());
    while (q.next())
        out.push_back({q.value(0).toInt(), q.value(1).toString(), {}});
    // One query per layout reads its columns in [Order]; a failure stops the loop with out partly
    // filled.
    for (CsvLayout& layout : out) {
        QSqlQuery f(m_db);
        f.prepare(QStringLiteral("SELECT [Field], [Size] FROM [CsvFields] WHERE [ID] = ? ORDER BY [Order]"));
        f.addBindValue(layout.id);
        if (!f.exec()) return fail(f.lastError().text());
        while (f.next())
            layout.columns.push_back({f.value(0).toString(), f.value(1).toInt()});
    }
    return true;
}

bool CsvLayouts::find(const QString& name, CsvLayout& out) {
    std::vector<CsvLayout> layouts;
    if (!readLayouts(layouts)) return false;
    for (CsvLayout& layout : layouts)
        if (layout.name.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
            out = std::move(layout);
            return true;
        }
    m_error = QStringLiteral("there is no CSV layout named \"%1\"").arg(name);
    return false;
}

// Column i is stored with [Order] i, so orders run from 0; the statement is prepared once and
// rebound for each column. In this file it runs only inside a savepoint opened by add or update.
bool CsvLayouts::storeColumns(int id, const std::vector<CsvColumn>& columns) {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("INSERT INTO [CsvFields] ([ID], [Order], [Field], [Size]) VALUES (?, ?, ?, ?)"));
    for (std::size_t i = 0; i < columns.size(); ++i) {
        q.bindValue(0, id);
        q.bindValue(1, int(i));
        q.bindValue(2, columns[i].field);
        q.bindValue(3, columns[i].size);
        if (!q.exec()) return fail(q.lastError().text());
    }
    return true;
}

bool CsvLayouts::add(const QString& name, const std::vector<CsvColumn>& columns, int* id) {
    // Both refusal and error are cleared first, so a false result tells a refused name
    // (m_refusalKind) from a database failure (m_error).
    m_refusal.clear();
    m_refusalKind = Refusal::None;
    m_error.clear();
    const QString trimmed = name.trimmed();
    SqlSavepoint savepoint(m_db, SqlSavepoint::Lock::Immediate);
    if (!savepoint.isActive()) return fail(savepoint.errorString());
    // The same name in other letters is taken too; compared here, as SQL's lower() folds only ASCII.
    QSqlQuery names(m_db);
    if (!names.exec(QStringLiteral("SELECT [Name] FROM [CsvReports]"))) return fail(names.lastError().text());
    // Taken names are checked before length, so a short name already in use is reported as taken.
    while (names.next())
        if (names.value(0).toString().trimmed().compare(trimmed, Qt::CaseInsensitive) == 0) {
            m_refusalKind = Refusal::NameTaken;
            m_refusal =
                QStringLiteral("%1 '%2' %3")
                    .arg(QLatin1String(csv_text::kReportName), name, QLatin1String(csv_text::kNameTaken));
            return false;
        }
    if (trimmed.size() < 4) {
        m_refusalKind = Refusal::NameTooShort;
        m_refusal = QStringLiteral("%1 '%2'").arg(QLatin1String(csv_text::kNameTooShort), name);
        return false;
    }
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("SELECT MAX([ID]) FROM [CsvReports]"))) return fail(q.lastError().text());
    // MAX of an empty table is NULL, read as 0, so the first layout gets ID 1; IDs 1, 2 and 5 give
    // 6.
    const int newId = (q.next() ? q.value(0).toInt() : 0) + 1;
    QSqlQuery insert(m_db);
    insert.prepare(QStringLiteral("INSERT INTO [CsvReports] ([ID], [Name]) VALUES (?, ?)"));
    insert.addBindValue(newId);
    // The name is stored as given, spaces included, while the checks above used it trimmed.
    insert.addBindValue(name);
    if (!insert.exec()) return fail(insert.lastError().text());
    if (!storeColumns(newId, columns)) return false;
    if (!savepoint.commit()) return fail(savepoint.errorString());
    if (id) *id = newId;
    return true;
}

bool CsvLayouts::update(int id, const std::vector<CsvColumn>& columns) {
    m_error.clear();
    SqlSavepoint savepoint(m_db, SqlSavepoint::Lock::Immediate);
    if (!savepoint.isActive()) return fail(savepoint.errorString());
    QSqlQuery q(m_db);
    // Update replaces every column: the old rows go, and the new ones are stored with orders from
    // 0; an empty list leaves the layout with no columns.
    q.prepare(QStringLiteral("DELETE FROM [CsvFields] WHERE [ID] = ?"));
    q.addBindValue(id);
    if (!q.exec()) return fail(q.lastError().text());
    if (!storeColumns(id, columns)) return false;
    if (!savepoint.commit()) return fail(savepoint.errorString());
    return true;
}

bool CsvLayouts::remove(int id) {
    m_error.clear();
    SqlSavepoint savepoint(m_db, SqlSavepoint::Lock::Immediate);
    if (!savepoint.isActive()) return fail(savepoint.errorString());
    // The layout's name row and all its column rows go under one savepoint; an ID that does not
    // exist deletes nothing and still succeeds.
    for (const char* table : {"CsvReports", "CsvFields"}) {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("DELETE FROM [%1] WHERE [ID] = ?").arg(QLatin1String(table)));
        q.addBindValue(id);
        if (!q.exec()) return fail(q.lastError().text());
    }
    if (!savepoint.commit()) return fail(savepoint.errorString());
    return true;
}

QStringList CsvTitles(const std::vector<CsvCatalogueEntry>& catalogue,
                      const std::vector<CsvColumn>& columns) {
    QStringList titles;
    for (const CsvColumn& column : columns) {
        QString title = column.field;
        // A field missing from the catalogue is titled by its field name; with duplicates the
        // first entry wins.
        for (const CsvCatalogueEntry& e : catalogue)
            if (e.fieldName == column.field) {
                title = e.title;
                break;
            }
        titles << title;
    }
    return titles;
}

QString CsvPartValue(const PartModel& parts, int row, int column) {
    // A field the model does not know (columnOf gave a negative column) exports as an empty value.
    if (column < 0) return {};
    // Stored columns give their value as read; columns past them are taken through the model's
    // data() for that index.
    if (column < parts.storedColumnCount()) return parts.value(row, column).toString();
    return parts.data(parts.index(row, column)).toString();
}

QStringList CsvExportLines(const PartModel& parts, const std::vector<CsvCatalogueEntry>& catalogue,
                           const CsvLayout& layout) {
    QStringList lines;
    // The first line holds the titles, in the layout's column order.
    lines << CsvExportLine(CsvTitles(catalogue, layout.columns));
    std::vector<int> columns;
    for (const CsvColumn& c : layout.columns)
        columns.push_back(parts.columnOf(c.field));
    // With no Flag column, every row is exported.
    const int flag = parts.columnOf(u"Flag");
    for (int row = 0; row < parts.rowCount(); ++row) {
        // Parts filtered out by a part filter are left out.
        if (flag >= 0 && parts.value(row, flag).toBool()) continue;
        QStringList values;
        for (const int column : columns)
            values << CsvPartValue(parts, row, column);
        lines << CsvExportLine(values);
    }
    return lines;
}

QString CsvExportPath(const QString& jobsFolder, const QString& jobName, const QString& layoutName) {
    QString file = layoutName.trimmed();
    // Spaces become underscores, so layout " Edge list " gives "Edge_list.csv" inside the job's
    // folder under jobsFolder.
    file.replace(QLatin1Char(' '), QLatin1Char('_'));
    return QDir(QDir(jobsFolder).filePath(safeFileName(jobName)))
        .filePath(safeFileName(file + QStringLiteral(".csv")));
}

bool WriteCsvFile(const QString& path, const QStringList& lines, QString* error) {
    // mkpath creates every missing folder on the way; it also succeeds when the folder is already
    // there.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error) *error = QStringLiteral("cannot create the folder %1").arg(QFileInfo(path).absolutePath());
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    for (const QString& line : lines) {
        file.write(line.toUtf8());
        // Every line, the last included, ends in CR LF, and the text is written as UTF-8.
        file.write("\r\n");
    }
    // Only the commit puts the file at path; a failure before it leaves any earlier file there
    // untouched.
    if (!file.commit()) {
        if (error) *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
