/*
 * Works out the paths a cut-plan DXF export writes and removes what an earlier export left there.
 * ExportRoot is the base that SheetFilePath, MaterialFolder and PartFileNames::path build on. Each
 * piece made from user text passes through component, so it stays a single path component. The two
 * clearing functions first gather their targets, then remove files, then try to remove folders
 * deepest first. A folder that still holds anything survives because rmdir refuses it.
 */
#include "dxf/export_paths.h"

#include "core/safe_name.h"
#include "core/units.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

// One path component of user text; double quotes go as the file's own name loses them.
QString component(const QString& text) {
    QString name = text;
    name.remove(u'"');
    return safeFileName(name);
}

// Empty fields are dropped along with their separator: ("A", "", "B") gives "A_B", and all-empty
// fields give an empty string.
QString joinFields(std::initializer_list<QString> fields) {
    QStringList kept;
    for (const QString& f : fields)
        if (!f.isEmpty()) kept.append(f);
    return kept.join(u'_');
}

// A relative path is resolved against the current directory, then "." and ".." are collapsed, so
// paths compare as plain strings.
QString absoluteClean(const QString& path) {
    return QDir::cleanPath(QDir(path).absolutePath());
}

bool isBatchFolder(const QString& name) {
    static const QRegularExpression batch(QStringLiteral("^Batch_[0-9]+$"));
    return batch.match(name).hasMatch();
}

} // namespace

bool IsStrictlyInside(const QString& path, const QString& folder) {
    const QString inner = absoluteClean(path);
    QString outer = absoluteClean(folder);
    // The trailing slash keeps a sibling such as "/jobs2/x" from passing as inside "/jobs". The
    // size test rejects the folder itself.
    if (!outer.endsWith(u'/')) outer += u'/';
    return inner.size() > outer.size() && inner.startsWith(outer);
}

std::optional<QString> ExportRoot(const QString& jobsFolder, const QString& jobName, int batch,
                                  const DxfExportLayout& layout, QString* error) {
    QString root = QDir(jobsFolder).filePath(component(jobName));
    // Batch 0 or below adds no folder; batch 3 adds "Batch_3".
    if (layout.batchEnabled && batch >= 1)
        root = QDir(root).filePath(QLatin1String(kBatchFolderPrefix) + QString::number(batch));
    root = QDir::cleanPath(root);
    // The check runs on the cleaned path, so a job name that cleans to ".." is caught here.
    if (!IsStrictlyInside(root, jobsFolder)) {
        if (error)
            *error = QString::fromUtf8(dxf_export_text::kRootOutsideJobs)
                         .arg(QDir::toNativeSeparators(root), QDir::toNativeSeparators(jobsFolder));
        return std::nullopt;
    }
    return root;
}

QString MaterialFileName(double thicknessMm, const QString& name) {
    QString text = FormatLength(Millimetres, thicknessMm) + QStringLiteral(" - ") + name;
    // These replacements happen before component, so "18.5 - MDF/White" becomes "18_5 -
    // MDF_White".
    text.replace(u'.', u'_');
    text.replace(u'/', u'_');
    return component(text);
}

QString MaterialFolder(const QString& root, const QString& materialFileName, const DxfExportLayout& layout) {
    if (!layout.materialFolders()) return {};
    return QDir(root).filePath(component(materialFileName));
}

QString SheetFilePath(const QString& root, const QString& materialFileName, int planNumber,
                      const DxfExportLayout& layout) {
    if (layout.onePartPerFile) return {};
    // The width is a minimum: 7 gives "007" and 1234 stays "1234". This matches the
    // three-or-more-digit pattern EarlierSheetFiles looks for.
    const QString number = QStringLiteral("%1").arg(planNumber, 3, 10, QLatin1Char('0'));
    if (layout.materialFolders())
        return QDir(MaterialFolder(root, materialFileName, layout)).filePath(number + QStringLiteral(".dxf"));
    // Material and number are joined before cleaning, so the whole file name is one component.
    return QDir(root).filePath(component(materialFileName + u'_' + number) + QStringLiteral(".dxf"));
}

QString PartFileStem(const PartFileFields& f, const DxfExportLayout& layout) {
    const QString quantity = QString::number(f.quantity);
    QString stem;
    if (layout.cabinetFolders) {
        const QString name = component(joinFields({f.note, f.model, f.description, quantity, f.partId}));
        // The '/' here is the only separator that is not cleaned away. An empty cabinet puts the
        // file directly in the root.
        stem = f.cabinet.isEmpty() ? name : component(f.cabinet) + u'/' + name;
    } else {
        stem = component(joinFields({f.job, f.note, f.cabinet, f.model, f.partId, f.description, quantity}));
    }
    if (f.backFace) stem = QLatin1String(kBackFaceFolder) + u'/' + stem;
    return stem;
}

PartFileNames::PartFileNames(const QList<PartFileFields>& rows, const DxfExportLayout& layout) {
    QList<const PartFileFields*> ordered;
    for (const PartFileFields& row : rows)
        ordered.append(&row);
    // Sorting by row makes the lowest row win the plain name whatever order rows arrive in. A
    // repeated rowId is skipped at the contains check below.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const PartFileFields* a, const PartFileFields* b) { return a->rowId < b->rowId; });
    // Names are compared without regard to letter case: two files differing only so are one file on the
    // systems the CAM program runs on.
    QHash<QString, qint64> taken;
    for (const PartFileFields* row : ordered) {
        if (m_paths.contains(row->rowId)) continue;
        QString stem = PartFileStem(*row, layout);
        // The suffix is appended until the case-folded name is free. For example, rows 5 and 9
        // both giving "A_2" end up as "A_2" and "A_2_9".
        while (taken.contains(stem.toCaseFolded()))
            stem += u'_' + QString::number(row->rowId);
        taken.insert(stem.toCaseFolded(), row->rowId);
        m_paths[row->rowId] = stem + QStringLiteral(".dxf");
    }
}

QString PartFileNames::relativePath(qint64 rowId) const {
    const auto it = m_paths.find(rowId);
    return it == m_paths.end() ? QString() : it->second;
}

QString PartFileNames::path(const QString& root, qint64 rowId) const {
    const QString relative = relativePath(rowId);
    return relative.isEmpty() ? QString() : QDir(root).filePath(relative);
}

// Everything is collected before anything is removed, so the directory listing is never changed
// while it is read.
CleanResult ClearEarlierExport(const QString& root, bool descend, const QSet<QString>& keep) {
    CleanResult result;
    const QDir rootDir(root);
    if (!rootDir.exists()) return result;
    QStringList files;
    QStringList folders;
    // Folders first, deepest last, so that emptied ones can go from the bottom up.
    QStringList pending{rootDir.absolutePath()};
    while (!pending.isEmpty()) {
        const QDir dir(pending.takeFirst());
        for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot |
                                                        QDir::Hidden | QDir::System)) {
            // Links are tested before isDir, so a link to a folder is never entered. Only links
            // named "*.dxf" are removed, and the link itself goes.
            if (entry.isSymLink()) {
                if (entry.fileName().endsWith(QLatin1String(".dxf"), Qt::CaseInsensitive))
                    files.append(entry.absoluteFilePath());
                continue;
            }
            if (entry.isDir()) {
                if (!descend) continue;
                // Batch_N folders are skipped only directly below the root; deeper folders with
                // that name are cleared.
                if (dir == rootDir && isBatchFolder(entry.fileName())) continue;
                folders.append(entry.absoluteFilePath());
                pending.append(entry.absoluteFilePath());
                continue;
            }
            const bool dxf = entry.fileName().endsWith(QLatin1String(".dxf"), Qt::CaseInsensitive);
            // The parts list is removed only from the root, not from sub-folders.
            const bool partsList = dir == rootDir && entry.fileName() == QLatin1String(kPartsListFile);
            if (dxf || partsList) files.append(entry.absoluteFilePath());
        }
    }
    for (const QString& file : files) {
        // The keep set is compared as exact absolute path strings.
        if (keep.contains(file)) continue;
        if (QFile::remove(file))
            ++result.filesRemoved;
        else
            ++result.filesLeft;
    }
    // Folders were found parents first, so reversing puts each child before its parent.
    std::reverse(folders.begin(), folders.end());
    for (const QString& folder : folders) {
        // rmdir refuses a folder that is not empty: what the export did not make stays with its folder.
        if (QDir().rmdir(folder)) ++result.foldersRemoved;
    }
    return result;
}

QStringList EarlierSheetFiles(const QString& root, const QString& materialFileName) {
    QStringList files;
    const QString name = component(materialFileName);
    static const QRegularExpression number(QStringLiteral("^[0-9]{3,}\\.dxf$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QDir rootDir(root);
    for (const QFileInfo& entry : rootDir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString file = entry.fileName();
        // The size test requires text after "material_"; "18 - MDF_007.dxf" matches. The prefix
        // test is case-sensitive, while ".dxf" is matched in any case.
        if (file.size() > name.size() + 1 && file.startsWith(name + u'_') &&
            number.match(file.mid(name.size() + 1)).hasMatch())
            files.append(entry.absoluteFilePath());
    }
    const QDir folder(rootDir.filePath(name));
    // An empty name would point at the root itself, and a linked material folder is never read.
    if (!name.isEmpty() && folder.exists() && !QFileInfo(folder.path()).isSymLink())
        for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            if (number.match(entry.fileName()).hasMatch()) files.append(entry.absoluteFilePath());
    return files;
}

CleanResult ClearFiles(const QString& root, const QStringList& files) {
    CleanResult result;
    const QString top = absoluteClean(root);
    QStringList folders;
    for (const QString& file : files) {
        const QFileInfo info(file);
        // exists() is false for a broken link, so the isSymLink test still lets the link be
        // removed.
        if (!info.exists() && !info.isSymLink()) continue;
        if (QFile::remove(file))
            ++result.filesRemoved;
        else
            ++result.filesLeft;
        // Every ancestor below the root is recorded, excluding the root itself: for /r/a/b/x.dxf
        // under /r, that is /r/a/b and /r/a.
        for (QString folder = absoluteClean(info.path()); IsStrictlyInside(folder, top);
             folder = absoluteClean(QFileInfo(folder).path()))
            if (!folders.contains(folder)) folders.append(folder);
    }
    // Deepest first, so a folder emptied by its sub-folder's removal goes too.
    std::sort(folders.begin(), folders.end(),
              [](const QString& a, const QString& b) { return a.count(u'/') > b.count(u'/'); });
    for (const QString& folder : folders)
        if (QDir().rmdir(folder)) ++result.foldersRemoved;
    return result;
}
