// The DXF button's command without the window: the two DXF groups' switch masks applied in turn and the
// first restored, the batch dialog and its Cancel, the batch stamp as one undo step, the CAM question only
// with DxfCount, a failed export that asks nothing; the nested preview laid out as the plan view; opening
// files; and the parts grid's DXF column naming the files the export wrote.
#include "data_test_support.h"
#include "dxf/dxf_test_support.h"

#include "core/prompter.h"
#include "data/data_folder.h"
#include "dxf/preview_geometry.h"
#include "optimizer/material.h"
#include "optimizer/packing_model.h"
#include "rules/dxf_data.h"
#include "session/app_startup.h"
#include "session/dxf_commands.h"
#include "session/main_commands.h"
#include "session/optimize_commands.h"
#include "session/session.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUndoStack>

#include <algorithm>
#include <set>

namespace {

using Kind = ScriptedPrompter::Kind;

// Each test starts from the kitchen example, imported into a fresh data folder and packed. A
// DxfCommands sits on top of it, and its CAM launcher only records the program it was asked to
// start, so no program ever runs.
class DxfCommandsTest : public DataFolderTest {
protected:
    // The order matters: AppStartup must be open before OptimizeCommands and MainCommands take its
    // session, and packing must finish before DxfCommands is built, so the export has results to
    // write.
    void SetUp() override {
        DataFolderTest::SetUp();
        startup = std::make_unique<AppStartup>(prompter);
        ASSERT_TRUE(startup->open({.machiningData = true})) << startup->errorString().toStdString();
        optimizer = std::make_unique<OptimizeCommands>(startup->session());
        commands = std::make_unique<MainCommands>(*startup, *optimizer);
        const QString file = QDir(tempPath()).filePath("kitchen.csv");
        // Start imports a copy in the temp folder rather than the example itself.
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORANTA_EXAMPLES "/kitchen_part_list_2.csv"), file));
        ASSERT_TRUE(commands->Start(file));
        ASSERT_TRUE(optimizer->Batch());
        // Batch packs in the background; waitForFinished blocks until the results exist.
        ASSERT_TRUE(optimizer->waitForFinished());
        dxf = std::make_unique<DxfCommands>(*startup);
        // Records the program path and reports success, as if the program had started; the error
        // out-parameter is never filled.
        dxf->setCamLauncher([this](const QString& program, QString*) {
            launched << program;
            return true;
        });
        // Set after startup, so they override the stored config: a CAM program to offer, DxfCount
        // on so the export asks the CAM question, and one group unless a test turns dxfTwice on.
        config().camProgram = QStringLiteral("/opt/cam/cam");
        config().dxfCount = true;
        config().dxfTwice = false;
        // Drops the questions asked during startup and import, so each test counts only those its
        // own export asks.
        prompter.asked.clear();
    }
    void TearDown() override {
        // Whatever DXF files a test left below the job folder go through the external check, which
        // is enforced only when check.available says the checker could run.
        const QStringList files = dxf_test::DxfFilesBelow(jobFolder());
        if (!files.isEmpty()) {
            const dxf_test::CheckResult check = dxf_test::RunDxfCheck(files);
            if (check.available) EXPECT_TRUE(check.passed) << check.output.toStdString();
        }
        // Released in reverse order of construction, since each member was built on the one
        // released after it.
        dxf.reset();
        commands.reset();
        optimizer.reset();
        startup.reset();
        DataFolderTest::TearDown();
    }
    SetupConfig& config() { return startup->database().config(); }
    CncSwitches& switches() { return startup->machining().switches(); }
    // The folder where the tests look for this job's export.
    QString jobFolder() const { return QDir(folder().jobsPath()).filePath("kitchen"); }
    // Files below the job's folder, relative to it.
    QStringList filesBelow(const QString& pattern = QStringLiteral("*.dxf")) const {
        // The pattern is matched against the file name alone, so files in subfolders qualify. The
        // returned paths keep the subfolder, e.g. "Batch_3/…", which the batch test checks by
        // prefix.
        QStringList files;
        for (const QString& f : dxf_test::DxfFilesBelow(jobFolder()))
            if (QDir::match(pattern, QFileInfo(f).fileName())) files << QDir(jobFolder()).relativeFilePath(f);
        return files;
    }
    // Reads the Parts table directly, so stamps written or removed by undo and redo are counted
    // without going through the model.
    int rowsWithBatch(int batch) {
        QSqlQuery q(startup->data().db());
        q.prepare("SELECT COUNT(*) FROM [Parts] WHERE [ProjectID] = ? AND [Batch] = ?");
        q.addBindValue(startup->data().currentJobId());
        q.addBindValue(batch);
        EXPECT_TRUE(q.exec() && q.next());
        return q.value(0).toInt();
    }
    // The DXF groups of one switch each.
    static int sheetInfoGroup() {
        // A fresh CncSwitches with only this flag on, so dxfSwitchMask returns that switch's
        // contribution alone.
        CncSwitches s;
        s.setFlag("cbDxfSheet", true);
        return dxfSwitchMask(s);
    }
    static int onePartGroup() {
        CncSwitches s;
        s.setFlag("cbOnePartPer", true);
        return dxfSwitchMask(s);
    }

    // Answers from queued lists (confirmations, integers) and records every question in asked.
    // With an empty queue it answers No or Cancel, which several tests rely on.
    ScriptedPrompter prompter;
    std::unique_ptr<AppStartup> startup;
    std::unique_ptr<OptimizeCommands> optimizer;
    std::unique_ptr<MainCommands> commands;
    std::unique_ptr<DxfCommands> dxf;
    // Programs the CAM launcher was asked to start, in order.
    QStringList launched;
};

TEST_F(DxfCommandsTest, TwoGroupsExportWithTheirOwnMasksAndTheFirstIsRestored) {
    // dxfTwice makes Export run the job's second group after the first.
    config().dxfTwice = true;
    // First group: sheet files with the sheet's outline; second: one file per part.
    const int first = sheetInfoGroup();
    const int second = onePartGroup();
    // Stores the two masks on the current job as its first and second DXF groups.
    startup->data().setJobBits(first, second);
    switches().setFlag("cbDxfFolders", true); // not in either group: applying a mask clears it
    // One No for each group's CAM question. The captions collected below show which group asked.
    prompter.confirmations = {false, false};

    const DxfCommandOutcome out = dxf->Export();
    ASSERT_TRUE(out.ok);
    const QStringList questions = prompter.textsOf(Kind::Confirm);
    ASSERT_EQ(questions.size(), 2);
    std::vector<QString> captions;
    for (const auto& q : prompter.asked)
        if (q.kind == Kind::Confirm) captions.push_back(q.caption);
    EXPECT_EQ(captions, (std::vector<QString>{"First Group", "Second Group"}));

    // The sheet files of the first group stay beside the part files of the second.
    const QStringList sheets = filesBelow("*_[0-9][0-9][0-9].dxf");
    EXPECT_FALSE(sheets.isEmpty());
    EXPECT_GT(filesBelow().size(), sheets.size());
    // fileCount covers the files of both groups.
    EXPECT_EQ(out.fileCount, filesBelow().size());
    // A sheet file carries the sheet outline (first group), which needs "Include Sheet Info DXF".
    QFile sheet(QDir(jobFolder()).filePath(sheets.first()));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    // Values sit on lines of their own between CRLFs, so this matches the value line "Sheet"
    // exactly and not a longer name that contains it.
    EXPECT_TRUE(sheet.readAll().contains("\r\nSheet\r\n"));

    // After both groups the live switches equal the first group's mask. cbDxfFolders, set before
    // the export and in neither group, stays off: the mask replaces the switches rather than being
    // merged into them.
    EXPECT_EQ(dxfSwitchMask(switches()), first) << "the first group's switches are in force again";
    EXPECT_FALSE(switches().flag("cbDxfFolders"));
    EXPECT_TRUE(launched.isEmpty()) << "both questions answered No";
}

TEST_F(DxfCommandsTest, TheSecondGroupIsLeftOutWhenItsMaskIsZero) {
    config().dxfTwice = true;
    // A zero second mask means only one group runs, so only one CAM question is asked; its Yes
    // starts the configured program.
    startup->data().setJobBits(sheetInfoGroup(), 0);
    prompter.confirmations = {true};
    const DxfCommandOutcome out = dxf->Export();
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(prompter.textsOf(Kind::Confirm).size(), 1);
    EXPECT_EQ(launched, QStringList{"/opt/cam/cam"});
}

TEST_F(DxfCommandsTest, CancellingTheBatchDialogEndsTheCommandWithNothingWritten) {
    // With batches enabled, Export first asks for a batch number. No integer is queued, so the
    // dialog is cancelled: out.cancelled is set, and nothing else is asked or written.
    switches().setFlag("cbDxfEnableBatch", true);
    const DxfCommandOutcome out = dxf->Export(); // no integer scripted: Cancel
    EXPECT_TRUE(out.cancelled);
    EXPECT_EQ(out.fileCount, 0);
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].kind, Kind::Integer);
    EXPECT_EQ(prompter.asked[0].caption, "DXF Options");
    // No row of this job is stamped yet, so the first free number is 1.
    EXPECT_EQ(prompter.asked[0].current, 1) << "the next free batch number";
    EXPECT_TRUE(filesBelow().isEmpty());
    EXPECT_TRUE(launched.isEmpty());
}

TEST_F(DxfCommandsTest, ABatchGoesIntoItsFolderAndIsStampedAsOneUndoStep) {
    switches().setFlag("cbDxfEnableBatch", true);
    // Batch 3 for the dialog, then No to the CAM question.
    prompter.integers = {3};
    prompter.confirmations = {false};
    QUndoStack& undo = startup->session().undo().stack();
    // The step count before the export, so exactly one new step can be checked.
    const int steps = undo.count();

    const DxfCommandOutcome out = dxf->Export();
    ASSERT_TRUE(out.ok);
    EXPECT_GT(out.fileCount, 0);
    for (const QString& f : filesBelow())
        EXPECT_TRUE(f.startsWith("Batch_3/")) << f.toStdString();
    const int stamped = rowsWithBatch(3);
    EXPECT_GT(stamped, 0);
    // All the rows stamped with 3 form a single undo step named "Batch 3", and one undo removes
    // the stamp from all of them.
    EXPECT_EQ(undo.count(), steps + 1);
    EXPECT_EQ(undo.text(undo.count() - 1), "Batch 3");
    undo.undo();
    EXPECT_EQ(rowsWithBatch(3), 0);

    // The next export offers the next number after the highest stamped one.
    undo.redo();
    prompter.asked.clear();
    // The integer queue is now empty, so this export stops at the dialog, but the offered number
    // is already recorded.
    dxf->Export();
    ASSERT_FALSE(prompter.asked.empty());
    // 4 is the highest stamped number, 3, plus one.
    EXPECT_EQ(prompter.asked[0].current, 4);
}

TEST_F(DxfCommandsTest, WithoutDxfCountNothingIsAskedAndTheCamProgramIsNotStarted) {
    // Without DxfCount there is no CAM question and no launch. Batches are off too, so the
    // prompter records no question at all.
    config().dxfCount = false;
    const DxfCommandOutcome out = dxf->Export();
    EXPECT_TRUE(out.ok);
    EXPECT_GT(out.fileCount, 0);
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_TRUE(launched.isEmpty());
}

TEST_F(DxfCommandsTest, TheReminderComesFirstAndNoWritesNothing) {
    // With reminders on, kExportQuestion comes before anything else. The empty confirmation queue
    // answers No, which ends the command with ok set and zero files: No is not a failure.
    startup->data().settings().set<"ShowReminders">(true);
    const DxfCommandOutcome out = dxf->Export(); // No
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.fileCount, 0);
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text, dxf_command_text::kExportQuestion);
    EXPECT_TRUE(filesBelow().isEmpty());
    EXPECT_TRUE(launched.isEmpty());
}

TEST_F(DxfCommandsTest, AFailedExportReportsItsCountAndAsksNothingAboutTheCamProgram) {
    // A folder where the last sheet file is to go: that file cannot be written.
    config().dxfCount = true;
    // A first, successful run writes the sheet files whose names are used below.
    prompter.confirmations = {true};
    ASSERT_TRUE(dxf->Export().ok);
    QStringList sheets = filesBelow();
    ASSERT_GT(sheets.size(), 1);
    // After sorting, the last entry is the name that sorts highest.
    sheets.sort();
    const QString blocked = QDir(jobFolder()).filePath(sheets.last());
    ASSERT_TRUE(QFile::remove(blocked));
    // A directory now stands at that file's path. The file inside makes it non-empty, and the test
    // checks at its end that this file survived.
    ASSERT_TRUE(QDir().mkpath(blocked));
    QFile keep(blocked + "/keep.txt");
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    launched.clear();
    prompter.asked.clear();
    // A Yes is queued so that, if a CAM question were asked, it would be answered and show up in
    // the counts.
    prompter.confirmations = {true};

    const DxfCommandOutcome out = dxf->Export();
    // The failure ends the command without a CAM question. The single Inform starts with the
    // number of files written before the stop.
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(prompter.textsOf(Kind::Confirm).isEmpty());
    const QStringList told = prompter.textsOf(Kind::Inform);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(
        told[0].startsWith(QStringLiteral("The DXF export stopped after %1 files").arg(out.fileCount)))
        << told[0].toStdString();
    EXPECT_TRUE(launched.isEmpty());
    EXPECT_TRUE(QFileInfo(blocked + "/keep.txt").isFile());
}

TEST_F(DxfCommandsTest, TheDxfColumnNamesTheFilesTheExportWrote) {
    // One file per part, and no CAM question, so the export runs straight through.
    switches().setFlag("cbOnePartPer", true);
    config().dxfCount = false;
    PartModel& parts = startup->session().parts();
    ASSERT_GT(parts.rowCount(), 10);
    // The model fills its DXF column through this callback, one record at a time.
    parts.setDxfProbe([this](const PartModel::Record& r) { return dxf->probe(r); });
    for (int row = 0; row < parts.rowCount(); ++row)
        EXPECT_FALSE(parts.data(parts.index(row, PartModel::DXF), Qt::EditRole).toBool());

    const DxfCommandOutcome out = dxf->Export();
    ASSERT_GT(out.fileCount, 10);
    std::set<QString> written;
    for (const QString& f : out.files)
        written.insert(QFileInfo(f).absoluteFilePath());
    std::set<QString> shown;
    for (int row = 0; row < parts.rowCount(); ++row) {
        const PartModel::Record& r = parts.record(row);
        // Index 0 gives the path the row's own part file would have.
        const QString path = dxf->partFilePath(r[PartModel::ID].toLongLong(), 0);
        const bool exists = parts.data(parts.index(row, PartModel::DXF), Qt::EditRole).toBool();
        // The DXF column is true exactly when that path is among the written files. DxfName shows
        // the file name whether or not the file exists.
        EXPECT_EQ(exists, written.count(QFileInfo(path).absoluteFilePath()) == 1) << path.toStdString();
        EXPECT_EQ(parts.data(parts.index(row, PartModel::DxfName), Qt::EditRole).toString(),
                  QFileInfo(path).fileName());
        if (exists) shown.insert(QFileInfo(path).absoluteFilePath());
    }
    // Checks in both directions: no written file lacks a row, and no row claims a file that wasn't
    // written.
    EXPECT_EQ(shown, written) << "every file written is some row's, and each row's is its own";
}

TEST_F(DxfCommandsTest, ThePreviewLaysThePartsOutAsThePlanViewAndWritesNothing) {
    const TMaterial* material = startup->session().materialsList().current();
    // The current material must already carry packing results.
    ASSERT_TRUE(material && material->run);
    const tPack& run = *material->run;
    std::vector<TPart*> placed;
    // Fills placed with the parts cut from the first stock sheet.
    run.PartsOfSheet(run.stock[0].sheet, placed);
    ASSERT_FALSE(placed.empty());
    for (const int layout : {0, 2}) {
        // materialsList hands out const pointers, so the cast sets the layout on the live
        // material. The value stays set for the rest of the test.
        const_cast<TMaterial*>(material)->layout = layout;
        TPreview preview;
        QString error;
        ASSERT_TRUE(dxf->PreviewSheet(*material, run.stock[0], preview, &error)) << error.toStdString();
        // The preview sheet is the stock plus trim on both sides, e.g. 2440 + 2·10 = 2460 with a
        // trim of 10.
        const double length = run.stock[0].length + 2 * run.trim, width = run.stock[0].width + 2 * run.trim;
        EXPECT_DOUBLE_EQ(preview.sheetLength, length);
        EXPECT_DOUBLE_EQ(preview.sheetWidth, width);
        // Shape 0 is not a part, so the search below starts at shape 1; the remaining shapes must
        // outnumber the parts.
        ASSERT_GT(preview.shapes.size(), placed.size());
        // Each part's outline lies where the plan view draws the part (y downwards).
        for (const TPart* p : placed) {
            double x = p->x + run.trim, y = p->y + run.trim;
            if (layout == 2) {
                // Layout 2 mirrors both axes. With length 2460, trim 10 and a part at x = 100 of
                // length 500, x becomes 110 and then 2460 − 110 − 500 = 1850.
                x = length - x - p->length;
                y = width - y - p->width;
            }
            // The outline is drawn inset by half the oversize on every side.
            const double o = p->oversize;
            const bool found =
                std::any_of(preview.shapes.begin() + 1, preview.shapes.end(), [&](const auto& g) {
                    const auto* line = dynamic_cast<const TPolyLine*>(g.get());
                    // Only polylines of at least four points count as part outlines. Their
                    // bounding box must match the expected corners within 1e-6.
                    if (!line || line->points.size() < 4) return false;
                    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
                    for (const TPt& pt : line->points) {
                        x0 = std::min(x0, pt.x), y0 = std::min(y0, pt.y);
                        x1 = std::max(x1, pt.x), y1 = std::max(y1, pt.y);
                    }
                    const double e = 1e-6;
                    return std::abs(x0 - (x + o / 2)) < e && std::abs(y0 - (y + o / 2)) < e &&
                           std::abs(x1 - (x + p->length - o / 2)) < e &&
                           std::abs(y1 - (y + p->width - o / 2)) < e;
                });
            EXPECT_TRUE(found) << "layout " << layout << " part at " << p->x << "," << p->y;
        }
    }
    // The preview writes no file.
    EXPECT_TRUE(filesBelow().isEmpty());
}

TEST_F(DxfCommandsTest, OpeningAMissingFileTellsItsPathAndCreatesNothing) {
    const TMaterial* material = startup->session().materialsList().current();
    ASSERT_TRUE(material);
    QStringList opened;
    // Records each path it is given and reports it opened, so nothing is launched.
    const auto open = [&](const QString& path) {
        opened << path;
        return true;
    };
    // No export has run yet, so sheet 1's file is missing. The call returns false and tells "not
    // found " followed by the native form of the path.
    EXPECT_FALSE(dxf->OpenSheetFile(*material, 1, open));
    const QStringList told = prompter.textsOf(Kind::Inform);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith("not found ")) << told[0].toStdString();
    EXPECT_TRUE(told[0].endsWith(QDir::toNativeSeparators(dxf->sheetFilePath(*material, 1))));
    const qint64 row = startup->session().parts().record(0)[PartModel::ID].toLongLong();
    EXPECT_FALSE(dxf->OpenPartFile(row, 0, open));
    EXPECT_TRUE(opened.isEmpty());
    // Neither lookup creates the job folder.
    EXPECT_FALSE(QFileInfo::exists(jobFolder()));

    // A sheet file written into a batch's material folder is found there.
    switches().setFlag("cbDxfEnableBatch", true);
    switches().setFlag("cbDxfFolders", true);
    prompter.integers = {2};
    config().dxfCount = false;
    // Batch 2 with material folders; without DxfCount the export asks only for the batch number.
    ASSERT_GT(dxf->Export().fileCount, 0);
    ASSERT_TRUE(dxf->OpenSheetFile(*material, 1, open));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].contains("/Batch_2/")) << opened[0].toStdString();
    // Sheet 1 is found inside the batch folder under the name 001.dxf.
    EXPECT_TRUE(opened[0].endsWith("/001.dxf")) << opened[0].toStdString();
}

} // namespace
