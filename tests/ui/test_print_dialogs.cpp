// The printing dialogs: the assembly list's sections as bits, the cabinet picture choice, and the preview's
// printer set to the document's paper without margins.
#include "ui/print_dialogs.h"

#include "session/print_commands.h"

#include <QCheckBox>
#include <QPageLayout>
#include <QPrinter>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// All four boxes start ticked, so sections() is 1|2|4|8 = 15. Each box is cleared in turn, and
// only its own bit may drop: clearing cbHardware gives 15 & ~4 = 11. The box is ticked again
// before the next case, so every case starts from 15.
TEST(PrintDialogs, AssemblySectionsAreTheTickedBoxesBits) {
    AssemblyDialog dialog;
    EXPECT_EQ(dialog.sections(), 15);
    const struct {
        const char* box;
        int bit;
    } boxes[] = {{"cbDoors", 1}, {"cbDrawerBoxes", 2}, {"cbHardware", 4}, {"cbParts", 8}};
    for (const auto& b : boxes) {
        auto* box = dialog.findChild<QCheckBox*>(QLatin1String(b.box));
        ASSERT_TRUE(box) << b.box;
        box->setChecked(false);
        EXPECT_EQ(dialog.sections(), 15 & ~b.bit) << b.box;
        box->setChecked(true);
    }
    // Only "Show Hardware".
    for (const auto& b : boxes)
        dialog.findChild<QCheckBox*>(QLatin1String(b.box))->setChecked(b.bit == 4);
    // Only cbHardware is still ticked; bits 1, 2 and 8 are off, which leaves 4.
    EXPECT_EQ(dialog.sections(), 4);
}

// Neither picture choice is ticked by the test at first, and withoutDoors() is false; ticking
// rbWithoutDoors turns it true.
TEST(PrintDialogs, CabinetPictureChoice) {
    CabinetLabelsDialog dialog;
    EXPECT_FALSE(dialog.withoutDoors());
    dialog.findChild<QRadioButton*>(QStringLiteral("rbWithoutDoors"))->setChecked(true);
    EXPECT_TRUE(dialog.withoutDoors());
}

// The paint callback only counts calls and reports success. The check is on the preview's setup:
// its object name, a title taken from the document's name, and a printer on A4 with fullPage set.
TEST(PrintDialogs, ThePreviewPrintsOnTheDocumentsPaper) {
    int painted = 0;
    PrintDocument document{QStringLiteral("Summary"), QPageSize(QPageSize::A4),
                           [&](QPagedPaintDevice&, QString*) {
                               ++painted;
                               return true;
                           }};
    ReportPreview preview(document);
    EXPECT_EQ(preview.objectName(), QStringLiteral("PreviewFrm"));
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Summary"));
    const QPageLayout layout = preview.printer()->pageLayout();
    EXPECT_EQ(layout.pageSize().id(), QPageSize::A4);
    EXPECT_TRUE(preview.printer()->fullPage());
}

} // namespace
