#pragma once
// Which database file of the data folder to open at start-up.

#include <QString>
#include <QStringList>

class DataFolder;
class Prompter;
struct SetupConfig;

// The default database of a data folder.
inline constexpr char kDefaultDatabaseName[] = "voranta.db";

// The databases of a folder: files named "voranta*.db" (without regard to letter case), lower-cased,
// backups ("_bak") left out, without ".db", sorted.
QStringList ListDatabases(const QString& folder);

struct DatabaseChoice {
    QStringList candidates; // ListDatabases of the data folder
    int preselected = -1;   // the configured database among them, else 0; -1 when there is none
    QString path;           // the database file to open
    QString chosenName; // what the user picked in the chooser ("name.db"); empty when not asked or cancelled
};

// Chooses the database as start-up does: with ListDbNames on and several databases present, the user
// picks one through the prompter. A configured name that is not a plain file name counts as empty,
// and an empty name falls back to the default database. The caller stores chosenName when set.
DatabaseChoice ChooseDatabase(const DataFolder& folder, const SetupConfig& config, Prompter& prompter);
