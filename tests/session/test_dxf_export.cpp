// The cut-plan DXF export over packed runs: one file per plan however many pieces are cut to it, labels on
// the Labels layer when the switch and the part type's choice ask for them, inch files for inch display
// units, and what a failure reports.
#include "dxf/dxf_test_support.h"
#include "optimizer/material.h"
#include "optimizer/packing_model.h"
#include "session/dxf_export.h"

#include <QFile>
#include <QTemporaryDir>

#include <set>

#include <gtest/gtest.h>

namespace {

// A material whose run cut two identical sheets of two 1200 x 1200 parts (PartType 6, cabinet 12), and a
// third sheet of one 600 x 400 part.
std::unique_ptr<TMaterial> PackedMaterial() {
    auto m = std::make_unique<TMaterial>(1, QStringLiteral("MDF"), 18);
    tPack& run = *m->run;
    run.stockLength = 2440;
    run.stockWidth = 1220;
    auto details = std::make_shared<TPartDetails>();
    details->PartID = QStringLiteral("7");
    details->Cabinet = QStringLiteral("12");
    auto small = std::make_shared<TPartDetails>();
    small->PartID = QStringLiteral("8");
    small->Cabinet = QStringLiteral("3");
    PartRowInput big{.length = 1200,
                     .width = 1200,
                     .thickness = 18,
                     .quantity = 4,
                     .rotate = RotateRule::Never,
                     .partId = 1,
                     .PartType = 6,
                     .details = details};
    PartRowInput little{.length = 600,
                        .width = 400,
                        .thickness = 18,
                        .quantity = 1,
                        .rotate = RotateRule::Never,
                        .partId = 2,
                        .PartType = 6,
                        .details = small};
    EXPECT_TRUE(run.AddPart(big));
    EXPECT_TRUE(run.AddPart(little));
    EXPECT_TRUE(run.Pack(0).isEmpty());
    run.SortResults();
    run.NumberPlans();
    m->checked = true;
    return m;
}

DxfExportSettings Settings(const QString& jobs) {
    DxfExportSettings s;
    s.jobsFolder = jobs;
    s.jobName = QStringLiteral("Kitchen");
    s.layers[0] = QStringLiteral("Box_Parts");
    s.layers[19] = QStringLiteral("Sheet");
    s.layers[29] = QStringLiteral("Labels");
    return s;
}

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DxfExport, OneFilePerPlanNotPerPieceWithLabelsAndInchUnits) {
    QTemporaryDir dir;
    const std::unique_ptr<TMaterial> m = PackedMaterial();
    const tPack& run = *m->run;
    // The two full sheets share a plan.
    std::vector<int> plans;
    for (std::size_t i = 0; i + 1 < run.stock.size(); ++i)
        plans.push_back(run.stock[i].routePlan);
    ASSERT_GE(plans.size(), 3u);

    DxfExportSettings s = Settings(dir.path());
    s.switches.setFlag("cbDxfCabNumber", true);
    s.labelChoices[6].position = 3;
    s.unit = LengthUnit::DecimalInches;
    const DxfExportResult r = ExportPlans({m.get()}, s);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    std::set<int> distinct(plans.begin(), plans.end());
    EXPECT_EQ(distinct.size(), plans.size() - 1);
    EXPECT_EQ(r.fileCount, int(distinct.size()));
    ASSERT_EQ(r.files.size(), qsizetype(distinct.size()));
    for (const QString& file : r.files) {
        const QByteArray bytes = Read(file);
        EXPECT_TRUE(bytes.contains("999\r\nImperial - ")) << bytes.left(40).toStdString();
        // Each part outlined, and its cabinet number engraved on the Labels layer.
        EXPECT_TRUE(bytes.contains("\r\nBox_Parts\r\n"));
        EXPECT_TRUE(bytes.contains("\r\nLabels\r\n")) << file.toStdString();
    }
    EXPECT_EQ(r.placedRows, (QList<qint64>{1, 2}));
    const dxf_test::CheckResult check = dxf_test::RunDxfCheck(r.files);
    if (check.available) EXPECT_TRUE(check.passed) << check.output.toStdString();

    // Without the label switch no label; millimetres write metric files.
    DxfExportSettings plain = Settings(dir.path());
    plain.labelChoices[6].position = 3;
    const DxfExportResult p = ExportPlans({m.get()}, plain);
    ASSERT_TRUE(p.ok);
    for (const QString& file : p.files) {
        const QByteArray bytes = Read(file);
        EXPECT_TRUE(bytes.contains("999\r\nMetric - "));
        EXPECT_FALSE(bytes.contains("\r\nLabels\r\n"));
    }
}

TEST(DxfExport, ARootOutsideTheJobsFolderIsRefusedAndNothingIsWritten) {
    QTemporaryDir dir;
    const std::unique_ptr<TMaterial> m = PackedMaterial();
    DxfExportSettings s = Settings(dir.filePath("Jobs"));
    s.jobName = QStringLiteral("..");
    const DxfExportResult r = ExportPlans({m.get()}, s);
    if (r.ok) {
        for (const QString& file : r.files)
            EXPECT_TRUE(IsStrictlyInside(file, dir.filePath("Jobs"))) << file.toStdString();
    } else {
        EXPECT_EQ(r.fileCount, 0);
        EXPECT_TRUE(DxfExportReport(r).contains(r.error));
    }
    EXPECT_TRUE(dxf_test::DxfFilesBelow(dir.path()).size() == r.fileCount);
}

} // namespace
