#pragma once
// Part labels and cabinet labels on standard label sheets: the sheet templates with their geometry in
// millimetres, the colours of the edge bars, Code 128 bar codes (libzint) and the cabinet labels' texts.

#include "core/units.h"
#include "reports/print_tables.h"
#include "reports/report_layout.h"

#include <QImage>
#include <QPageSize>
#include <QSqlDatabase>

#include <array>
#include <optional>
#include <span>
#include <vector>

enum class LabelTemplateId { Letter30, A4_30, A4_24, L7159, Alternative };

struct LabelTemplate {
    LabelTemplateId id;
    const char* name; // as the command line names it
    ReportPaper paper;
    double left, top; // margins, millimetres
    double labelWidth, labelHeight;
    std::array<double, 3> columnX; // from the left margin
    int perPage;
    bool barCode; // the alternative template shows a coloured shape instead
};

std::span<const LabelTemplate> LabelTemplates();
const LabelTemplate& LabelTemplateOf(LabelTemplateId id);
// By name, letter case aside; none for an unknown name.
const LabelTemplate* FindLabelTemplate(const QString& name);
// The template the settings choose: the Brantel switch, else PaperSize (0 Letter, 1 A4) with LabelCount
// (0 "24", 1 "30", 2 "L7159").
const LabelTemplate& ChooseLabelTemplate(int paperSize, int labelCount, bool brantel);

// The label at that index of a page (0 .. perPage - 1; three to a row, left to right, then down), in
// millimetres on the page.
QRectF LabelRect(const LabelTemplate& t, int indexOnPage);
// The skip count typed: a number read from the text (anything else 0), kept between 0 and the labels of
// one page less one, so that at least one label of the first page is printed.
int ClampLabelSkip(const QString& typed, const LabelTemplate& t);
int ClampLabelSkip(int skip, const LabelTemplate& t);

// The colour of an edge bar from its edge value: the value itself when above -1, white for a blank label
// (-2), a very light grey for no edging (-1 and other values at or below -1). 0x00BBGGRR.
int EdgeBarColour(double edge);
// The edges shown by the bottom, top, left and right bars (0-based): 0, 1, 2, 3, with left and right
// exchanged for part types 7 (right side) and 34 (right door).
std::array<int, 4> EdgeBarEdges(int partType);

// The modules of a Code 128 symbol as rectangles (x, width in modules; the height is the symbol's), from
// libzint; false with the reason when the text cannot be encoded.
struct BarModules {
    std::vector<std::pair<double, double>> bars; // x and width, in modules
    double width = 0;                            // modules, quiet zones excluded
};
bool EncodeCode128(const QString& text, BarModules& out, QString* error = nullptr);
// Paints the bar code into the millimetre box (narrowest bar at most maxModuleMm wide, centred, with quiet
// zones of ten modules on both sides kept inside the box).
void PaintBarCode(ReportPainter& p, const QRectF& mm, const BarModules& modules, double maxModuleMm = 0.4);

// Part labels: one per row of the pieces (blank rows leave their place empty and white).
class PartLabels {
public:
    PartLabels(const LabelTemplate& t, std::vector<PieceRow> pieces, const QString& fontFamily);
    int pageCount() const;
    int labelCount() const { return int(m_pieces.size()); }
    bool render(QPagedPaintDevice& device, QString* error = nullptr) const;
    bool writePdf(const QString& path, QString* error = nullptr) const;

private:
    void paintLabel(ReportPainter& p, const QRectF& r, const PieceRow& piece) const;
    const LabelTemplate& m_t;
    std::vector<PieceRow> m_pieces;
    QString m_family;
};

// "Skipped: %d, Label Count: %d".
namespace label_text {
inline constexpr char kSkipCaption[] = "Skipping Labels";
inline constexpr char kSkipPrompt[] = "Number";
inline constexpr char kSkipped[] = "Skipped: %1, Label Count: %2";
inline constexpr char kCabinetImage[] = "Cabinet Image";
inline constexpr char kWithDoors[] = "Cabinet with Doors";
inline constexpr char kWithoutDoors[] = "Cabinet without Doors";
} // namespace label_text

// Cabinet labels: two columns per page.
struct CabinetLabelTemplate {
    ReportPaper paper;
    double left, top;
    double columnWidth, labelHeight;
    int perPage;
};
const CabinetLabelTemplate& CabinetLabelTemplateOf(ReportPaper paper);
QRectF CabinetLabelRect(const CabinetLabelTemplate& t, int indexOnPage);

struct CabinetPart {
    double qty = 0;
    double wd = 0, ht = 0;
    QString description;
};
struct CabinetLabel {
    int cabNum = 0;
    QString model, title, dimensions, note, modelStr;
    QImage picture;
    std::vector<CabinetPart> parts;
};
// "2DO_1SH": the non-zero counts of doors, drawers, pull-outs and shelves.
QString CabinetModelString(int doors, int drawers, int pullouts, int shelves);
// The cabinets of the job with their carcass parts; the picture with or without doors, else the library's
// "<Model>_s.png" in libraryFolder, else none. Reads only.
bool ReadCabinetLabels(const QSqlDatabase& db, int projectId, LengthUnit unit, bool withoutDoors,
                       const QString& libraryFolder, std::vector<CabinetLabel>& out,
                       QString* error = nullptr);

class CabinetLabels {
public:
    CabinetLabels(ReportPaper paper, std::vector<CabinetLabel> labels, LengthUnit unit,
                  const QString& fontFamily);
    int pageCount() const;
    bool render(QPagedPaintDevice& device, QString* error = nullptr) const;
    bool writePdf(const QString& path, QString* error = nullptr) const;

private:
    const CabinetLabelTemplate& m_t;
    std::vector<CabinetLabel> m_labels;
    LengthUnit m_unit;
    QString m_family;
};
