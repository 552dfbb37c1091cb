// Import of the cabinet, door, drawer box and hardware lists with the cabinet pictures.
#include "data/cabinet_lists.h"

#include "core/file_read.h"
#include "core/safe_name.h"
#include "data/data_module.h"
#include "data/import_fields.h"
#include "data/sql_savepoint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <span>

namespace {

// value() maps each kind to a stored value; Length uses the evaluator with the import's inch
// setting.
enum class Kind {
    Text,         // as written (the cabinet list) or trimmed (the others)
    Integer,      // 0 when not a whole number
    IntegerOrOne, // 1 when not a whole number
    IntegerText,  // a whole number kept as text, "0" when not one
    Length,       // millimetres, 0 when the text does not evaluate
};

// field is the index into the split line, and column is the table column that receives the value.
struct ListField {
    int field;
    const char* column;
    Kind kind;
};

// Field 0 of every list is not used; field 2 is the cabinet in all four.
constexpr int kCabinetField = 2;

// clang-format off
constexpr ListField kCabinetFields[] = {
    {1, "Quantity", Kind::Integer}, {2, "Cabinet", Kind::Text}, {3, "Category", Kind::Text},
    {4, "Height", Kind::Length}, {5, "Width", Kind::Length}, {6, "Depth", Kind::Length},
    {7, "Doors", Kind::Integer}, {8, "Drawers", Kind::Integer}, {9, "Shelves", Kind::Integer},
    {10, "Pullouts", Kind::Integer}, {11, "Dividers", Kind::Integer}, {12, "Note", Kind::Text},
    {13, "Model", Kind::Text}, {14, "Price", Kind::Text}, {15, "Group", Kind::Text},
};
// Fields 13 and 14 of a door line are not read.
constexpr ListField kDoorFields[] = {
    {1, "Quantity", Kind::Integer}, {2, "Cabinet", Kind::Text}, {3, "Description", Kind::Text},
    {4, "Category", Kind::Text}, {5, "Template", Kind::Text}, {6, "Height", Kind::Length},
    {7, "Width", Kind::Length}, {8, "Depth", Kind::Length}, {9, "Cabs", Kind::Integer},
    {10, "Note", Kind::Text}, {11, "Model", Kind::Text}, {12, "Hinged", Kind::Text},
    {15, "Columns", Kind::IntegerOrOne}, {16, "Rows", Kind::IntegerOrOne},
};
// Cabs is stored as text here, unlike the integer Cabs of the door list.
constexpr ListField kDrawerBoxFields[] = {
    {1, "Quantity", Kind::Integer}, {2, "Cabinet", Kind::Text}, {3, "Category", Kind::Text},
    {4, "Width", Kind::Length}, {5, "Depth", Kind::Length}, {6, "Height", Kind::Length},
    {7, "Cabs", Kind::IntegerText}, {8, "Note", Kind::Text}, {9, "Model", Kind::Text},
    {10, "System", Kind::Text}, {11, "Code", Kind::Text},
};
constexpr ListField kHardwareFields[] = {
    {1, "Quantity", Kind::Integer}, {2, "Cabinet", Kind::Text}, {3, "Assembly", Kind::Text},
    {4, "Item", Kind::Text}, {5, "Attribute", Kind::Text},
};
// clang-format on

// The picture columns of a cabinet: which folder and which ending.
struct PictureColumn {
    const char* column;
    // This picks the small picture folder when true and the large folder otherwise.
    bool small;
    // The suffix is appended to the cabinet text to form the picture file name.
    const char* suffix;
};
// This order sets both the order of the picture column names and the order in which loadPictures
// appends the picture values to a row.
constexpr PictureColumn kPictureColumns[] = {
    {"ImageLabels", true, "_d.png"},
    {"ImageNoDoorsLabels", true, "_nd.png"},
    {"ImageDoors", false, "_d.png"},
    {"ImageNoDoors", false, "_nd.png"},
};

struct ListLayout {
    const char* table;
    std::span<const ListField> fields;
    bool trimFields; // the cabinet list keeps its texts as written, the cabinet itself aside
    // When set, the four picture columns follow the list's fields in both the columns and each
    // row.
    bool pictures;
};

// Only the cabinet list keeps its texts as written and carries pictures.
const ListLayout kCabinets{"Cabinets", kCabinetFields, false, true};
const ListLayout kDoors{"Doors", kDoorFields, true, false};
const ListLayout kDrawerBoxes{"DrawerBox", kDrawerBoxFields, true, false};
const ListLayout kHardware{"Hardware", kHardwareFields, true, false};

// The entries of a folder, found by exact name or else without regard to letter case.
class FolderEntries {
public:
    explicit FolderEntries(const QString& path) : m_dir(path) {}

    // The path of the entry, or empty when there is none.
    QString find(const QString& name) {
        if (m_dir.path().isEmpty()) return {};
        // The exact name is tried first, so a folder is listed only when that fails.
        if (QFileInfo::exists(m_dir.filePath(name))) return m_dir.filePath(name);
        // The listing is made once and cached, so files added to the folder afterwards are not
        // found by the case-insensitive lookup.
        if (!m_listed) {
            m_listed = true;
            const QStringList names = m_dir.entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            for (const QString& entry : names)
                m_folded.insert(entry.toCaseFolded(), entry); // the first in name order wins
        }
        // Keys and the name looked up are both case-folded, so Kitchen.CSV finds kitchen.csv.
        const auto it = m_folded.constFind(name.toCaseFolded());
        return it == m_folded.constEnd() ? QString() : m_dir.filePath(*it);
    }

private:
    QDir m_dir;
    bool m_listed = false;
    QHash<QString, QString> m_folded;
};

// The lines of a list, or an error naming the file.
bool readLines(const QString& path, QStringList& lines, QString& error) {
    QFile file(path);
    if (!OpenToRead(file, &error)) return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError) {
        error = QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    QString text = DecodeImportText(bytes);
    // CR LF is replaced first so that it becomes one break; replacing lone CR first would turn
    // each CR LF into two breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    // A final line break leaves an empty last line, which read() skips.
    lines = text.split(u'\n');
    return true;
}

// Trims blanks, but not the delimiter itself when it is one (a tab), so that no field is lost.
QString trimLine(const QString& line, QChar delimiter) {
    // With a tab delimiter, the line "\tA" keeps its leading tab, so field 0 stays empty and A
    // stays field 1 instead of moving to field 0.
    qsizetype begin = 0, end = line.size();
    while (begin < end && line[begin].isSpace() && line[begin] != delimiter)
        ++begin;
    while (end > begin && line[end - 1].isSpace() && line[end - 1] != delimiter)
        --end;
    return line.mid(begin, end - begin);
}

struct ParsedList {
    QStringList columns; // in the order of each row's values
    QList<QVariantList> rows;
};

class ListReader {
public:
    // result is held by reference, so warnings and the picture count build up across every list
    // read.
    ListReader(DataModule& data, QChar delimiter, bool header, bool inches, CabinetListsResult& result)
        : m_data(data), m_delimiter(delimiter), m_header(header), m_inches(inches), m_result(result) {}

    // This must be called before reading a layout with pictures, because loadPictures dereferences
    // both folders.
    void setPictureFolders(const QString& small, const QString& large) {
        m_small.emplace(small);
        m_large.emplace(large);
    }

    bool read(const QString& path, const ListLayout& layout, ParsedList& out, QString& error) {
        QStringList lines;
        if (!readLines(path, lines, error)) return false;
        // ProjectID and CabNum come first; every row below starts with its two values in the same
        // order.
        out.columns = {QStringLiteral("ProjectID"), QStringLiteral("CabNum")};
        for (const ListField& f : layout.fields)
            out.columns << QString::fromLatin1(f.column);
        if (layout.pictures)
            for (const PictureColumn& p : kPictureColumns)
                out.columns << QString::fromLatin1(p.column);

        const QString fileName = QFileInfo(path).fileName();
        // With a header, the first physical line is skipped even if it is empty.
        for (qsizetype n = m_header ? 1 : 0; n < lines.size(); ++n) {
            const QString line = trimLine(lines[n], m_delimiter);
            if (line.isEmpty()) continue;
            const QStringList fields = SplitDelimitedLine(line, m_delimiter);
            // n + 1 turns the zero-based index into the line number as it appears in the file.
            const QString where = QStringLiteral("%1 line %2").arg(fileName).arg(n + 1);
            const QString cabinet = fields.value(kCabinetField).trimmed();
            // CabNum is the cabinet field read as a whole number, or 0 without a warning when it
            // is not one.
            QVariantList row{m_data.currentJobId(), ReadImportInteger(cabinet).value_or(0)};
            for (const ListField& f : layout.fields) {
                QString text = fields.value(f.field);
                // The cabinet field is always trimmed, even in the cabinet list, which keeps its
                // other texts as written.
                if (layout.trimFields || f.field == kCabinetField) text = text.trimmed();
                row << value(f, text, where);
            }
            // A picture that exists but cannot be opened aborts the whole list.
            if (layout.pictures && !loadPictures(cabinet, row, error)) return false;
            out.rows << row;
        }
        return true;
    }

private:
    QVariant value(const ListField& f, const QString& text, const QString& where) {
        if (f.kind == Kind::Text) return text;
        if (f.kind == Kind::Length) {
            // The length is read in inches or millimetres according to m_inches.
            if (const std::optional<double> mm = ReadImportLength(m_data.evaluator(), text, m_inches))
                return *mm;
            warn(where, f, text, 0);
            return 0.0;
        }
        const int fallback = f.kind == Kind::IntegerOrOne ? 1 : 0;
        const std::optional<int> number = ReadImportInteger(text);
        // Empty text takes the fallback silently; for example, abc in Columns warns and is stored
        // as 1.
        if (!number && !text.trimmed().isEmpty()) warn(where, f, text, fallback);
        const int v = number.value_or(fallback);
        // IntegerText stores the number's decimal text, for example "0" for a field that is not a
        // whole number.
        return f.kind == Kind::IntegerText ? QVariant(QString::number(v)) : QVariant(v);
    }

    void warn(const QString& where, const ListField& f, const QString& text, int stored) {
        m_result.warnings << QStringLiteral("%1: %2 \"%3\" is not a number; stored as %4")
                                 .arg(where, QLatin1String(f.column), text)
                                 .arg(stored);
    }

    bool loadPictures(const QString& cabinet, QVariantList& row, QString& error) {
        for (const PictureColumn& p : kPictureColumns) {
            QString path;
            // A cabinet text never names a file outside the picture folders.
            if (!cabinet.isEmpty())
                path = (p.small ? *m_small : *m_large).find(safeFileName(cabinet + QLatin1String(p.suffix)));
            // A missing picture is stored as a null QByteArray, so the column gets a typed null.
            if (path.isEmpty()) {
                row << QVariant(QMetaType::fromType<QByteArray>());
                continue;
            }
            QFile file(path);
            if (!OpenToRead(file, &error)) return false;
            row << file.readAll();
            // Only the pictures that were actually read are counted.
            ++m_result.pictures;
        }
        return true;
    }

    DataModule& m_data;
    QChar m_delimiter;
    bool m_header, m_inches;
    CabinetListsResult& m_result;
    std::optional<FolderEntries> m_small, m_large;
};

bool insertRows(const QSqlDatabase& db, const char* table, const ParsedList& list, QString& error) {
    // An empty list prepares no statement and succeeds.
    if (list.rows.isEmpty()) return true;
    QStringList columns, marks;
    for (const QString& c : list.columns) {
        // Each column name is wrapped in square brackets.
        columns << QLatin1Char('[') + c + QLatin1Char(']');
        marks << QStringLiteral("?");
    }
    QSqlQuery query(db);
    // A single prepared statement is reused for every row.
    if (!query.prepare(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                           .arg(QLatin1String(table), columns.join(u','), marks.join(u',')))) {
        error = query.lastError().text();
        return false;
    }
    for (const QVariantList& row : list.rows) {
        // Values are bound by position, which matches the order of list.columns.
        for (int i = 0; i < row.size(); ++i)
            query.bindValue(i, row[i]);
        // The first failing row stops the insert, and the rows before it were already executed
        // inside the caller's savepoint.
        if (!query.exec()) {
            error = query.lastError().text();
            return false;
        }
    }
    return true;
}

// The warnings collected so far are kept, while every count is reset to zero.
CabinetListsResult failed(CabinetListsResult result, const QString& error) {
    result.status = CabinetListsResult::Failed;
    result.error = error;
    result.cabinets = result.doors = result.drawerBoxes = result.hardware = result.pictures = 0;
    return result;
}

} // namespace

std::optional<CabinetListNames> CabinetListNamesFor(const QString& partsFile) {
    const QFileInfo info(partsFile);
    // For Kitchen_Part_List_2.csv the lowered base is kitchen_part_list_2, giving the prefix
    // kitchen and the cabinet list kitchen_cab_list_2.csv.
    const QString base = info.completeBaseName().toLower();
    // The first occurrence is used, and the names built from it are lower case, which
    // FolderEntries then matches without regard to letter case.
    const qsizetype at = base.indexOf(QLatin1String("_part_list_2"));
    if (at < 0) return std::nullopt;
    CabinetListNames names;
    names.folder = info.absolutePath();
    names.prefix = base.left(at);
    names.cabinets = names.prefix + QLatin1String("_cab_list_2.csv");
    names.doors = names.prefix + QLatin1String("_door_list_2.csv");
    names.drawerBoxes = names.prefix + QLatin1String("_drawer_box_list_2.csv");
    names.hardware = names.prefix + QLatin1String("_hardware_list_2.csv");
    names.smallPictures = names.prefix + QLatin1String("_small");
    // The large pictures sit in a folder named by the prefix alone.
    names.largePictures = names.prefix;
    return names;
}

CabinetListsResult ImportCabinetLists(DataModule& data, const QString& partsFile, const QString& delimiter,
                                      bool header, bool inches) {
    CabinetListsResult result;
    const std::optional<CabinetListNames> names = CabinetListNamesFor(partsFile);
    // A parts file whose name lacks the marker returns the result unchanged, with no warnings.
    if (!names) return result;
    result.status = CabinetListsResult::Imported;

    FolderEntries folder(names->folder);
    const QString cabinets = folder.find(names->cabinets);
    // Each other list carries a pointer to its count member, so the counting loop at the end needs
    // no per-list code.
    const struct {
        QString path;
        const ListLayout* layout;
        int CabinetListsResult::*count;
    } others[] = {
        {folder.find(names->doors), &kDoors, &CabinetListsResult::doors},
        {folder.find(names->drawerBoxes), &kDrawerBoxes, &CabinetListsResult::drawerBoxes},
        {folder.find(names->hardware), &kHardware, &CabinetListsResult::hardware},
    };
    // Without a cabinet list nothing is imported, and each other list that is present gets a
    // warning.
    if (cabinets.isEmpty()) {
        for (const auto& list : others)
            if (!list.path.isEmpty())
                result.warnings << QStringLiteral("%1 was not imported: there is no %2")
                                       .arg(QFileInfo(list.path).fileName(), names->cabinets);
        return result;
    }
    if (delimiter.isEmpty())
        return failed(result, QStringLiteral("The import configuration has no field delimiter"));
    if (data.currentJobId() == 0)
        return failed(result, QStringLiteral("There is no current job to import into"));

    // Only the first character of the configured delimiter is used.
    ListReader reader(data, delimiter[0], header, inches, result);
    const auto pictureFolder = [&](const QString& name) {
        const QString path = folder.find(name);
        // A name that matches a file instead of a folder gives no picture folder.
        return QFileInfo(path).isDir() ? path : QString();
    };
    reader.setPictureFolders(pictureFolder(names->smallPictures), pictureFolder(names->largePictures));

    // Every file is parsed before anything is written, so a read error leaves the database
    // untouched.
    QString error;
    ParsedList cabinetRows;
    if (!reader.read(cabinets, kCabinets, cabinetRows, error)) return failed(result, error);
    ParsedList otherRows[std::size(others)];
    for (std::size_t i = 0; i < std::size(others); ++i)
        if (!others[i].path.isEmpty() && !reader.read(others[i].path, *others[i].layout, otherRows[i], error))
            return failed(result, error);

    // All inserts run under one savepoint, and the savepoint is committed only after the last
    // insert succeeds.
    SqlSavepoint savepoint(data.db());
    if (!savepoint.isActive()) return failed(result, savepoint.errorString());
    if (!insertRows(data.db(), kCabinets.table, cabinetRows, error))
        return failed(result, QStringLiteral("Cannot store the cabinets: ") + error);
    for (std::size_t i = 0; i < std::size(others); ++i)
        if (!insertRows(data.db(), others[i].layout->table, otherRows[i], error))
            return failed(result, QStringLiteral("Cannot store the %1 rows: %2")
                                      .arg(QLatin1String(others[i].layout->table), error));
    if (!savepoint.commit()) return failed(result, savepoint.errorString());

    // The counts are set only after the commit succeeds.
    result.cabinets = int(cabinetRows.rows.size());
    for (std::size_t i = 0; i < std::size(others); ++i)
        result.*(others[i].count) = int(otherRows[i].rows.size());
    return result;
}
