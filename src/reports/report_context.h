#pragma once
// The report context, print-table options and plan picture style the settings of the open database give.

#include "reports/labels.h"
#include "reports/print_tables.h"
#include "reports/reports.h"

class DataModule;

// Fonts the reports name ("MS Sans Serif", Arial) drawn by their metric twins where they are missing.
void InstallReportFontStandIns();

// The current job, its note, the display unit and area unit, PaperSize and FontName.
ReportContext ReportContextOf(const DataModule& data, const Translator& translate);
// The unit, area unit, TrimSheets, ThumbNails and BarCode settings, and the current job.
PrintTableOptions PrintTableOptionsOf(const DataModule& data, const Translator& translate);
// The plan pictures of the cut plans: colours, font size, PrintColor and Layout2 ("Print Nest Orientation").
CutPlanOptions CutPlanOptionsOf(const DataModule& data, bool showCuts);
// The template of the part labels: the Brantel switch of config.ini, else PaperSize and LabelCount.
const LabelTemplate& LabelTemplateOf(const DataModule& data, bool brantel);
