// The parts grid's cell dialogs driven through their buttons, keys and lists: what each gives back on OK,
// a double-click and Cancel, and what RunPartCellDialog writes for the column it is opened on.
#include "test_parts_fixture.h"

#include "ui/part_cell_dialogs.h"

#include "data/part_model.h"
#include "session/session.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

using P = PartModel;

// Adds three materials and two parts on the Pine sheet, each with Option 1; the first also has
// Rotate 2. A session is then opened with the first part current, and the prompter is cleared so
// that questions asked during setup are not counted.
class PartCellDialogsTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        pine = addMaterial("Pine", "12.7");
        birch = addMaterial("Birch", "18.0");
        oak = addMaterial("Oak", "19.05");
        first = addPart("001", {{"MaterialID", pine},
                                {"SavedMaterial", "Pine"},
                                {"Thickness", "12.7"},
                                {"TH", 12.7},
                                {"Option", 1},
                                {"Rotate", 2}});
        second = addPart("002", {{"MaterialID", pine},
                                 {"SavedMaterial", "Pine"},
                                 {"Thickness", "12.7"},
                                 {"TH", 12.7},
                                 {"Option", 1}});
        session = std::make_unique<Session>(data());
        ASSERT_TRUE(session->open());
        // The dialogs and RunPartCellDialog below act on the current part, so the first part is
        // made current here.
        ASSERT_TRUE(session->parts().locateKey(first));
        prompter.asked.clear();
    }
    void TearDown() override {
        session.reset();
        RecordsTest::TearDown();
    }
    // Runs `drive` on the modal dialog of type D once it is shown.
    template <class D> static void WhenShown(std::function<void(D&)> drive) {
        // run()/exec() block the test, so the helper must be called before them. A heap timer
        // polls every 10 ms for an active modal widget of type D. After 500 tries (about 5 s) it
        // stops and deletes itself without calling drive.
        auto* timer = new QTimer;
        auto tries = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, [timer, tries, drive] {
            auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
            // tries is shared through a shared_ptr, so every timeout of the copied lambda counts
            // against the same total.
            if (!dialog && ++*tries < 500) return;
            timer->stop();
            timer->deleteLater();
            if (dialog) drive(*dialog);
        });
        timer->start(10);
    }
    static void Click(QWidget* dialog, const char* button) {
        // The button is looked up by object name. The ASSERT only returns from Click, not from the
        // whole test.
        auto* b = dialog->findChild<QPushButton*>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Filtering hides items instead of removing them, so only the visible ones are collected, by
    // column 0 and in list order.
    static QStringList Shown(QTreeWidget* list) {
        QStringList names;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (!list->topLevelItem(i)->isHidden()) names << list->topLevelItem(i)->text(0);
        return names;
    }

    int pine = 0, birch = 0, oak = 0, first = 0, second = 0;
    std::unique_ptr<Session> session;
};

TEST_F(PartCellDialogsTest, TheRotationDialogGivesTheRuleChosenByOkOrDoubleClickAndMinusOneOnCancel) {
    RotationDialog dialog(*session);
    // The rule value is the list row: value 2 shows row 2, "Can Rotate", selected. The label
    // reports both parts.
    dialog.load(2);
    ASSERT_EQ(dialog.list()->count(), 4);
    EXPECT_EQ(dialog.list()->currentItem()->text(), "Can Rotate");
    EXPECT_EQ(dialog.findChild<QLabel*>("ReachLabel")->text(), "Changes the 2 selected parts.");

    WhenShown<RotationDialog>([](RotationDialog& d) { Click(&d, "CancelBtn"); });
    // Cancel gives -1; OK gives the current row.
    EXPECT_EQ(dialog.run(), -1);

    WhenShown<RotationDialog>([](RotationDialog& d) {
        d.list()->setCurrentRow(1);
        Click(&d, "OkBtn");
    });
    EXPECT_EQ(dialog.run(), 1);

    WhenShown<RotationDialog>([](RotationDialog& d) {
        QListWidget* list = d.list();
        const QPoint at = list->visualItemRect(list->item(3)).center();
        // The single click makes row 3 current, and the double-click then accepts it, so run()
        // gives 3.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    });
    EXPECT_EQ(dialog.run(), 3);
}

TEST_F(PartCellDialogsTest, TheMaterialDialogNarrowsByTheTypedNameAndGivesTheSheetsKey) {
    MaterialDialog dialog(*session);
    dialog.load(pine);
    // The names are listed in alphabetical order. Column 1 holds the thickness, so row 1 (Oak)
    // shows 19.05.
    EXPECT_EQ(Shown(dialog.list()), QStringList({"Birch", "Oak", "Pine"}));
    EXPECT_EQ(dialog.chosenKey(), pine);
    EXPECT_EQ(dialog.list()->topLevelItem(1)->text(1), "19.05");

    WhenShown<MaterialDialog>([](MaterialDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_EQ(dialog.run(), -1);

    // Typing narrows the list to the names holding the text; Enter takes the sheet selected.
    WhenShown<MaterialDialog>([](MaterialDialog& d) {
        // Matching ignores case: "IR" leaves only Birch.
        QTest::keyClicks(d.findBox(), "IR");
        EXPECT_EQ(Shown(d.list()), QStringList{"Birch"});
        QTest::keyClick(d.findBox(), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.run(), birch);

    // Down in the find box moves through the list.
    WhenShown<MaterialDialog>([](MaterialDialog& d) {
        d.findBox()->clear();
        // With the filter cleared, Down moves from Birch (row 0) to Oak, and OK returns Oak's key.
        d.list()->setCurrentItem(d.list()->topLevelItem(0));
        QTest::keyClick(d.findBox(), Qt::Key_Down);
        Click(&d, "OkBtn");
    });
    EXPECT_EQ(dialog.run(), oak);

    // Nothing left to choose gives no key.
    dialog.findBox()->setText("walnut");
    EXPECT_EQ(Shown(dialog.list()), QStringList{});
    EXPECT_EQ(dialog.chosenKey(), -1);
}

TEST_F(PartCellDialogsTest, TheSizeDialogSavesOnOkAndLeavesThePartOnCancel) {
    SizeDialog dialog(*session);
    ASSERT_TRUE(dialog.load());
    EXPECT_EQ(dialog.widthBox()->text(), "300");
    EXPECT_EQ(dialog.lengthBox()->text(), "600");

    WhenShown<SizeDialog>([](SizeDialog& d) {
        d.widthBox()->setText("333");
        Click(&d, "CancelBtn");
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    // Cancel leaves the stored width at 300.0 and no edit open on the parts.
    EXPECT_EQ(partValue(first, "Width").toString(), "300.0");
    EXPECT_FALSE(session->parts().isEditing());

    // A refused size keeps the dialog open; a good one saves the part.
    bool stayedOpen = false;
    // stayedOpen is captured by reference and read after exec() returns.
    WhenShown<SizeDialog>([&stayedOpen](SizeDialog& d) {
        d.widthBox()->setText("abc");
        Click(&d, "OkBtn");
        stayedOpen = d.isVisible();
        // An expression is accepted and evaluated: 2*150+5 is saved as 305.0, and the length stays
        // as loaded.
        d.widthBox()->setText("2*150+5");
        Click(&d, "OkBtn");
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(partValue(first, "Width").toString(), "305.0");
    EXPECT_EQ(partValue(first, "Length").toString(), "600.0");
}

TEST_F(PartCellDialogsTest, RunPartCellDialogAppliesTheChoiceOfItsColumn) {
    QWidget parent;
    // Cancel writes nothing.
    WhenShown<MaterialDialog>([](MaterialDialog& d) { Click(&d, "CancelBtn"); });
    // Returns false when cancelled, and the second part's material stays on Pine.
    EXPECT_FALSE(RunPartCellDialog(&parent, *session, P::Material));
    EXPECT_EQ(partValue(second, "MaterialID").toInt(), pine);

    // The current part is selected: both selected parts move to the sheet chosen.
    WhenShown<MaterialDialog>([](MaterialDialog& d) {
        // Typing "oak" in lower case narrows the list to Oak. Both parts then take its key and its
        // thickness text "19.05".
        QTest::keyClicks(d.findBox(), "oak");
        Click(&d, "OkBtn");
    });
    EXPECT_TRUE(RunPartCellDialog(&parent, *session, P::Material));
    for (const int id : {first, second}) {
        EXPECT_EQ(partValue(id, "MaterialID").toInt(), oak) << id;
        EXPECT_EQ(partValue(id, "Thickness").toString(), "19.05") << id;
    }

    WhenShown<RotationDialog>([](RotationDialog& d) {
        d.list()->setCurrentRow(1);
        Click(&d, "OkBtn");
    });
    // The rotation row chosen is written to both parts.
    EXPECT_TRUE(RunPartCellDialog(&parent, *session, P::Rotation));
    EXPECT_EQ(partValue(first, "Rotate").toInt(), 1);
    EXPECT_EQ(partValue(second, "Rotate").toInt(), 1);

    WhenShown<SizeDialog>([](SizeDialog& d) {
        d.lengthBox()->setText("700");
        Click(&d, "OkBtn");
    });
    // The size is written only to the current first part; the second keeps a length of 600.0.
    EXPECT_TRUE(RunPartCellDialog(&parent, *session, P::Length_));
    EXPECT_EQ(partValue(first, "Length").toString(), "700.0");
    EXPECT_EQ(partValue(second, "Length").toString(), "600.0");

    // A column without a dialog opens none.
    EXPECT_FALSE(RunPartCellDialog(&parent, *session, P::Quantity));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
