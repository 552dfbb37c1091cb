#pragma once
// Reading a parts file into part rows: the whole file is converted first, so that a file that cannot be
// read stops the import before anything is written; then the rows go into the job in one transaction.

#include "data/material_lookup.h"
#include "import/import_config.h"
#include "import/import_line.h"
#include "import/imported_rows.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class ImportPartRules;
class TExprEval;

// The converted lines of a file.
struct ImportedFile {
    ImportedRows parts;
    int skippedLines = 0; // records with text but fewer than two fields
    int usableParts = 0;  // lines that give a part with a width, a length and a quantity above 0
    QStringList warnings; // one line each, naming file and line
};

// Converts the records of a parts file (fileName only names it in messages), holding only the converted
// rows. Records are split as DelimitedReader splits them, so a quoted field may hold line breaks. Sizes
// that do not evaluate are stored as 0 and listed in the warnings with file, line, field and text. False,
// with error naming the file and, where there is one, the line (counted from 1), for a configuration
// without a delimiter, a quantity or size beyond the limits of core/limits.h, a file without part lines
// and one whose lines all have fewer than two fields (wrong delimiter).
bool ConvertImportText(const QString& text, const QString& fileName, const ImportConfig& config,
                       TExprEval& eval, ImportPartRules& rules, ImportedFile& out, QString& error);
// Reads the file a piece at a time and converts it as ConvertImportText does. Also refuses a file that
// cannot be read and one in which no line gives a part that can be cut (no usable part).
bool ReadImportFile(const QString& path, const ImportConfig& config, TExprEval& eval, ImportPartRules& rules,
                    ImportedFile& out, QString& error);

// How a material name and thickness become a sheet: the job's materials list, the sheets, or a sheet added.
class ImportMaterialResolver {
public:
    virtual ~ImportMaterialResolver() = default;
    // The job's line of that name and thickness: Found or Missing.
    virtual MaterialResolution findInJob(const QString& name, double thickness) = 0;
    // The sheet of that name and thickness: Found or Missing.
    virtual MaterialResolution locateSheet(const QString& name, double thickness) = 0;
    // Adds the sheet when allowed: Found with the new sheet, Refused when it may not be added, Failed when
    // saving failed.
    virtual MaterialResolution addMissing(const QString& name, double thickness) = 0;
};

// A material the rows use that the job's materials list does not hold yet.
struct NewMaterialLine {
    int materialId = 0;
    QString name;
    double thickness = 0;
};

struct ImportWriteResult {
    enum Status {
        Done,
        MaterialStopped, // a material could not be added; the rows before its line were kept
        Failed,          // nothing was written; error says why
    };
    Status status = Done;
    int rows = 0;
    int stopLine = 0; // MaterialStopped: the line of the material
    QString error;
    // In the order first used; to be added to the materials list once the rows are kept.
    QList<NewMaterialLine> newMaterials;
};

// Appends the rows to the job as saved parts: the material resolved whenever name or thickness changes
// from the line before, the part's thickness and material name taken from its sheet. A line without a
// material name is stored without a material. One transaction: a database failure keeps nothing.
ImportWriteResult WriteImportedParts(const QSqlDatabase& db, int projectId, const ImportedRows& parts,
                                     ImportMaterialResolver& resolver, const QString& fileName);
