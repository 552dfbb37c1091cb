#pragma once
// User-designed CSV files of the job's parts: the catalogue of part fields, layouts (columns, order and
// widths) stored by name, and the file written with a layout.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <vector>

class PartModel;

namespace csv_text {
inline constexpr char kReportName[] = "Report Name:";
inline constexpr char kNewName[] = "New Csv Report Name";
inline constexpr char kNameTaken[] = "has already been used. Please try again and pick a different name";
inline constexpr char kNameTooShort[] = "A Csv Report name must be at least 4 characters long.";
inline constexpr char kFileCreated[] = "File created in folder: \n\n%1";
} // namespace csv_text

struct CsvCatalogueEntry {
    QString title;
    QString fieldName;
};

struct CsvColumn {
    QString field;
    int size = 80; // the preview grid's width, pixels
    bool operator==(const CsvColumn&) const = default;
};

struct CsvLayout {
    int id = 0;
    QString name;
    std::vector<CsvColumn> columns;
};

QString CsvExportLine(const QStringList& values);

class CsvLayouts {
public:
    explicit CsvLayouts(const QSqlDatabase& db) : m_db(db) {}

    bool readCatalogue(std::vector<CsvCatalogueEntry>& out);
    // Every layout with its columns, in ID order.
    bool readLayouts(std::vector<CsvLayout>& out);
    bool find(const QString& name, CsvLayout& out);

    // Stores a new layout. A name whose trimmed form is under four characters, or that another layout has
    // (letter case aside), is refused with the message the user is shown (refusal()); nothing is stored.
    bool add(const QString& name, const std::vector<CsvColumn>& columns, int* id = nullptr);
    // Replaces the columns of a layout.
    bool update(int id, const std::vector<CsvColumn>& columns);
    bool remove(int id);

    // A refusal of add() (the message for the user), empty after a failure of the database.
    QString refusal() const { return m_refusal; }
    // Why add() refused the name; None after a failure of the database.
    enum class Refusal { None, NameTaken, NameTooShort };
    Refusal refusalKind() const { return m_refusalKind; }
    QString errorString() const { return m_error; }

private:
    bool fail(const QString& error);
    bool storeColumns(int id, const std::vector<CsvColumn>& columns);

    QSqlDatabase m_db;
    QString m_refusal;
    Refusal m_refusalKind = Refusal::None;
    QString m_error;
};

// The title of each column's field (the field name when the catalogue lacks it).
QStringList CsvTitles(const std::vector<CsvCatalogueEntry>& catalogue, const std::vector<CsvColumn>& columns);

// The text of a part's field as the file holds it: a stored field as the database keeps it, a derived one
// as the grid shows it; empty for a column the parts lack (column < 0).
QString CsvPartValue(const PartModel& parts, int row, int column);

// The lines of the file: the titles, then one line per part that is not filtered out, each field the part's
// value as the database keeps it (lengths as stored millimetres; a derived field as the grid shows it; a
// field the parts lack empty).
QStringList CsvExportLines(const PartModel& parts, const std::vector<CsvCatalogueEntry>& catalogue,
                           const CsvLayout& layout);
// The file of a layout for a job: "<jobs>/<job>/<layout name, blanks as _>.csv", both names safe.
QString CsvExportPath(const QString& jobsFolder, const QString& jobName, const QString& layoutName);
// Writes the lines as UTF-8 with CRLF line ends, replacing any file of that name only when complete; the
// job's folder is made when missing.
bool WriteCsvFile(const QString& path, const QStringList& lines, QString* error = nullptr);
