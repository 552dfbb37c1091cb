#pragma once
// Exporting rule sets and drawer systems to their folders below the data folder and importing them back,
// with the questions and messages of the options editor's buttons.

#include "core/units.h"
#include "rules/dxf_data.h"

#include <QString>
#include <QStringList>

class Prompter;

struct ExportResult {
    enum Outcome {
        Written,
        Refused, // the set named "default"
        NoRow,   // the rule set has no stored values: nothing written, nothing said
        Failed,  // a database or file error, already shown
    };
    Outcome outcome = Failed;
    QString folder; // the set's folder
    QString error;
};

// "DxfGroup.csv" of the set into its folder of "Export_Rules". In export-all mode a refusal is silent.
// Every message and question goes through translate when one is given.
ExportResult exportRuleSet(TDxfData& data, const QString& dataFolder, const NamedSet& set, Prompter& prompter,
                           bool exportAll = false, const Translator& translate = {});
// The four files of the system into its folder of "Export"; outside export-all mode the folder is shown.
ExportResult exportDrawerSystem(TDxfData& data, const QString& dataFolder, const NamedSet& set,
                                Prompter& prompter, bool exportAll = false, const Translator& translate = {});

struct ExportAllResult {
    int written = 0;
    QStringList errors;
};
// Every set of the list, then "Exported %d Rules Sets" / "Exported %d Drawer Systems" with the number of
// sets written. The current set and its values in memory stay as they are.
ExportAllResult exportAllRuleSets(TDxfData& data, const QString& dataFolder, Prompter& prompter,
                                  const Translator& translate = {});
ExportAllResult exportAllDrawerSystems(TDxfData& data, const QString& dataFolder, Prompter& prompter,
                                       const Translator& translate = {});

// The folders the import pickers offer ("Import_Rules", "Import"), created when missing.
QStringList ruleSetImportFolders(const QString& dataFolder);
QStringList drawerSystemImportFolders(const QString& dataFolder);

struct ImportResult {
    enum Outcome {
        Imported,
        Ignored,  // the rules file is not one row under its header: nothing changes, nothing is said
        Declined, // the overwrite question was answered no
        Refused,  // the drawer system's name is not the folder's
        Failed,   // a file or database error, already shown; the database is as it was
    };
    Outcome outcome = Failed;
    int id = -1;           // the imported set's identifier
    bool replaced = false; // an existing set was overwritten
    QString error;
};

// Creates or overwrites the rule set named like the folder of "Import_Rules", in one transaction, and makes
// it current.
ImportResult importRuleSet(TDxfData& data, const QString& dataFolder, const QString& folderName,
                           Prompter& prompter, const Translator& translate = {});
// Creates or replaces the drawer system named like the folder of "Import". Every file is read before
// anything is written, and the replacement runs in one transaction, so a failure leaves the database as it
// was.
ImportResult importDrawerSystem(TDxfData& data, const QString& dataFolder, const QString& folderName,
                                Prompter& prompter, const Translator& translate = {});
