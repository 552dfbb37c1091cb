#pragma once
// The cabinet lists that the cabinet design program writes beside a parts file: cabinets, doors and drawer
// fronts, drawer boxes, hardware and the cabinet pictures, stored with the current job.

#include <QString>
#include <QStringList>

#include <optional>

class DataModule;

// The companion files of a parts file named "<prefix>_part_list_2...". Names only; they may not exist.
struct CabinetListNames {
    QString folder;   // the parts file's folder
    QString prefix;   // the lower-cased file name up to "_part_list_2"
    QString cabinets; // prefix + "_cab_list_2.csv"
    QString doors;
    QString drawerBoxes;
    QString hardware;
    QString smallPictures; // folder prefix + "_small": the label pictures
    QString largePictures; // folder prefix
};

// None when the parts file's name (without its extension, in lower case) does not contain "_part_list_2".
std::optional<CabinetListNames> CabinetListNamesFor(const QString& partsFile);

struct CabinetListsResult {
    enum Status {
        NotCabinetLists, // the parts file is not one of the design program's; nothing was looked for
        Imported,        // rows were added (none when there is no cabinet list)
        Failed,          // nothing was added; error says why
    };
    Status status = NotCabinetLists;
    int cabinets = 0, doors = 0, drawerBoxes = 0, hardware = 0;
    int pictures = 0;
    // What was stored other than as written: values that are not numbers (stored as 0, or 1 for columns
    // and rows) and lists left out because the cabinet list is missing. One line each, naming file and line.
    QStringList warnings;
    QString error;

    // 0, or -1 for a file that is not a design program's parts file.
    int code() const { return status == NotCabinetLists ? -1 : 0; }
};

// Appends the lines of the companion lists to the current job. The lists are found by name without regard
// to letter case (an exact match first). Without a cabinet list nothing is read. With header set, the first
// line of every list is skipped; blank lines are skipped; fields missing from a short line take their
// defaults. Only the first character of delimiter is used; inches reads sizes as fractional inches.
// Every file is read before anything is written and the rows are written in one transaction, so a file or
// picture that exists but cannot be read, or a database error, adds nothing.
CabinetListsResult ImportCabinetLists(DataModule& data, const QString& partsFile, const QString& delimiter,
                                      bool header, bool inches);
