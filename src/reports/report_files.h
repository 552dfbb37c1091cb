#pragma once
// A report as a file of another kind than PDF: HTML, CSV or RTF, written from the report's text (its lines,
// tables and pictures) rather than its pages. Every text is escaped for its format.

#include "reports/report_layout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

enum class ReportFileKind { Pdf, Html, Csv, Rtf };

// "pdf", "html", "csv" or "rtf": the kind's file suffix, and the kind a suffix names (letter case aside).
QString ReportFileSuffix(ReportFileKind kind);
std::optional<ReportFileKind> ReportFileKindOf(const QString& suffix);

// An HTML 5 page, UTF-8: the header values, each line of text a paragraph, each table a table (a row
// printed in colour keeps its colour), each picture a PNG inside the page.
QString ReportHtml(const ReportLayout& layout);
// RFC 4180 lines: the header values, then one line per line of text and per row of a table (its header
// and totals too); pictures are left out.
QStringList ReportCsvLines(const ReportLayout& layout);
// An RTF document (ASCII; other characters as \uN\'3f escapes) of the layout's paper: the same paragraphs,
// tables and pictures as the HTML.
QByteArray ReportRtf(const ReportLayout& layout);
// Text of RTF with its special characters escaped.
QByteArray RtfEscaped(const QString& text);

// Writes the report as a file of that kind, replacing a file of that name only when complete; the
// folder is made when missing.
bool WriteReportFile(const ReportLayout& layout, ReportFileKind kind, const QString& path,
                     QString* error = nullptr);
