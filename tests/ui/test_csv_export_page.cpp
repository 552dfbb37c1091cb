// The main window's "Csv Export" page over the kitchen example: the field list's checks through the keyboard,
// columns dragged and resized in the grid, the layout combo with Add, Update, Delete and Clear, Export and
// Esc.
#include "data_test_support.h"

#include "ui/csv_export_page.h"
#include "ui/main_window.h"
#include "ui/voranta_app.h"

#include "core/prompter.h"
#include "data/part_model.h"
#include "reports/csv_export.h"
#include "session/app_startup.h"
#include "session/csv_export_state.h"
#include "session/session.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

class CsvExportPageUiTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        const QString file = QDir(tempPath()).filePath("kitchen.csv");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORANTA_EXAMPLES "/kitchen_part_list_2.csv"), file));
        app = std::make_unique<VorantaApp>(ParseLaunchArguments({file}), &prompter);
        ASSERT_FALSE(app->start().has_value());
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        pages().setCurrentWidget(window().page(QStringLiteral("csv")));
        QApplication::processEvents();
        prompter.asked.clear();
    }
    void TearDown() override {
        app.reset();
        DataFolderTest::TearDown();
    }
    MainWindow& window() { return *app->window(); }
    CsvExportPage& page() { return *window().csvPage(); }
    QTabWidget& pages() { return *qobject_cast<QTabWidget*>(window().centralWidget()); }
    QListWidget& fields() { return *page().fieldList(); }
    QTableView& grid() { return *page().grid(); }
    QToolButton& button(const char* name) { return *page().button(QLatin1String(name)); }
    // Checks or unchecks a field as the user does: the row made current, then Space.
    void toggle(const char* title) {
        const QList<QListWidgetItem*> found = fields().findItems(QLatin1String(title), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << title;
        fields().setFocus();
        fields().setCurrentItem(found[0]);
        QTest::keyClick(&fields(), Qt::Key_Space);
    }
    QStringList gridTitles() {
        QStringList titles;
        const QHeaderView* header = grid().horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual)
            titles << grid().model()->headerData(header->logicalIndex(visual), Qt::Horizontal).toString();
        return titles;
    }

    ScriptedPrompter prompter;
    std::unique_ptr<VorantaApp> app;
};

TEST_F(CsvExportPageUiTest, FieldsDraggedAndResizedAreStoredAsTheGridShowsThem) {
    EXPECT_EQ(pages().tabText(pages().currentIndex()), QStringLiteral("Csv Export"));
    ASSERT_EQ(fields().count(), page().state().catalogueCount());
    EXPECT_EQ(page().layouts()->count(), 0);
    EXPECT_FALSE(button("UpdateCsvBtn").isEnabled());
    EXPECT_FALSE(button("ExportCsvBtn").isEnabled());
    toggle("Part ID");
    toggle("Quantity");
    toggle("Length");
    EXPECT_EQ(gridTitles(), QStringList({"Part ID", "Quantity", "Length"}));
    PartModel& parts = app->startup().session().parts();
    ASSERT_GT(parts.rowCount(), 0);
    EXPECT_EQ(grid().model()->rowCount(), parts.rowCount());
    EXPECT_EQ(grid().columnWidth(0), CsvExportState::kNewColumnWidth);
    // Space again unchecks: the column goes.
    toggle("Quantity");
    EXPECT_EQ(gridTitles(), QStringList({"Part ID", "Length"}));

    // Length dragged before Part ID and made wider.
    grid().horizontalHeader()->moveSection(1, 0);
    EXPECT_EQ(gridTitles(), QStringList({"Length", "Part ID"}));
    grid().horizontalHeader()->resizeSection(0, 140);
    EXPECT_EQ(page().state().columns(), (std::vector<CsvColumn>{{"Length", 140}, {"PartID", 80}}));
    EXPECT_EQ(grid().columnWidth(0), 140);

    prompter.texts.push_back(QStringLiteral("Saw List"));
    QTest::mouseClick(&button("AddCsvBtn"), Qt::LeftButton);
    EXPECT_EQ(page().layouts()->currentText(), QStringLiteral("Saw List"));
    EXPECT_TRUE(button("UpdateCsvBtn").isEnabled());
    EXPECT_TRUE(button("ExportCsvBtn").isEnabled());
    CsvLayouts layouts(app->startup().data().db());
    CsvLayout stored;
    ASSERT_TRUE(layouts.find(QStringLiteral("Saw List"), stored));
    EXPECT_EQ(stored.columns, (std::vector<CsvColumn>{{"Length", 140}, {"PartID", 80}}));

    // Export writes the file the grid shows and says where.
    QTest::mouseClick(&button("ExportCsvBtn"), Qt::LeftButton);
    const QStringList told = prompter.textsOf(ScriptedPrompter::Kind::Inform);
    ASSERT_EQ(told.size(), 1);
    const QString path = told[0].section(QStringLiteral("\n\n"), 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_TRUE(file.readLine().startsWith("Length,Part ID\r\n"));

    // Clear empties the grid and the checks; the stored layout stays, and Update would store none.
    QTest::mouseClick(&button("ClearCsvBtn"), Qt::LeftButton);
    EXPECT_EQ(grid().model()->columnCount(), 0);
    EXPECT_EQ(fields().currentRow(), 0);
    for (int i = 0; i < fields().count(); ++i)
        EXPECT_EQ(fields().item(i)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(button("ExportCsvBtn").isEnabled());

    // Choosing the layout in the combo shows it again with its widths.
    page().layouts()->activated(0);
    EXPECT_EQ(gridTitles(), QStringList({"Length", "Part ID"}));
    EXPECT_EQ(grid().columnWidth(0), 140);
    EXPECT_EQ(fields().findItems(QStringLiteral("Length"), Qt::MatchExactly)[0]->checkState(), Qt::Checked);

    QTest::mouseClick(&button("DeleteCsvBtn"), Qt::LeftButton);
    EXPECT_EQ(page().layouts()->count(), 0);
    EXPECT_FALSE(button("DeleteCsvBtn").isEnabled());
    EXPECT_FALSE(layouts.find(QStringLiteral("Saw List"), stored));

    // Esc goes back to the layout page.
    grid().setFocus();
    QTest::keyClick(&grid(), Qt::Key_Escape);
    EXPECT_EQ(pages().currentWidget(), window().page(QStringLiteral("layout")));
}

} // namespace
