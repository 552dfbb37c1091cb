// The material summary's figures on a small job, the print tables of the cut plans, the paper sizes, page
// headers repeated over page breaks, and the report texts found again in the PDF.
#include "report_test_tools.h"

#include "optimizer/material.h"
#include "reports/print_tables.h"
#include "reports/reports.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <memory>

namespace {

// A material of one stock piece per size given, each holding the parts given for it.
struct PieceSpec {
    double length, width;
    bool offCut;
    std::vector<std::pair<double, double>> parts;
};

// Builds one material whose sheet costs costHundredths hundredths, so 10000 is a price of 100.00.
// The 18 passed here leads the panel text "18 - White - 1220 x 2440". Parts sit side by side along
// x, each 3 past the last part's end, which matches the kerf.
std::unique_ptr<TMaterial> MakeMaterial(const QString& name, double sheetLength, double sheetWidth,
                                        double costHundredths, const std::vector<PieceSpec>& pieces,
                                        double trim = 0) {
    auto m = std::make_unique<TMaterial>(7, name, 18);
    m->setSheet({3, costHundredths, sheetWidth, sheetLength, false});
    tPack& run = *m->run;
    run.trim = trim;
    run.kerf = 3;
    // Pre-incremented below, so the first part is 101 and is described as "Panel 101".
    int id = 100;
    for (const PieceSpec& s : pieces) {
        const int sheet = run.AddStock(s.length, s.width, s.offCut);
        double x = 0;
        for (const auto& [length, width] : s.parts) {
            TPart& p = run.partStore.emplace_back();
            p.sheet = sheet;
            // The part's sequence is its index in run.parts, taken before it is pushed.
            p.sequence = int(run.parts.size());
            p.length = p.originalLength = length;
            p.width = p.originalWidth = width;
            p.x = x;
            p.partId = ++id;
            auto details = std::make_shared<TPartDetails>();
            details->PartID = QString::number(id);
            details->Description = QStringLiteral("Panel %1").arg(id);
            p.details = details;
            x += length + 3;
            run.parts.push_back(&p);
        }
    }
    // The reserve sheet holds no parts, so the summary leaves it out. Two pieces give two rows in
    // the first test, and one filled piece gives one row in the second.
    run.AddStock(sheetLength - 2 * trim, sheetWidth - 2 * trim, false); // the reserve sheet
    m->checked = true;
    // The strategy shows in the material summary text as "Strategy(Prefer Cross Cuts)".
    m->strategy = Strategy::PreferCrossCuts;
    return m;
}

// The job name ends in "_part_list_2", which the title must drop. The fixed time prints as "Dec
// 13, 2026 18:05".
ReportContext Context(ReportPaper paper = ReportPaper::Letter) {
    ReportContext c;
    c.jobName = QStringLiteral("Miller Kitchen_part_list_2");
    c.paper = paper;
    c.now = QDateTime(QDate(2026, 12, 13), QTime(18, 5));
    return c;
}

// The off cut's area, 1220 x 1220, is half of 2440 x 1220, so it costs 50.00. Its part covers 1220
// x 610, half the off cut, giving waste 0.5 and a waste cost of 0.5 x 50 = 25.
TEST(MaterialSummary, AFullyCoveredSheetHasNoWasteAndAnOffCutCostsItsShare) {
    // A full sheet covered by one part, an off cut of half the sheet's area with a part on a quarter of it.
    const auto m = MakeMaterial(QStringLiteral("White"), 2440, 1220, 10000,
                                {{2440, 1220, false, {{2440, 1220}}}, {1220, 1220, true, {{1220, 610}}}});
    // The second argument is the trim, which is 0 here.
    const std::vector<SummaryRow> rows = BuildSummaryRows({m.get()}, 0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_DOUBLE_EQ(rows[0].waste, 0.0);
    EXPECT_DOUBLE_EQ(rows[0].sheetCost, 100.0);
    EXPECT_DOUBLE_EQ(rows[0].wasteCost, 0.0);
    // Twice 2440 plus 1220 gives 7320.
    EXPECT_DOUBLE_EQ(rows[0].perimeter, 2 * (2440 + 1220));
    EXPECT_DOUBLE_EQ(rows[1].sheetCost, 50.0); // half the area, half the price
    EXPECT_DOUBLE_EQ(rows[1].waste, 0.5);
    EXPECT_DOUBLE_EQ(rows[1].wasteCost, 25.0);
    EXPECT_EQ(rows[1].partsCount, 1);
    const SummaryTotals t = SumSummary(rows);
    // Total waste is weighted by area, not the mean of the rows. The parts cover 3721000 of
    // 4465200, exactly 5/6, so the waste is 1/6 and not 0.25.
    EXPECT_DOUBLE_EQ(t.waste, 1 - (2440.0 * 1220 + 1220.0 * 610) / (2440.0 * 1220 + 1220.0 * 1220));
    EXPECT_DOUBLE_EQ(t.sheetCost, 150.0);

    // The printed summary says so.
    QTemporaryDir dir;
    const std::optional<ReportLayout> layout = SummaryReport(Context(), rows);
    ASSERT_TRUE(layout);
    const QString pdf = dir.filePath(QStringLiteral("summary.pdf"));
    QString error;
    ASSERT_TRUE(layout->writePdf(pdf, &error)) << error.toStdString();
    const QString text = PdfText(pdf);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Returns the first PDF line holding both strings, or an empty string if none does. This
    // relies on PdfText keeping a table row on one line.
    const auto lineWith = [&](const QString& a, const QString& b) {
        for (const QString& l : lines)
            if (l.contains(a) && l.contains(b)) return l;
        return QString();
    };
    // The full sheet's row: waste 0.0% and the whole price; the off cut's 50.0% and half the price.
    EXPECT_FALSE(lineWith(QStringLiteral(" 0.0%"), QStringLiteral("100.00")).isEmpty()) << text.toStdString();
    EXPECT_FALSE(lineWith(QStringLiteral("50.0%"), QStringLiteral("50.00")).isEmpty()) << text.toStdString();
    // The title without "_part_list_2", the caption and the time.
    EXPECT_TRUE(text.contains(QStringLiteral("Miller Kitchen"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("_part_list_2")));
    EXPECT_TRUE(text.contains(QStringLiteral("Material Summary")));
    EXPECT_TRUE(text.contains(QStringLiteral("Dec 13, 2026 18:05")));
}

// The stock pieces are the sheet less twice the trim of 10, that is 2420 x 1200. With the trim
// passed in, the rows show 2440 x 1220. Waste uses that full area: 1 - 500000 / 2976800, about
// 0.832.
TEST(MaterialSummary, TrimIsAddedBackToTheSheetAndEmptySheetsAreLeftOut) {
    const auto m = MakeMaterial(QStringLiteral("Oak"), 2440, 1220, 20000,
                                {{2420, 1200, false, {{1000, 500}}}, {2420, 1200, false, {}}}, 10);
    const std::vector<SummaryRow> rows = BuildSummaryRows({m.get()}, 10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0].length, 2440);
    EXPECT_DOUBLE_EQ(rows[0].width, 1220);
    EXPECT_DOUBLE_EQ(rows[0].sheetCost, 200.0);
    EXPECT_DOUBLE_EQ(rows[0].waste, 1 - 500000.0 / (2440.0 * 1220));
    // With no rows at all there is no summary layout.
    EXPECT_FALSE(SummaryReport(Context(), {}));
}

TEST(ReportTexts, TitleAndTime) {
    EXPECT_EQ(ReportTitle(QStringLiteral("Kitchen_part_list_2")), QStringLiteral("Kitchen"));
    // Every occurrence of "_part_list_2" is removed, not just a trailing one.
    EXPECT_EQ(ReportTitle(QStringLiteral("A_part_list_2_part_list_2 B")), QStringLiteral("A B"));
    // Hours and minutes are padded to two digits; the day is not.
    EXPECT_EQ(ReportTime(QDateTime(QDate(2026, 3, 5), QTime(7, 9))), QStringLiteral("Mar 5, 2026 07:09"));
}

TEST(ReportPaper, PaperSizeChoosesLetterOrA4) {
    QTemporaryDir dir;
    const auto m =
        MakeMaterial(QStringLiteral("White"), 2440, 1220, 10000, {{2440, 1220, false, {{800, 300}}}});
    const std::vector<SummaryRow> rows = BuildSummaryRows({m.get()}, 0);
    const struct {
        int setting;
        double width, height;
    } cases[] = {{0, 612, 792}, {1, 595.276, 841.89}, {7, 612, 792}};
    for (const auto& c : cases) {
        const std::optional<ReportLayout> layout =
            SummaryReport(Context(ReportPaperFromSetting(c.setting)), rows);
        ASSERT_TRUE(layout);
        const QString pdf = dir.filePath(QStringLiteral("p%1.pdf").arg(c.setting));
        ASSERT_TRUE(layout->writePdf(pdf));
        const QSizeF size = PdfPageSize(pdf);
        EXPECT_NEAR(size.width(), c.width, 0.5) << c.setting;
        EXPECT_NEAR(size.height(), c.height, 0.5) << c.setting;
    }
}

TEST(ReportLayoutPages, ALongTableRepeatsItsColumnHeaderOnEveryPage) {
    ReportLayout layout(ReportPaper::A4, QStringLiteral("Arial"));
    layout.setHeader(
        {QStringLiteral("Job"), QStringLiteral("Long"), QStringLiteral("now"), QStringLiteral("Page"), {}});
    ReportTable table(layout, {{QStringLiteral("Number"), 30}, {QStringLiteral("Word"), -1}});
    table.addHeader();
    for (int i = 1; i <= 150; ++i)
        table.addRow({QString::number(i), QStringLiteral("row%1").arg(i)});
    // Each page lists the indices of its texts. Index 0 is the column header, so every page
    // starting with 0 shows the header repeated.
    const std::vector<std::vector<int>> pages = layout.paginate();
    ASSERT_GE(pages.size(), 3u);
    int rows = 0;
    for (const std::vector<int>& page : pages) {
        EXPECT_EQ(page.front(), 0); // the header first
        rows += int(page.size()) - 1;
    }
    // The 150 rows, less one header per page, add up exactly, so no row is dropped or printed
    // twice.
    EXPECT_EQ(rows, 150); // every row once
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    ASSERT_TRUE(layout.writePdf(pdf));
    int pdfPages = 0;
    PdfPageSize(pdf, &pdfPages);
    EXPECT_EQ(pdfPages, int(pages.size()));
    // Reads only the last page's text, which must carry the header, the final row and "Page N /
    // N".
    const QString last = PdfText(pdf, pdfPages);
    EXPECT_TRUE(last.contains(QStringLiteral("Number")));
    EXPECT_TRUE(last.contains(QStringLiteral("row150")));
    EXPECT_TRUE(last.contains(QStringLiteral("Page %1 / %1").arg(pdfPages))) << last.toStdString();
}

TEST(CutPlanTables, SheetTextsAndPiecesWithTheirOwnSizes) {
    // One turned piece: on the sheet it lies 300 along and 800 across; its own length is 800.
    const auto m =
        MakeMaterial(QStringLiteral("White"), 2440, 1220, 10000, {{2440, 1220, false, {{300, 800}}}});
    TPart& p = *m->run->parts[0];
    // Marks the part as turned while its size on the sheet stays 300 x 800. The table must print
    // its own length 800 and width 300.
    p.rotated = true;
    p.originalLength = 800;
    p.originalWidth = 300;
    PrintTableOptions o;
    const PrintTables t = FillPrintTables({m.get()}, o, 2);
    ASSERT_EQ(t.sheets.size(), 1u);
    ASSERT_EQ(t.pieces.size(), 3u);
    // The two rows before the part are blank, and the first has edge value -2.
    EXPECT_TRUE(t.pieces[0].blank && t.pieces[1].blank);
    EXPECT_EQ(t.pieces[0].edge[0], -2);
    const PieceRow& r = t.pieces[2];
    EXPECT_EQ(r.length_, QStringLiteral("800"));
    EXPECT_EQ(r.width_, QStringLiteral("300"));
    EXPECT_EQ(r.item, 1);
    EXPECT_EQ(r.sheetId, 1);
    // The plan number is followed by its count in brackets; the next test gets "1(2)" for two
    // identical plans.
    EXPECT_EQ(t.sheets[0].planNumber, QStringLiteral("1(1)"));
    EXPECT_EQ(t.sheets[0].panel, QStringLiteral("18 - White - 1220 x 2440"));
    // The area 800 x 300 = 240000 mm² is 0.24 m². Waste is 1 - 240000 / 2976800, which is 91.94%.
    EXPECT_EQ(t.sheets[0].summary,
              QStringLiteral("Sheet(1) -  Width(1220) -  Length(2440) -  Parts(1) -  Area(0.24 Sq M) - "
                             "Waste(91.94%)"));
    EXPECT_EQ(t.materials[0].summary,
              QStringLiteral("Strategy(Prefer Cross Cuts)  -  Sliding Window(0)  -  Level 3(Un Checked)  -  "
                             "Sort Parts(By Width)  -  Level 1(Cross Cut)  -  Level 2(Cross Cut 1)"));

    // The cut plans print the picture, the texts and the cuts under it.
    QTemporaryDir dir;
    CutPlanOptions options;
    options.showCuts = true;
    QString error;
    const std::optional<ReportLayout> layout = CutPlanReport(Context(), t, options, &error);
    ASSERT_TRUE(layout) << error.toStdString();
    const QString pdf = dir.filePath(QStringLiteral("plans.pdf"));
    ASSERT_TRUE(layout->writePdf(pdf));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("18 - White - 1220 x 2440"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Cuts")));
    EXPECT_TRUE(text.contains(QStringLiteral("1. X"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Panel 101")));
    // Width before Length in the captions, each over its own dimension.
    const QStringList lines = text.split(QLatin1Char('\n'));
    int rowsFound = 0;
    for (const QString& l : lines)
        if (l.trimmed().endsWith(QStringLiteral("Panel 101")) && !l.contains(QLatin1Char('='))) {
            ++rowsFound;
            EXPECT_GE(l.indexOf(QStringLiteral("300")), 0) << l.toStdString();
            EXPECT_LT(l.indexOf(QStringLiteral("300")), l.indexOf(QStringLiteral("800"))) << l.toStdString();
        }
    EXPECT_EQ(rowsFound, 1) << text.toStdString();
}

TEST(CutPlanTables, IdenticalPlansPrintOnceWithTheirCountAndLabelsCoverEverySheet) {
    const auto m = MakeMaterial(QStringLiteral("White"), 2440, 1220, 10000,
                                {{2440, 1220, false, {{800, 300}}},
                                 {2440, 1220, false, {{800, 300}}},
                                 {2440, 1220, false, {{500, 300}}}});
    // Plans are numbered before the tables are filled. The unique tables then give the two sheets
    // with an 800 x 300 part one plan, with a count of 2.
    m->run->NumberPlans();
    PrintTableOptions o;
    o.thumbNails = 0; // unique cut plans
    const PrintTables unique = FillPrintTables({m.get()}, o);
    ASSERT_EQ(unique.sheets.size(), 2u);
    EXPECT_EQ(unique.sheets[0].planNumber, QStringLiteral("1(2)"));
    EXPECT_EQ(unique.sheets[1].planNumber, QStringLiteral("2(1)"));
    // The material still counts all three sheets, though only two plans print.
    EXPECT_EQ(unique.materials[0].sheets, 3);
    o.thumbNails = 2; // every sheet: what the labels take
    const PrintTables every = FillPrintTables({m.get()}, o);
    ASSERT_EQ(every.sheets.size(), 3u);
    EXPECT_EQ(every.pieces.size(), 3u);
    EXPECT_EQ(every.sheets[2].planNumber, QStringLiteral("3(1)"));
}

TEST(ReportFiles, NamesGoThroughTheSafeNameHelper) {
    // A "/" becomes "_" and the suffix ".pdf" is added. A name made only of dots turns each dot to
    // "_", while dots before other characters stay.
    EXPECT_EQ(ReportFilePath(QStringLiteral("/data/Jobs"), QStringLiteral("../x"), QStringLiteral("CutPlan")),
              QStringLiteral("/data/Jobs/.._x/CutPlan.pdf"));
    EXPECT_EQ(ReportFilePath(QStringLiteral("/data/Jobs"), QStringLiteral(".."), QStringLiteral("a/b")),
              QStringLiteral("/data/Jobs/__/a_b.pdf"));
}

TEST(CutPlanTables, UseCodeNotDescListsTheShortCodesUnderCode) {
    // Three pieces: a plain part (type 6), a drawer front (type 20) and the same front marked a pull-out.
    const auto m = MakeMaterial(QStringLiteral("White"), 2440, 1220, 10000,
                                {{2440, 1220, false, {{600, 300}, {500, 200}, {400, 200}}}});
    m->run->parts[0]->PartType = 6;
    m->run->parts[1]->PartType = 20;
    m->run->parts[2]->PartType = 20;
    // A copy, so the pull-out mark reaches only the third piece's details.
    auto pullOut = std::make_shared<TPartDetails>(*m->run->parts[2]->details);
    pullOut->Doors[2] = 1;
    m->run->parts[2]->details = pullOut;
    PrintTableOptions o;
    // The callback gives "DF20" for both type 20 pieces. The pull-out shows "PF20", so that change
    // comes from filling the tables, not from the callback.
    o.partCode = [](int type) { return type == 6 ? QStringLiteral("LS") : QStringLiteral("DF%1").arg(type); };
    const auto codes = [&] {
        QStringList out;
        for (const PieceRow& r : FillPrintTables({m.get()}, o).pieces)
            out << r.codeDesc;
        return out;
    };
    const auto headers = [&](bool useCode) {
        ReportContext c = Context();
        c.useCode = useCode;
        const std::optional<ReportLayout> layout = CutPlanReport(c, FillPrintTables({m.get()}, o), {});
        EXPECT_TRUE(layout);
        QStringList captions;
        // Keeps the cells of the last header text found.
        for (const ReportText& t : layout->texts())
            if (t.kind == ReportText::Kind::Header) captions = t.cells;
        return captions;
    };
    EXPECT_EQ(codes(), QStringList({"Panel 101", "Panel 102", "Panel 103"}));
    EXPECT_EQ(headers(false).mid(0, 5), QStringList({"Width", "Length", "Description", "Cab", "Note"}));
    // The table options pick what codeDesc holds, while the context's useCode picks the caption,
    // "Code" or "Description". The two are set apart.
    o.useCode = true;
    EXPECT_EQ(codes(), QStringList({"LS", "DF20", "PF20"}));
    EXPECT_EQ(headers(true).mid(0, 5), QStringList({"Width", "Length", "Code", "Cab", "Note"}));
    // Three pieces to a row: the captions repeat three times.
    EXPECT_EQ(headers(true).count(QStringLiteral("Code")), 3);
}

} // namespace
