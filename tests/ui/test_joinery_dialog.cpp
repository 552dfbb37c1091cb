// The joinery dialog driven through its controls: the Gaps bit boxes rewrite their item and Save writes the
// row, the cabinet as three digits.
#include "test_parts_fixture.h"

#include "ui/joinery_dialog.h"

#include "session/session.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class JoineryDialogTest : public RecordsTest {
protected:
    void TearDown() override {
        session.reset();
        RecordsTest::TearDown();
    }
    std::unique_ptr<Session> session;
};

TEST_F(JoineryDialogTest, BitBoxesAndSaveWriteThePartRow) {
    const int part = addPart("003", {{"Cabinet", "002"}, {"Gaps", "10,3,0,1"}});
    session = std::make_unique<Session>(data());
    ASSERT_TRUE(session->open());
    ASSERT_TRUE(session->parts().locateKey(part));
    JoineryDialog dialog(*session);
    ASSERT_TRUE(dialog.load());
    auto* gapsItem = dialog.findChild<QLineEdit*>("EditGaps_4");
    ASSERT_NE(gapsItem, nullptr);
    EXPECT_EQ(gapsItem->text(), "1");
    dialog.findChild<QCheckBox*>("cbGap4")->click();  // Split Top
    dialog.findChild<QCheckBox*>("cbGap16")->click(); // Has Back
    EXPECT_EQ(gapsItem->text(), "21");
    dialog.findChild<QCheckBox*>("cbGap1")->click(); // Has Bottom off
    EXPECT_EQ(gapsItem->text(), "20");
    dialog.findChild<QLineEdit*>("EditCabinet")->setText("7");
    dialog.findChild<QPushButton*>("SaveBtn")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(partValue(part, "Cabinet").toString(), "007");
    EXPECT_EQ(partValue(part, "CabNum").toInt(), 7);
    EXPECT_EQ(partValue(part, "Gaps").toString().section(u',', 3, 3), "20");
}

} // namespace
