// The Parts page of the main window over the kitchen example, driven through its keys, clicks and buttons:
// the focus on entering it, check-box cells, the cell dialogs, the title sorts, the Alt copy, the enabled
// buttons and the parts grid's column widths.
#include "data_test_support.h"

#include "ui/grid_view.h"
#include "ui/layout_list.h"
#include "ui/layout_panel.h"
#include "ui/main_window.h"
#include "ui/parts_page.h"
#include "ui/voranta_app.h"

#include "core/prompter.h"
#include "data/column_widths.h"
#include "data/part_model.h"
#include "session/app_startup.h"
#include "session/main_commands.h"
#include "session/session.h"

#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

using P = PartModel;

class PartsPageUiTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        const QString file = QDir(tempPath()).filePath("kitchen.csv");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORANTA_EXAMPLES "/kitchen_part_list_2.csv"), file));
        app = std::make_unique<VorantaApp>(ParseLaunchArguments({file}), &prompter);
        ASSERT_FALSE(app->start().has_value());
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        prompter.asked.clear();
    }
    void TearDown() override {
        app.reset();
        DataFolderTest::TearDown();
    }
    MainWindow& window() { return *app->window(); }
    PartsPage& page() { return *window().partsPage(); }
    QTabWidget& pages() { return *qobject_cast<QTabWidget*>(window().centralWidget()); }
    Session& session() { return app->startup().session(); }
    PartModel& parts() { return session().parts(); }
    GridView& grid() { return *page().partsGrid(); }
    void showPage() {
        pages().setCurrentWidget(&page());
        QApplication::processEvents();
    }
    // The cell of the parts grid, made current the way the user would: a click on it.
    QModelIndex clickCell(int row, int column) {
        const QModelIndex index = parts().index(row, column);
        grid().scrollTo(index);
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().visualRect(index).center());
        EXPECT_EQ(grid().currentIndex(), index);
        return index;
    }
    QVariant storedPart(int key, const char* column) {
        QSqlQuery query(app->startup().data().db());
        query.prepare(QStringLiteral("SELECT [%1] FROM [Parts] WHERE [ID] = ?").arg(QLatin1String(column)));
        query.addBindValue(key);
        if (!query.exec() || !query.next()) return {};
        return query.value(0);
    }
    int keyOf(int row) { return ReadInteger(parts().record(row)[P::ID]); }

    ScriptedPrompter prompter;
    std::unique_ptr<VorantaApp> app;
};

TEST_F(PartsPageUiTest, EnteringThePageFocusesThePartsGridWithItsCountsShown) {
    EXPECT_EQ(pages().currentWidget(), window().page("layout"));
    EXPECT_EQ(pages().indexOf(&page()) + 1, pages().indexOf(window().page("layout")));
    showPage();
    EXPECT_TRUE(grid().hasFocus());
    EXPECT_TRUE(grid().currentIndex().isValid());
    EXPECT_EQ(page().findChild<QLabel*>("PartsCountLabel")->text(), "67");
    EXPECT_EQ(page().sheetGrid()->objectName(), "SheetGrid");
    EXPECT_EQ(page().offcutGrid()->objectName(), "PartialGrid");
    // Print waits for its feature; Clone, Adjust and Joinery need a part, which there is.
    EXPECT_FALSE(page().button("PartsPrintBtn")->isEnabled());
    EXPECT_TRUE(page().button("PartsJoineryBtn")->isEnabled());
    EXPECT_TRUE(page().button("PartsCloneBtn")->isEnabled());
    EXPECT_TRUE(page().button("PartsAddBtn")->isEnabled());
    EXPECT_FALSE(page().button("PartsSaveBtn")->isEnabled());
    // Typing puts the row in edit mode: Save and Cancel take over from Add, Delete and Edit.
    QTest::mouseClick(page().button("PartsEditBtn"), Qt::LeftButton);
    EXPECT_TRUE(parts().isEditing());
    EXPECT_TRUE(page().button("PartsSaveBtn")->isEnabled());
    EXPECT_FALSE(page().button("PartsAddBtn")->isEnabled());
    QTest::mouseClick(page().button("PartsCancelBtn"), Qt::LeftButton);
    EXPECT_FALSE(parts().isEditing());
}

TEST_F(PartsPageUiTest, SpaceAndAClickInTheBoxTurnACheckBoxCellOverAndSaveIt) {
    showPage();
    const int key = keyOf(2);
    const bool option = ReadBoolean(storedPart(key, "Option"));
    clickCell(2, P::Option);
    QTest::keyClick(&grid(), Qt::Key_Space);
    EXPECT_EQ(ReadBoolean(storedPart(key, "Option")), !option);
    EXPECT_FALSE(parts().isEditing());
    QTest::keyClick(&grid(), Qt::Key_Space);
    EXPECT_EQ(ReadBoolean(storedPart(key, "Option")), option);

    // Base turns over with Space, not with a click.
    clickCell(2, P::Base);
    const QPoint baseBox = grid().checkBoxRect(grid().visualRect(parts().index(2, P::Base))).center();
    const bool base = ReadBoolean(storedPart(key, "Base"));
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, baseBox);
    EXPECT_EQ(ReadBoolean(storedPart(key, "Base")), base);
    QTest::keyClick(&grid(), Qt::Key_Space);
    EXPECT_EQ(ReadBoolean(storedPart(key, "Base")), !base);

    // A click in the Flag box: the first only makes the cell current, the next one turns it over.
    const int other = keyOf(3);
    const bool flag = ReadBoolean(storedPart(other, "Flag"));
    const QPoint flagBox = grid().checkBoxRect(grid().visualRect(parts().index(3, P::Flag))).center();
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, flagBox);
    EXPECT_EQ(ReadBoolean(storedPart(other, "Flag")), flag);
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, flagBox);
    EXPECT_EQ(ReadBoolean(storedPart(other, "Flag")), !flag);
    // Beside the box nothing happens, and typing never opens an editor in a check cell.
    const QRect cell = grid().visualRect(parts().index(3, P::Flag));
    ASSERT_GT(cell.width(), grid().checkBoxRect(cell).width() + 6);
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 2, cell.center().y()));
    QTest::keyClick(&grid(), Qt::Key_Y);
    EXPECT_EQ(ReadBoolean(storedPart(other, "Flag")), !flag);
    EXPECT_EQ(grid().indexWidget(grid().currentIndex()), nullptr);

    // The sheet grid's HasGrain the same way.
    GridView& sheets = *page().sheetGrid();
    MaterialModel& materials = session().materials();
    ASSERT_GT(materials.rowCount(), 0);
    const QModelIndex grain = materials.index(0, MaterialModel::HasGrain);
    sheets.setFocus();
    sheets.setCurrentIndex(grain);
    const bool hadGrain = ReadBoolean(materials.value(0, MaterialModel::HasGrain));
    QTest::keyClick(&sheets, Qt::Key_Space);
    EXPECT_EQ(ReadBoolean(materials.value(0, MaterialModel::HasGrain)), !hadGrain);
    EXPECT_FALSE(materials.isEditing());
}

TEST_F(PartsPageUiTest, TheDialogCellsAskForTheirDialog) {
    showPage();
    QSignalSpy asked(&page(), &PartsPage::cellDialogRequested);
    // Each request opens its dialog in the window; every dialog shown is named and closed again.
    QStringList shown;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, &page(), [&shown] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            shown << dialog->objectName();
            dialog->close();
        }
    });
    closer.start();
    const QModelIndex rotation = clickCell(1, P::Rotation);
    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, grid().visualRect(rotation).center());
    QTest::keyClick(&grid(), Qt::Key_F2);
    const QModelIndex material = clickCell(1, P::Material);
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {},
                      grid().dialogButtonRect(grid().visualRect(material)).center());
    closer.stop();
    // Another cell opens its editor in the cell.
    clickCell(1, P::Description);
    QTest::keyClick(&grid(), Qt::Key_F2);
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0][0].toInt(), int(P::Rotation));
    EXPECT_EQ(asked[1][0].toInt(), int(P::Rotation));
    EXPECT_EQ(asked[2][0].toInt(), int(P::Material));
    EXPECT_EQ(shown, QStringList({"RotationFrm", "RotationFrm", "MaterialFrm"}));
    EXPECT_NE(grid().indexWidget(grid().currentIndex()), nullptr);
    QTest::keyClick(grid().indexWidget(grid().currentIndex()), Qt::Key_Escape);

    // The page itself opens the edge editor of the part for its Edging cell, and only that one.
    shown.clear();
    closer.start();
    const QModelIndex edging = clickCell(2, P::Edging);
    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, grid().visualRect(edging).center());
    closer.stop();
    EXPECT_EQ(shown, QStringList({"EdgePartFrm"}));
    ASSERT_EQ(asked.size(), 4);
    EXPECT_EQ(asked[3][0].toInt(), int(P::Edging));
}

TEST_F(PartsPageUiTest, TheQuantityTitleClickedTwiceSortsDescending) {
    showPage();
    const int current = parts().currentKey();
    QHeaderView* header = grid().horizontalHeader();
    const auto clickTitle = [&](int column) {
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    clickTitle(P::Quantity);
    EXPECT_EQ(grid().sortColumn(), 2);
    EXPECT_EQ(parts().sortFields(), "Quantity;PartID;Description;WD;HT");
    clickTitle(P::Quantity);
    EXPECT_EQ(grid().sortColumn(), -2);
    EXPECT_EQ(parts().sortFields(), "Quantity:D;PartID:D;Description:D;WD:D;HT:D");
    for (int row = 1; row < parts().rowCount(); ++row)
        EXPECT_GE(ReadInteger(parts().record(row - 1)[P::Quantity]),
                  ReadInteger(parts().record(row)[P::Quantity]));
    EXPECT_EQ(parts().currentKey(), current);
    EXPECT_EQ(grid().currentIndex().row(), parts().currentRow());
    // A title without a sort leaves the order.
    clickTitle(P::Status);
    EXPECT_EQ(grid().sortColumn(), -2);
}

TEST_F(PartsPageUiTest, AltHeldOnARotationCopiesItIntoEachRowClicked) {
    showPage();
    // Rows 0 and 4 with different rotations.
    ASSERT_TRUE(parts().setCurrentRow(0));
    ASSERT_TRUE(parts().setValue(P::Rotate, 2));
    ASSERT_TRUE(parts().save());
    ASSERT_TRUE(parts().setCurrentRow(4));
    ASSERT_TRUE(parts().setValue(P::Rotate, 1));
    ASSERT_TRUE(parts().save());
    const int target = keyOf(4);
    clickCell(0, P::Rotation);
    QTest::keyPress(&grid(), Qt::Key_Alt, Qt::AltModifier);
    const QModelIndex row4 = parts().index(4, P::Rotation);
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, Qt::AltModifier, grid().visualRect(row4).center());
    EXPECT_EQ(storedPart(target, "Rotate").toInt(), 2);
    QTest::keyRelease(&grid(), Qt::Key_Alt);
    // Forgotten with the key: a later click copies nothing, even with Alt held again.
    const int next = keyOf(5);
    const int before = storedPart(next, "Rotate").toInt();
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, Qt::AltModifier,
                      grid().visualRect(parts().index(5, P::Rotation)).center());
    EXPECT_EQ(storedPart(next, "Rotate").toInt(), before);

    // Alt let go where the grid did not see it (another window took the key): a click without Alt copies
    // nothing and forgets.
    clickCell(0, P::Rotation);
    QTest::keyPress(&grid(), Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(page().commands().altCopy().rotation(), 2);
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {},
                      grid().visualRect(parts().index(6, P::Rotation)).center());
    EXPECT_NE(storedPart(keyOf(6), "Rotate").toInt(), 2);
    EXPECT_FALSE(page().commands().altCopy().rotation().has_value());
}

TEST_F(PartsPageUiTest, TheWidthsOfTheLastRunAreAppliedAndAResizedColumnIsKept) {
    app->startup().data().settings().set<"RestorePartsGrid">(true);
    const QString file = app->startup().folder().filePath(QStringLiteral("parts.txt"));
    ASSERT_TRUE(WriteColumnWidths(file, {{QStringLiteral("Description"), 321}}, nullptr));
    showPage();
    EXPECT_EQ(grid().columnWidth(P::Description), 321);

    // A column the user drags wider is written for the next run.
    QHeaderView* header = grid().horizontalHeader();
    const int edge = header->sectionViewportPosition(P::Note) + header->sectionSize(P::Note) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    QTest::mouseMove(header->viewport(), QPoint(edge + 40, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 40, y));
    const int noteWidth = grid().columnWidth(P::Note);
    QTRY_VERIFY_WITH_TIMEOUT(ReadColumnWidths(file).size() > 1, 3000);
    const QList<ColumnWidth> kept = ReadColumnWidths(file);
    bool found = false;
    for (const ColumnWidth& column : kept) {
        if (column.field == "Note") {
            found = true;
            EXPECT_EQ(column.width, noteWidth);
        }
        EXPECT_NE(column.field, "MoreEdging") << "hidden columns are not written";
    }
    EXPECT_TRUE(found);
}

} // namespace

TEST_F(PartsPageUiTest, ADoubleClickedLayoutRowOpensItsSheetOrOffCutGrid) {
    window().show();
    pages().setCurrentIndex(pages().indexOf(window().page("layout")));
    for (const bool offcut : {true, false}) {
        emit window().layoutPanel()->layoutList()->sheetDoubleClicked(offcut);
        EXPECT_EQ(pages().currentWidget(), &page());
        QWidget* grid = offcut ? static_cast<QWidget*>(page().offcutGrid()) : page().sheetGrid();
        EXPECT_TRUE(grid->hasFocus()) << "offcut " << offcut;
        pages().setCurrentIndex(pages().indexOf(window().page("layout")));
    }
}
