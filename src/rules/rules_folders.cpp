/*
 * Locates the four rules folders under the data folder and does the file-system work of export and
 * import. An export goes through prepareSetFolder, which creates the set's folder and refuses
 * symbolic links, and then writeFiles, which stages every file through QSaveFile and commits them
 * only after all were written. An import lists the plain subfolders with importFolderNames and
 * reads files by name, accepting only a folder name that safeFileName leaves unchanged. Text is
 * encoded and decoded with the ANSI helpers. Failures come back as a FolderWrite status and
 * message, or as an absent value.
 */
#include "rules/rules_folders.h"

#include "core/safe_name.h"
#include "rules/ansi_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>
#include <vector>

namespace {

QString folderName(RulesFolder folder) {
    switch (folder) {
    case RulesFolder::ExportRules:
        return QStringLiteral("Export_Rules");
    case RulesFolder::ImportRules:
        return QStringLiteral("Import_Rules");
    case RulesFolder::ExportDrawers:
        return QStringLiteral("Export");
    case RulesFolder::ImportDrawers:
        return QStringLiteral("Import");
    }
    return {};
}

QString shownPath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString linkRefusal(const QString& path) {
    return QStringLiteral("%1 is a symbolic link; an export never writes through one").arg(shownPath(path));
}

// Writes every file or none: all are written beside their names first, and only when each was written in
// full are they put in place, so a full disk leaves the files of an earlier export as they were.
bool writeFiles(const QList<std::pair<QString, QString>>& files, QString& error) {
    std::vector<std::unique_ptr<QSaveFile>> written;
    for (const auto& [path, text] : files) {
        // Each target is checked before QSaveFile opens it, because committing replaces whatever
        // sits at that path.
        if (QFileInfo(path).isSymLink()) {
            error = linkRefusal(path);
            return false;
        }
        auto file = std::make_unique<QSaveFile>(path);
        const QByteArray bytes = encodeAnsiText(text);
        // A short write counts as a failure. Flushing makes a write error show up here, before any
        // file is committed.
        if (!file->open(QIODevice::WriteOnly) || file->write(bytes) != bytes.size() || !file->flush()) {
            error = QStringLiteral("Cannot write %1: %2").arg(shownPath(path), file->errorString());
            // The QSaveFile objects in written are destroyed without a commit, so their staged
            // files are dropped and the targets keep their old contents.
            return false; // the files written so far are discarded with their objects
        }
        written.push_back(std::move(file));
    }
    // Each commit moves a staged file over its target, in the order the files were listed.
    for (const std::unique_ptr<QSaveFile>& file : written) {
        if (!file->commit()) {
            error =
                QStringLiteral("Cannot write %1: %2").arg(shownPath(file->fileName()), file->errorString());
            return false;
        }
    }
    return true;
}

std::optional<QString> readFile(const QString& path) {
    QFile file(path);
    // A file that is missing or cannot be opened gives no value, which callers treat as an absent
    // file.
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return decodeAnsiText(file.readAll());
}

// The set's folder inside the export folder, created with its parents. Neither the export folder nor the
// set's folder may be a symbolic link: a link planted there would send the files anywhere.
FolderWrite prepareSetFolder(const QString& dataFolder, RulesFolder folder, const QString& name) {
    FolderWrite result;
    const QString exportFolder = rulesFolderPath(dataFolder, folder);
    // The folder is named by safeFileName, so two different set names can lead to the same folder.
    result.folder = QDir(exportFolder).filePath(safeFileName(name));
    // The links are checked both before and after the folders are made; the second check covers a
    // path that became a link while the folders were being created.
    for (const QString& path : {exportFolder, result.folder}) {
        if (QFileInfo(path).isSymLink()) {
            result.message = linkRefusal(path);
            return result;
        }
    }
    // mkpath also succeeds when the folder already exists; isDir rejects a path that turns out to
    // be an ordinary file.
    if (!QDir().mkpath(result.folder) || !QFileInfo(result.folder).isDir()) {
        result.message = QStringLiteral("Cannot create %1").arg(shownPath(result.folder));
        return result;
    }
    for (const QString& path : {exportFolder, result.folder}) {
        if (QFileInfo(path).isSymLink()) {
            result.message = linkRefusal(path);
            return result;
        }
    }
    result.status = FolderWrite::Written;
    return result;
}

// A name picked from a listing is one plain component; anything else is not read.
std::optional<QString> importFolder(const QString& dataFolder, RulesFolder folder, const QString& name) {
    // An empty name, or any name that safeFileName would change, is refused before a path is
    // built.
    if (name.isEmpty() || safeFileName(name) != name) return std::nullopt;
    return QDir(rulesFolderPath(dataFolder, folder)).filePath(name);
}

} // namespace

QString rulesFolderPath(const QString& dataFolder, RulesFolder folder) {
    return QDir(dataFolder).filePath(folderName(folder));
}

FolderWrite writeRuleSetExport(const QString& dataFolder, const QString& setName, const TableRows& dxfGroup) {
    // A refused set gets no folder and an empty folder path.
    if (!mayExportSet(setName)) return {FolderWrite::Refused, cannotExportRuleSetMessage(), {}};
    FolderWrite result = prepareSetFolder(dataFolder, RulesFolder::ExportRules, setName);
    if (result.status != FolderWrite::Written) return result;
    // The rule-set file keeps the word "(null)" as stored.
    if (!writeFiles({{QDir(result.folder).filePath(QString::fromLatin1(RuleSetFileName)),
                      tableFileText(dxfGroup, NullWord::Kept)}},
                    result.message))
        result.status = FolderWrite::Failed;
    return result;
}

FolderWrite writeDrawerSystemExport(const QString& dataFolder, const QString& name,
                                    const DrawerSystemTables& tables) {
    if (!mayExportSet(name)) return {FolderWrite::Refused, cannotExportDrawerSystemMessage(), {}};
    FolderWrite result = prepareSetFolder(dataFolder, RulesFolder::ExportDrawers, name);
    if (result.status != FolderWrite::Written) return result;
    QList<std::pair<QString, QString>> files;
    for (const auto& [fileName, text] : drawerSystemFileTexts(tables))
        files.append({QDir(result.folder).filePath(fileName), text});
    if (!writeFiles(files, result.message)) result.status = FolderWrite::Failed;
    return result;
}

QStringList importFolderNames(const QString& dataFolder, RulesFolder importFolder) {
    const QString path = rulesFolderPath(dataFolder, importFolder);
    // The result of mkpath is not checked; if the folder still is missing, the listing below is
    // empty.
    QDir().mkpath(path);
    QStringList names;
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Unsorted);
    for (const QFileInfo& entry : entries)
        if (entry.isWritable()) names.append(entry.fileName());
    return names;
}

std::optional<QString> readRuleSetImportFile(const QString& dataFolder, const QString& folderName) {
    const std::optional<QString> folder = importFolder(dataFolder, RulesFolder::ImportRules, folderName);
    if (!folder) return std::nullopt;
    return readFile(QDir(*folder).filePath(QString::fromLatin1(RuleSetFileName)));
}

QHash<QString, QString> readDrawerSystemImportFiles(const QString& dataFolder, const QString& folderName) {
    QHash<QString, QString> files;
    const std::optional<QString> folder = importFolder(dataFolder, RulesFolder::ImportDrawers, folderName);
    if (!folder) return files;
    for (const char* name :
         {DrawersFileName, DrawerRulesFileName, DrawerLayerNamesFileName, SlidesDetailFileName}) {
        const QString fileName = QString::fromLatin1(name);
        // Unreadable files are left out of the map, so readDrawerSystemFiles reports them by name
        // as missing.
        if (const std::optional<QString> text = readFile(QDir(*folder).filePath(fileName)))
            files.insert(fileName, *text);
    }
    return files;
}
