#pragma once
// The rules folders below the data folder: writing exported sets, listing and reading the import folders.

#include "rules/rules_files.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

enum class RulesFolder { ExportRules, ImportRules, ExportDrawers, ImportDrawers };

QString rulesFolderPath(const QString& dataFolder, RulesFolder folder);

struct FolderWrite {
    enum Status { Written, Refused, Failed };
    Status status = Failed;
    QString message; // why it was refused or failed
    QString folder;  // the set's folder
};

// Writes "DxfGroup.csv" into the set's folder of "Export_Rules", replacing an older file. The folder is named
// after the set, made safe as a file name.
FolderWrite writeRuleSetExport(const QString& dataFolder, const QString& setName, const TableRows& dxfGroup);
// Writes the four files of a drawer system into its folder of "Export".
FolderWrite writeDrawerSystemExport(const QString& dataFolder, const QString& name,
                                    const DrawerSystemTables& tables);

// The folders offered for import, in the order the file system lists them: plain, writable, not hidden
// subfolders. The import folder is created first when missing.
QStringList importFolderNames(const QString& dataFolder, RulesFolder importFolder);
// "DxfGroup.csv" of a folder of "Import_Rules"; nothing when it cannot be read or the name is no plain folder
// name.
std::optional<QString> readRuleSetImportFile(const QString& dataFolder, const QString& folderName);
// The four files of a folder of "Import" by file name; files that cannot be read are absent.
QHash<QString, QString> readDrawerSystemImportFiles(const QString& dataFolder, const QString& folderName);
