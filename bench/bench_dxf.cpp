// Writing one sheet file as the cut-plan export does: 40 parts, each with its outline, 24 shelf holes, two
// slots and a three-digit label with its edge symbols, saved to disk; holes and glyphs drawn or as blocks.

#include "dxf/block_names.h"
#include "dxf/dxf_writer.h"
#include "dxf/stroke_labels.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

// Called once per registered case below: with blocks, the holes get a block name and the labels a
// block prefix, and without them both stay empty QStrings. With preview, the writer also collects
// its shapes into the TPreview.
void writeSheet(benchmark::State& state, bool blocks, bool preview) {
    QTemporaryDir dir;
    TDxf dxf;
    dxf.writeThickness = true;
    TPreview shapes;
    if (preview) dxf.SetPreview(&shapes);
    const QString holeBlock =
        blocks ? HoleBlockName(QStringLiteral("default"), QStringLiteral("Shelf"), 12, 5) : QString();
    const QString path = dir.filePath(QStringLiteral("18 - MDF_001.dxf"));
    qint64 lines = 0;
    // Each iteration writes the same path in the temporary folder again, so the time includes
    // saving the file in EndFile.
    for (auto _ : state) {
        // Clearing first keeps the preview from growing from one iteration to the next.
        shapes.ClearPreview();
        dxf.BeginFile(path, 0, {}, 0, false, false, false, kSheetFilePartType, 2440, 1220);
        dxf.WriteRectangle(QStringLiteral("Sheet"), 255, -18, 0, 0, 2440, 1220);
        for (int part = 0; part < 40; ++part) {
            // The 40 parts form a grid of 8 columns (part % 8) by 5 rows (part / 8), 300 and 240
            // apart. The last part, 39, sits at 2110, 970, so its 290 x 230 outline ends at 2400,
            // 1200, inside the 2440 x 1220 sheet.
            dxf.SetOrigin(300, 10 + (part % 8) * 300, 10 + (part / 8) * 240);
            dxf.WriteRectangle(QStringLiteral("Box Parts"), preview_colour::Green, -18, 0, 0, 290, 230);
            for (int i = 0; i < 24; ++i)
                dxf.WriteHole(QStringLiteral("Shelf Holes"), preview_colour::Green, holeBlock, 5, -12,
                              37 + (i % 12) * 20, i < 12 ? 37 : 193);
            dxf.WriteSlotC(QStringLiteral("Dado"), preview_colour::Blue, false, 8, -6, 20, 100, 250, 0);
            dxf.WriteSlotC(QStringLiteral("Dado"), preview_colour::Blue, true, 8, -6, 140, 20, 0, 190);
            LabelRequest label;
            label.choice = 5;
            label.cabinet = QString::number(100 + part);
            label.length = 290;
            label.width = 230;
            label.edgeSymbols = {1, 2, 3, 4};
            label.layer = QStringLiteral("Labels");
            label.blockPrefix = blocks ? QStringLiteral("defaultLabels") : QString();
            WriteLabel(dxf, label, LabelSettings{});
        }
        // Read before EndFile, so the counter reports the line count of the last iteration's
        // sheet.
        lines = dxf.lines().size();
        QString error;
        if (!dxf.EndFile(&error)) state.SkipWithError(error.toStdString().c_str());
    }
    state.counters["lines"] = static_cast<double>(lines);
    // One sheet file counts as one item.
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK_CAPTURE(writeSheet, drawn, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeSheet, blocks, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeSheet, drawn_with_preview, false, true)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
