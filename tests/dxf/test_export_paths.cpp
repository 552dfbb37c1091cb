// Where a DXF export writes: its folder inside the jobs folder whatever the names, the sheet and one-part
// file names of both layouts with batch folders, one file per part row, and clearing only what an export
// makes.
#include "dxf/export_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Fixture for path tests: every test gets its own temporary directory with an empty Jobs folder in
// it, and helper paths are taken relative to that directory rather than to Jobs.
class ExportPaths : public ::testing::Test {
protected:
    // The asserts here stop the test before it runs if the temporary directory or its Jobs folder
    // could not be made.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        jobs = dir.filePath(QStringLiteral("Jobs"));
        ASSERT_TRUE(QDir().mkpath(jobs));
    }
    // Makes any missing parent folders first, so nested paths such as Jobs/Kitchen/18 -
    // MDF/001.dxf can be created in one call; one byte is written so the file exists with content.
    void touch(const QString& relative) {
        const QString path = dir.filePath(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // Relative to the temporary directory, not to Jobs, and true for folders as well as files.
    bool exists(const QString& relative) const { return QFileInfo::exists(dir.filePath(relative)); }

    QTemporaryDir dir;
    // Absolute path of the Jobs folder, set in SetUp.
    QString jobs;
};

// A default layout writes straight into jobs/<job>; with batches on, batch 3 adds a Batch_3 level,
// while batch 0 gets no batch folder at all.
TEST_F(ExportPaths, TheRootIsTheJobFolderOrItsBatchFolder) {
    const DxfExportLayout flat;
    DxfExportLayout batches;
    batches.batchEnabled = true;
    EXPECT_EQ(ExportRoot(jobs, QStringLiteral("Kitchen"), 3, flat), jobs + QStringLiteral("/Kitchen"));
    EXPECT_EQ(ExportRoot(jobs, QStringLiteral("Kitchen"), 3, batches),
              jobs + QStringLiteral("/Kitchen/Batch_3"));
    EXPECT_EQ(ExportRoot(jobs, QStringLiteral("Kitchen"), 0, batches), jobs + QStringLiteral("/Kitchen"));
}

// Each hostile job name, including empty, "." and "..", must still give a root; the error text is
// printed only to explain a refusal.
TEST_F(ExportPaths, NamesFromUserTextStayInsideTheJobsFolder) {
    const DxfExportLayout layout;
    for (const QString& job : {QStringLiteral(".."), QStringLiteral("."), QString(),
                               QStringLiteral("../../etc"), QStringLiteral("a/b"), QStringLiteral("/abs")}) {
        QString error;
        const std::optional<QString> root = ExportRoot(jobs, job, 0, layout, &error);
        ASSERT_TRUE(root.has_value()) << job.toStdString() << ": " << error.toStdString();
        EXPECT_TRUE(IsStrictlyInside(*root, jobs)) << root->toStdString();
        // The root's parent is exactly the Jobs folder, so "a/b" and "/abs" are flattened into one
        // folder name.
        EXPECT_EQ(QFileInfo(*root).path(), jobs) << root->toStdString(); // one level: the job's folder
    }
    // A material named "../x" and a cabinet "a/b" make names, not folders.
    const QString root = *ExportRoot(jobs, QStringLiteral(".."), 0, layout);
    // In the material name "../x" each of the two dots and the slash becomes an underscore
    // ("___x"), and sheet 7 is padded to three digits.
    const QString sheet = SheetFilePath(root, MaterialFileName(18, QStringLiteral("../x")), 7, layout);
    EXPECT_EQ(QFileInfo(sheet).path(), root);
    EXPECT_EQ(QFileInfo(sheet).fileName(), QStringLiteral("18 - ___x_007.dxf"));
    DxfExportLayout folders;
    folders.cabinetFolders = true;
    const QString inFolder = SheetFilePath(root, MaterialFileName(18, QStringLiteral("../x")), 7, folders);
    // With cabinet folders the material name becomes a folder and the padded sheet number is the
    // file name.
    EXPECT_EQ(inFolder, root + QStringLiteral("/18 - ___x/007.dxf"));
    folders.onePartPerFile = true;
    PartFileFields part;
    part.cabinet = QStringLiteral("a/b");
    part.partId = QStringLiteral("../7");
    part.quantity = 1;
    // With cabinet folders the cabinet is the folder; "a/b" becomes "a_b" and the part ID "../7"
    // becomes ".._7", so only the slash is replaced there; the stem is quantity then part ID
    // because the description is empty.
    EXPECT_EQ(PartFileStem(part, folders), QStringLiteral("a_b/1_.._7"));
    part.cabinet = QStringLiteral("..");
    part.partId = QStringLiteral("7");
    // A cabinet named ".." alone turns into "__", so it cannot name the parent folder.
    EXPECT_EQ(PartFileStem(part, folders), QStringLiteral("__/1_7"));

    // The guard itself: at or above the jobs folder is refused.
    EXPECT_FALSE(IsStrictlyInside(jobs, jobs));
    // A trailing slash on the jobs folder is still the jobs folder itself.
    EXPECT_FALSE(IsStrictlyInside(jobs + QStringLiteral("/"), jobs));
    // The ".." parts are resolved before comparing, so this path lands back on the jobs folder.
    EXPECT_FALSE(IsStrictlyInside(jobs + QStringLiteral("/x/../.."), jobs));
    // A sibling whose name merely starts with the jobs folder's text does not count as inside it.
    EXPECT_FALSE(IsStrictlyInside(jobs + QStringLiteral("Other"), jobs));
    // A trailing slash on the base still lets a real child through.
    EXPECT_TRUE(IsStrictlyInside(jobs + QStringLiteral("/x"), jobs + QStringLiteral("/")));
}

// The thickness is written without trailing zeros and with its decimal point as an underscore
// (18.5 gives "18_5"); in the name, slash, dot and backslash become underscores and double quotes
// are dropped, so Ply "A"\B gives "Ply A_B". No unit is passed in.
TEST_F(ExportPaths, MaterialNamesDoNotDependOnTheDisplayUnit) {
    EXPECT_EQ(MaterialFileName(18, QStringLiteral("MDF/White")), QStringLiteral("18 - MDF_White"));
    EXPECT_EQ(MaterialFileName(18.5, QStringLiteral("Oak.Veneer")), QStringLiteral("18_5 - Oak_Veneer"));
    EXPECT_EQ(MaterialFileName(19.05, QStringLiteral("Ply \"A\"\\B")), QStringLiteral("19_05 - Ply A_B"));
}

// Sheet numbers are padded to at least three digits but never cut: 1234 stays 1234.
TEST_F(ExportPaths, SheetFilesOfBothLayouts) {
    const QString root = jobs + QStringLiteral("/Kitchen");
    const QString material = MaterialFileName(18, QStringLiteral("MDF/White"));
    DxfExportLayout layout;
    EXPECT_EQ(SheetFilePath(root, material, 7, layout), root + QStringLiteral("/18 - MDF_White_007.dxf"));
    EXPECT_EQ(SheetFilePath(root, material, 1234, layout), root + QStringLiteral("/18 - MDF_White_1234.dxf"));
    // A flat layout has no material folder, so an empty string comes back.
    EXPECT_TRUE(MaterialFolder(root, material, layout).isEmpty());
    layout.cabinetFolders = true;
    EXPECT_EQ(SheetFilePath(root, material, 7, layout), root + QStringLiteral("/18 - MDF_White/007.dxf"));
    EXPECT_EQ(MaterialFolder(root, material, layout), root + QStringLiteral("/18 - MDF_White"));
    layout.onePartPerFile = true;
    // In one-part-per-file layouts no sheet files are written, so both the sheet path and the
    // material folder are empty.
    EXPECT_TRUE(SheetFilePath(root, material, 7, layout).isEmpty());
    EXPECT_TRUE(MaterialFolder(root, material, layout).isEmpty());
}

// A flat one-part stem joins job, note, cabinet, model, part ID, description and quantity with
// underscores, skipping empty fields. With cabinet folders the job is dropped, the cabinet becomes
// a folder and the order is description, quantity, part ID.
TEST_F(ExportPaths, PartFilesLeaveOutEmptyFields) {
    PartFileFields part;
    part.job = QStringLiteral("Kitchen");
    part.note = QStringLiteral("N");
    part.cabinet = QStringLiteral("12");
    part.model = QStringLiteral("B600");
    part.partId = QStringLiteral("0007");
    part.description = QStringLiteral("Left Side");
    part.quantity = 2;
    DxfExportLayout layout;
    layout.onePartPerFile = true;
    EXPECT_EQ(PartFileStem(part, layout), QStringLiteral("Kitchen_N_12_B600_0007_Left Side_2"));
    part.note.clear();
    part.model.clear();
    EXPECT_EQ(PartFileStem(part, layout), QStringLiteral("Kitchen_12_0007_Left Side_2"));
    layout.cabinetFolders = true;
    EXPECT_EQ(PartFileStem(part, layout), QStringLiteral("12/Left Side_2_0007"));
    part.cabinet.clear();
    // With no cabinet there is no folder level, but a back-face part still goes into a BackFace
    // folder.
    EXPECT_EQ(PartFileStem(part, layout), QStringLiteral("Left Side_2_0007"));
    part.backFace = true;
    EXPECT_EQ(PartFileStem(part, layout), QStringLiteral("BackFace/Left Side_2_0007"));
}

// Names are looked up by row ID, not by position in the list; rows whose stems clash are told
// apart by appending the row ID.
TEST_F(ExportPaths, EveryRowGetsAFileOfItsOwn) {
    DxfExportLayout layout;
    layout.onePartPerFile = true;
    PartFileFields a;
    a.job = QStringLiteral("J");
    a.partId = QStringLiteral("7");
    a.quantity = 1;
    // The copy keeps every field of a but gets its own row ID, so its stem is the same as a's.
    PartFileFields copy = a; // the same PartID after a merge, another row
    a.rowId = 12;
    copy.rowId = 4;
    PartFileFields other = a;
    other.rowId = 20;
    other.partId = QStringLiteral("8");
    PartFileFields shouting = a; // differs only in letter case
    shouting.rowId = 30;
    shouting.job = QStringLiteral("j");
    // A row's further instances come with the same row: one file.
    const PartFileNames names({a, copy, other, a, shouting}, layout);
    // Row 4 keeps the bare stem even though row 12 comes first in the list; the reordered check
    // below shows this does not depend on input order.
    EXPECT_EQ(names.relativePath(4), QStringLiteral("J_7_1.dxf"));
    EXPECT_EQ(names.relativePath(12), QStringLiteral("J_7_1_12.dxf"));
    EXPECT_EQ(names.relativePath(20), QStringLiteral("J_8_1.dxf"));
    // "j_7_1" differs from "J_7_1" only in letter case, and this still counts as a clash, so row
    // 30 gets its row ID appended.
    EXPECT_EQ(names.relativePath(30), QStringLiteral("j_7_1_30.dxf"));
    // A row ID that was never given yields an empty name.
    EXPECT_TRUE(names.relativePath(99).isEmpty());
    // path() joins the root and the relative name with a slash.
    EXPECT_EQ(names.path(QStringLiteral("/r"), 4), QStringLiteral("/r/J_7_1.dxf"));

    // Whatever order the rows come in, a row keeps its name.
    const PartFileNames reordered({shouting, other, a, copy}, layout);
    // The reordered list leaves out the repeated row a and still gives every row the same name.
    for (const qint64 row : {4, 12, 20, 30})
        EXPECT_EQ(reordered.relativePath(row), names.relativePath(row)) << row;
}

// Builds a job folder that mixes export output with other files, plus symbolic links that lead out
// of the jobs tree, then clears it recursively.
TEST_F(ExportPaths, ClearingLeavesEverythingAnExportDoesNotMake) {
    touch(QStringLiteral("Jobs/Kitchen/Cutting list.pdf")); // a report: the canary
    touch(QStringLiteral("Jobs/Kitchen/parts.csv"));
    touch(QStringLiteral("Jobs/Kitchen/18 - MDF_001.dxf"));
    touch(QStringLiteral("Jobs/Kitchen/18 - MDF/001.dxf"));
    touch(QStringLiteral("Jobs/Kitchen/18 - MDF/notes.txt"));
    touch(QStringLiteral("Jobs/Kitchen/12/Side.DXF"));
    touch(QStringLiteral("Jobs/Kitchen/BackFace/Back.dxf"));
    touch(QStringLiteral("Jobs/Kitchen/Batch_3/18 - MDF_001.dxf"));
    touch(QStringLiteral("Jobs/Kitchen/Reports/old/parts.csv"));
    touch(QStringLiteral("outside/keep.dxf"));
    const QString job = jobs + QStringLiteral("/Kitchen");
    // The first link is a folder link and the second a file link, both pointing outside Jobs.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("outside")), job + QStringLiteral("/linked")));
    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("outside/keep.dxf")), job + QStringLiteral("/link.dxf")));

    // The second argument chooses whether to descend into subfolders.
    const CleanResult result = ClearEarlierExport(job, true);
    EXPECT_EQ(result.filesRemoved, 6); // parts.csv, four files, the link
    // No file that was picked for removal was left behind.
    EXPECT_EQ(result.filesLeft, 0);
    EXPECT_TRUE(exists(QStringLiteral("Jobs/Kitchen/Cutting list.pdf")));
    EXPECT_FALSE(exists(QStringLiteral("Jobs/Kitchen/parts.csv")));
    EXPECT_FALSE(exists(QStringLiteral("Jobs/Kitchen/18 - MDF_001.dxf")));
    EXPECT_FALSE(exists(QStringLiteral("Jobs/Kitchen/18 - MDF/001.dxf")));
    EXPECT_TRUE(exists(QStringLiteral("Jobs/Kitchen/18 - MDF/notes.txt")));
    // The cabinet folder goes entirely: its .DXF file matches despite the upper-case extension,
    // and the emptied folder is then removed.
    EXPECT_FALSE(exists(QStringLiteral("Jobs/Kitchen/12")));
    EXPECT_FALSE(exists(QStringLiteral("Jobs/Kitchen/BackFace")));
    // Batch folders are not entered when the job root is cleared.
    EXPECT_TRUE(exists(QStringLiteral("Jobs/Kitchen/Batch_3/18 - MDF_001.dxf")));
    EXPECT_TRUE(exists(QStringLiteral("Jobs/Kitchen/Reports/old/parts.csv")));
    // Removing link.dxf removes only the link; its target outside Jobs stays.
    EXPECT_TRUE(exists(QStringLiteral("outside/keep.dxf")));
    // The folder link itself is kept, and nothing under it is touched.
    EXPECT_TRUE(exists(QStringLiteral("Jobs/Kitchen/linked")));
    // The two removed folders are 12 and BackFace; "18 - MDF" stays because notes.txt is still in
    // it.
    EXPECT_EQ(result.foldersRemoved, 2);

    // A batch export clears its own folder only.
    touch(QStringLiteral("Jobs/Kitchen/18 - MDF_002.dxf"));
    // Clearing a batch folder empties it but keeps the folder, and leaves the job root's sheet
    // untouched.
    ClearEarlierExport(job + QStringLiteral("/Batch_3"), true);
    EXPECT_FALSE(exists(QStringLiteral("Jobs/Kitchen/Batch_3/18 - MDF_001.dxf")));
    EXPECT_TRUE(exists(QStringLiteral("Jobs/Kitchen/Batch_3")));
    EXPECT_TRUE(exists(QStringLiteral("Jobs/Kitchen/18 - MDF_002.dxf")));

    // Without descending only the root's own files go.
    touch(QStringLiteral("Jobs/Kitchen/12/Side.dxf"));
    // Non-recursive: the root's sheet goes, while the cabinet folder's file stays.
    ClearEarlierExport(job, false);
    EXPECT_FALSE(exists(QStringLiteral("Jobs/Kitchen/18 - MDF_002.dxf")));
    EXPECT_TRUE(exists(QStringLiteral("Jobs/Kitchen/12/Side.dxf")));

    // A folder that is not there is nothing to clear.
    const CleanResult none = ClearEarlierExport(jobs + QStringLiteral("/Missing"), true);
    // A missing folder gives zero counts instead of an error.
    EXPECT_EQ(none.filesRemoved + none.foldersRemoved + none.filesLeft, 0);
}

} // namespace
