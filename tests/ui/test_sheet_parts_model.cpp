// The part list of the layout page: a turned part's sizes as entered, its colour, and the finished sizes.
#include "optimizer/packing_model.h"
#include "ui/sheet_parts_model.h"

#include <gtest/gtest.h>

namespace {

// The first part is rotated with length 600 and width 900. Its Width column shows the stored
// length (600) and its Length column the stored width (900). The plain, unturned part shows its
// own width, 300.
TEST(SheetPartsModel, ATurnedPartShowsItsSizesAsEnteredAndSaysSo) {
    TPart part;
    part.rotated = true;
    part.length = 600; // placed across: entered as 600 wide, 900 long
    part.width = 900;
    part.oversize = 2;
    auto details = std::make_shared<TPartDetails>();
    details->PartID = QStringLiteral("012");
    details->Cabinet = QStringLiteral("7");
    details->Description = QStringLiteral("Side");
    part.details = details;
    TPart plain;
    plain.length = 500;
    plain.width = 300;
    SheetPartsModel model;
    model.setParts({&part, &plain});
    model.setRotatedColor(QColor(255, 191, 255));
    const auto cell = [&](int row, int column) {
        return model.data(model.index(row, column), Qt::DisplayRole);
    };
    EXPECT_EQ(cell(0, SheetPartsModel::Number).toInt(), 1);
    // The text PartID "012" is shown as the number 12, and Cabinet "7" as 7.
    EXPECT_EQ(cell(0, SheetPartsModel::PartId).toInt(), 12);
    EXPECT_EQ(cell(0, SheetPartsModel::Width).toString(), "600");
    EXPECT_EQ(cell(0, SheetPartsModel::Length).toString(), "900");
    EXPECT_EQ(cell(0, SheetPartsModel::Cabinet).toInt(), 7);
    EXPECT_EQ(cell(0, SheetPartsModel::Rotated).toString(), "Yes");
    EXPECT_EQ(cell(1, SheetPartsModel::Width).toString(), "300");
    EXPECT_EQ(cell(1, SheetPartsModel::Rotated).toString(), "");
    // setRotatedColor gives a background only to the rotated row. The plain row's BackgroundRole
    // is an invalid QVariant.
    EXPECT_TRUE(model.data(model.index(0, 0), Qt::BackgroundRole).isValid());
    EXPECT_FALSE(model.data(model.index(1, 0), Qt::BackgroundRole).isValid());
    // With less oversize, the part's oversize of 2 is taken off the shown width: 600 - 2 = 598.
    model.setLessOversize(true);
    EXPECT_EQ(cell(0, SheetPartsModel::Width).toString(), "598");
    // rowOf finds a part by its pointer; the plain part is second in the list given to setParts,
    // so it is row 1.
    EXPECT_EQ(model.rowOf(&plain), 1);
}

} // namespace
