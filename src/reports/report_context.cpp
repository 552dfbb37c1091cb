// What the reports read of the settings.
#include "reports/report_context.h"

#include "data/data_module.h"
#include "data/settings.h"

#include <QFont>
#include <QSqlQuery>
#include <QVariant>

// Installs the plan fonts' substitutes first, then the report font's; Qt tries a substitute list
// in the order given when the named family is missing.
void InstallReportFontStandIns() {
    InstallPlanFontStandIns();
    QFont::insertSubstitutions(
        QStringLiteral("MS Sans Serif"),
        {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
}

// The note comes from a bound query on the current job id; when the query fails or finds no row,
// jobNote stays empty. An empty FontName falls back to Arial.
ReportContext ReportContextOf(const DataModule& data, const Translator& translate) {
    const Settings& s = data.settings();
    ReportContext c;
    c.db = data.db();
    c.projectId = data.currentJobId();
    c.jobName = data.currentJobName();
    QSqlQuery q(c.db);
    q.prepare(QStringLiteral("SELECT [Note] FROM [Project] WHERE [ProjectID] = ?"));
    q.addBindValue(c.projectId);
    if (q.exec() && q.next()) c.jobNote = q.value(0).toString();
    c.unit = data.lengthUnit();
    // UseSquareFeet picks the area unit from the display unit together with MetricArea.
    c.squareFeet = UseSquareFeet(c.unit, s.get<"MetricArea">());
    c.paper = ReportPaperFromSetting(int(s.get<"PaperSize">()));
    const QString family = s.get<"FontName">();
    c.fontFamily = family.isEmpty() ? QStringLiteral("Arial") : family;
    c.translate = translate;
    return c;
}

PrintTableOptions PrintTableOptionsOf(const DataModule& data, const Translator& translate) {
    const Settings& s = data.settings();
    PrintTableOptions o;
    o.unit = data.lengthUnit();
    o.squareFeet = UseSquareFeet(o.unit, s.get<"MetricArea">());
    o.trim = s.get<"TrimSheets">();
    o.thumbNails = int(s.get<"ThumbNails">());
    o.barCode = s.get<"BarCode">();
    o.projectId = data.currentJobId();
    o.translate = translate;
    return o;
}

CutPlanOptions CutPlanOptionsOf(const DataModule& data, bool showCuts) {
    const Settings& s = data.settings();
    CutPlanOptions o;
    o.style.partFill = StoredColor(s.get<"PartColor">());
    o.style.rotatedFill = StoredColor(s.get<"RotatedColor">());
    o.style.colorRotated = s.get<"ColorRotatedParts">();
    o.style.background = Qt::white;
    o.style.unit = data.lengthUnit();
    // A FontSize of zero or below gives 8 points.
    o.style.fontSize = s.get<"FontSize">() > 0 ? int(s.get<"FontSize">()) : 8;
    o.style.text.printedId = int(s.get<"PrintedID">());
    o.color = s.get<"PrintColor">();
    // Layout2 is kept to 0..3: a stored 5 gives 3, a stored -1 gives 0.
    o.layout = std::clamp(int(s.get<"Layout2">()), 0, 3);
    o.showCuts = showCuts;
    return o;
}

const LabelTemplate& LabelTemplateOf(const DataModule& data, bool brantel) {
    const Settings& s = data.settings();
    return ChooseLabelTemplate(int(s.get<"PaperSize">()), int(s.get<"LabelCount">()), brantel);
}
