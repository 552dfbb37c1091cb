#pragma once
// The comma-separated table files that carry rule sets and drawer systems between installations: one table
// per file, its column names on the first line, one row per further line, commas inside values written as
// "`".

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class RuleSet;
class tDrawers;
struct SlideDetail;

// Rows of one table as text; a null QString is a null column.
struct TableRows {
    QStringList columns;
    QList<QStringList> rows;
    friend bool operator==(const TableRows&, const TableRows&) = default;
};

// Drawer-system files write the stored word "(null)" as an empty value; the rule-set file keeps it.
enum class NullWord { Kept, Emptied };

// The file text: every line, the last included, ends with CR LF.
QString tableFileText(const TableRows& rows, NullWord nullWord);
// Lines of a file: CR LF, LF or CR end a line; a break after the last line makes no empty line.
QStringList tableFileLines(const QString& text);
// The values of a line: split at every comma, blanks kept, each "`" back to a comma. Quotes are plain
// characters.
QStringList tableFileValues(const QString& line);

inline constexpr char RuleSetFileName[] = "DxfGroup.csv";
inline constexpr char DrawersFileName[] = "Drawers.csv";
inline constexpr char DrawerRulesFileName[] = "DrawerRules.csv";
inline constexpr char DrawerLayerNamesFileName[] = "DrawerLayerNames.csv";
inline constexpr char SlidesDetailFileName[] = "SlidesDetail.csv";

// Neither the rule set nor the drawer system named exactly "default" leaves the database.
bool mayExportSet(const QString& name);
QString cannotExportRuleSetMessage();
QString cannotExportDrawerSystemMessage();
QString drawerFolderMismatchMessage();

// The DxfGroup row of a rule set, in table order.
TableRows ruleSetTableRows(const RuleSet& ruleSet, int id);

// A drawer system as its four files hold it.
struct DrawerSystemTables {
    TableRows drawers;
    TableRows drawerRules;
    TableRows layerNames;
    TableRows slides;
};
DrawerSystemTables drawerSystemTableRows(const tDrawers& drawers, int id, const QString& name,
                                         const QList<SlideDetail>& slides);
// The files of a drawer system by file name, in the order they are written.
QList<std::pair<QString, QString>> drawerSystemFileTexts(const DrawerSystemTables& tables);

// A row to append or edit: column and value, in the file's column order.
using ImportedRow = QList<std::pair<QString, QString>>;

struct RuleSetImport {
    enum Status {
        Imported,
        Ignored, // not exactly two lines, or lines of different lengths: nothing changes, nothing is said
        Failed,  // a column DxfGroup does not have
    };
    Status status = Ignored;
    QString message;
    ImportedRow row; // "ID" carries the identifier given
};
RuleSetImport readRuleSetFile(const QString& text, int id);

struct TableImport {
    QString table;
    QList<ImportedRow> rows; // the key column carries the identifier given
};
struct DrawerSystemImport {
    bool ok = false;
    QString message;
    QList<TableImport> tables; // Drawers, DrawerRules, DrawerLayerNames, SlidesDetail
};
// Reads the four files (text by file name; a file that is missing is absent). The folder name must be the
// system's name, whatever the letter case. Nothing is imported unless every file reads.
DrawerSystemImport readDrawerSystemFiles(const QHash<QString, QString>& files, const QString& folderName,
                                         int id);

// An imported row as a column-to-value map, for reading into a record.
QHash<QString, QString> importedRowMap(const ImportedRow& row);
// Slide rows from the imported SlidesDetail rows (numbers that are no numbers read as 0).
QList<SlideDetail> importedSlides(const TableImport& slides);
