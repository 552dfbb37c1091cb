// The column titles of the grids: every column has a caption, a tooltip and a width, and the columns the
// grids sort or edit by are the ones shown.
#include "test_parts_fixture.h"

#include "data/edging_model.h"
#include "data/jobs_model.h"
#include "data/material_model.h"
#include "data/offcut_model.h"
#include "data/part_model.h"

#include <set>

namespace {

class ModelHeadersTest : public RecordsTest {
protected:
    // Every column has a caption and a tooltip and a width that is not negative; outside the columns there
    // is nothing.
    static void expectEveryColumnTitled(const QAbstractItemModel& model, const char* what) {
        ASSERT_GT(model.columnCount(), 0) << what;
        for (int c = 0; c < model.columnCount(); ++c) {
            const QVariant caption = model.headerData(c, Qt::Horizontal, Qt::DisplayRole);
            const QVariant tooltip = model.headerData(c, Qt::Horizontal, Qt::ToolTipRole);
            const QVariant width = model.headerData(c, Qt::Horizontal, ColumnWidthRole);
            EXPECT_FALSE(caption.toString().isEmpty()) << what << " column " << c;
            EXPECT_FALSE(tooltip.toString().isEmpty()) << what << " column " << c;
            EXPECT_EQ(width.typeId(), QMetaType::Int) << what << " column " << c;
            EXPECT_GE(width.toInt(), 0) << what << " column " << c;
        }
        for (int c : {-1, model.columnCount()})
            for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole), ColumnWidthRole})
                EXPECT_FALSE(model.headerData(c, Qt::Horizontal, role).isValid()) << what << " column " << c;
    }
    // The captions of the columns a grid shows at first (width above 0).
    static std::set<QString> shown(const QAbstractItemModel& model) {
        std::set<QString> out;
        for (int c = 0; c < model.columnCount(); ++c)
            if (model.headerData(c, Qt::Horizontal, ColumnWidthRole).toInt() > 0)
                out.insert(model.headerData(c, Qt::Horizontal).toString());
        return out;
    }
    static int widthOf(const QAbstractItemModel& model, int column) {
        return model.headerData(column, Qt::Horizontal, ColumnWidthRole).toInt();
    }
    static QString captionOf(const QAbstractItemModel& model, int column) {
        return model.headerData(column, Qt::Horizontal).toString();
    }
};

TEST_F(ModelHeadersTest, EveryColumnOfEveryGridHasACaptionATooltipAndAWidth) {
    PartModel parts(data());
    MaterialModel sheets(data());
    OffcutModel offcuts(data(), sheets);
    EdgingModel edgings(data());
    JobsModel jobs(db());
    expectEveryColumnTitled(parts, "parts");
    expectEveryColumnTitled(sheets, "sheets");
    expectEveryColumnTitled(offcuts, "off cuts");
    expectEveryColumnTitled(edgings, "edgings");
    expectEveryColumnTitled(jobs, "jobs");
    // Rows are numbered; they have no tooltip or width.
    EXPECT_EQ(parts.headerData(4, Qt::Vertical), 5);
    EXPECT_FALSE(parts.headerData(4, Qt::Vertical, ColumnWidthRole).isValid());
}

TEST_F(ModelHeadersTest, TheGridsShowTheColumnsTheySortAndEditBy) {
    PartModel parts(data());
    MaterialModel sheets(data());
    OffcutModel offcuts(data(), sheets);
    EdgingModel edgings(data());
    JobsModel jobs(db());
    // The parts grid: a column for each title that sorts, and the status and DXF marks.
    EXPECT_EQ(shown(parts),
              (std::set<QString>{"Part", "Qty", "Thickness", "Width", "Length", "Cabinet", "Note", "Model",
                                 "Description", "Material", "Edging", "Base", "Filtered", "Rotation", "Batch",
                                 "Short Code", "Selected", "Status", "DXF"}));
    // The sizes shown are the edging-adjusted ones; the sizes as entered and the numbers behind them stay
    // hidden, as do the keys.
    EXPECT_GT(widthOf(parts, PartModel::Width_), 0);
    EXPECT_EQ(captionOf(parts, PartModel::Width_), "Width");
    for (int c : {int(PartModel::ID), int(PartModel::Width), int(PartModel::WD), int(PartModel::MaterialID),
                  int(PartModel::SavedMaterial), int(PartModel::Rotate), int(PartModel::DxfName)})
        EXPECT_EQ(widthOf(parts, c), 0) << parts.columnName(c).toStdString();
    EXPECT_EQ(captionOf(parts, PartModel::Option), "Selected");

    EXPECT_EQ(shown(sheets), (std::set<QString>{"Material", "Width", "Length", "Thickness", "Kerf", "Cost",
                                                "Grain", "Note"}));
    EXPECT_EQ(widthOf(sheets, MaterialModel::MaterialID), 0);
    EXPECT_EQ(shown(offcuts), (std::set<QString>{"Width", "Length", "Qty", "Note"}));
    EXPECT_EQ(shown(edgings), (std::set<QString>{"Code", "Full Name", "Description", "Cost", "Thickness",
                                                 "Color", "Symbol", "Extra"}));
    EXPECT_EQ(captionOf(edgings, EdgingModel::FullName), "Full Name");
    EXPECT_EQ(shown(jobs), (std::set<QString>{"ID", "Name", "Note", "Created", "Modified", "Parts",
                                              "Filtered", "Bits", "Bits2"}));
    EXPECT_EQ(captionOf(jobs, JobsModel::Filtered), "Filtered");
    // The fields behind the titles, as sort keys and tinted titles name them, whatever the caption says.
    EXPECT_EQ(jobs.headerData(JobsModel::Created, Qt::Horizontal, FieldNameRole), "Create_Date");
    EXPECT_EQ(jobs.headerData(JobsModel::ProjectId, Qt::Horizontal, FieldNameRole), "ProjectID");
    EXPECT_EQ(edgings.headerData(EdgingModel::FullName, Qt::Horizontal, FieldNameRole), "FullName");
}

TEST_F(ModelHeadersTest, AWindowCanGiveAColumnAnotherTitle) {
    PartModel parts(data());
    JobsModel jobs(db());
    for (QAbstractItemModel* model : std::initializer_list<QAbstractItemModel*>{&parts, &jobs}) {
        const QString tooltip = model->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString();
        const int width = widthOf(*model, 1);
        const QString second = captionOf(*model, 2);
        int announced = -1;
        QObject::connect(model, &QAbstractItemModel::headerDataChanged, model,
                         [&](Qt::Orientation, int first, int) { announced = first; });
        ASSERT_TRUE(model->setHeaderData(1, Qt::Horizontal, QStringLiteral("Länge"), Qt::DisplayRole));
        EXPECT_EQ(announced, 1);
        EXPECT_EQ(captionOf(*model, 1), "Länge");
        // Only the title changes.
        EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), tooltip);
        EXPECT_EQ(widthOf(*model, 1), width);
        EXPECT_EQ(captionOf(*model, 2), second);
        // Other roles, rows and columns that do not exist are refused.
        EXPECT_FALSE(model->setHeaderData(1, Qt::Horizontal, QStringLiteral("tip"), Qt::ToolTipRole));
        EXPECT_FALSE(model->setHeaderData(1, Qt::Vertical, QStringLiteral("row"), Qt::DisplayRole));
        EXPECT_FALSE(
            model->setHeaderData(model->columnCount(), Qt::Horizontal, QStringLiteral("x"), Qt::DisplayRole));
        EXPECT_FALSE(model->headerData(model->columnCount(), Qt::Horizontal).isValid());
    }
}

} // namespace
