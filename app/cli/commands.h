#pragma once
// The sub-commands of the command-line tool; each returns the process exit code. Each has one option
// table (its CliCommand), from which both its parsing and its --help come.

#include "cli_options.h"

#include <QStringList>

// Exit codes: 0 done, 1 a value did not evaluate, 2 bad input or usage, 3 a packed layout failed its check,
// 130 cancelled by Ctrl+C (nothing was stored).
inline constexpr int kExitCancelled = 130;

extern const CliCommand kEvalCommand;
int EvalCommand(const QStringList& args);
extern const CliCommand kPackCommand;
int PackCommand(const QStringList& args);
// db info: where the data lives and what the database holds; db init: creates a fresh data folder.
extern const CliCommand kDbCommand;
int DbCommand(const QStringList& args);
// jobs: the jobs with their part counts; job add|rename|delete|merge: the jobs window's commands.
extern const CliCommand kJobsCommand;
int JobsCommand(const QStringList& args);
extern const CliCommand kJobCommand;
int JobCommand(const QStringList& args);
// rules and drawers: list, show, clone, delete, export and import rule sets and drawer systems.
extern const CliCommand kRulesCommand;
int RulesCommand(const QStringList& args);
extern const CliCommand kDrawersCommand;
int DrawersCommand(const QStringList& args);
// optimize: one material or every material of a job; stats: the job's stored plans restored; cuts: the saw's
// cuts of their sheets; plans: list or delete stored plans.
extern const CliCommand kOptimizeCommand;
int OptimizeCommand(const QStringList& args);
extern const CliCommand kStatsCommand;
int StatsCommand(const QStringList& args);
extern const CliCommand kCutsCommand;
int CutsCommand(const QStringList& args);
// filter: the filter window's commands.
extern const CliCommand kFilterCommand;
int FilterCommand(const QStringList& args);
// parts: the job's parts with the values the parts grid derives from them.
extern const CliCommand kPartsCommand;
int PartsCommand(const QStringList& args);
// render: a picture of every sheet of the job's stored plans (SVG, PNG or PDF).
extern const CliCommand kRenderCommand;
int RenderCommand(const QStringList& args);
// dxf: the cut-plan DXF export of the job's stored plans; switches: the CNC switches by control name.
extern const CliCommand kDxfCommand;
int DxfCommand(const QStringList& args);
extern const CliCommand kSwitchesCommand;
int SwitchesCommand(const QStringList& args);
// settings: the main options of the options editor by control name.
extern const CliCommand kSettingsCommand;
int SettingsCommand(const QStringList& args);
extern const CliCommand kPlansCommand;
int PlansCommand(const QStringList& args);
// sheets list|add, offcuts add, edgings add: the stock, entered as the grids enter it.
extern const CliCommand kSheetsCommand;
int SheetsCommand(const QStringList& args);
extern const CliCommand kOffcutsCommand;
int OffcutsCommand(const QStringList& args);
extern const CliCommand kEdgingsCommand;
int EdgingsCommand(const QStringList& args);
// import: a parts file into the job named after it (or --job), with the last or the named configuration.
extern const CliCommand kImportCommand;
int ImportCommand(const QStringList& args);
// report, labels: the printed reports and labels as PDF files; csv-layouts, csv-export: the CSV layouts and
// the CSV file of the job's parts.
extern const CliCommand kReportCommand;
int ReportCommand(const QStringList& args);
extern const CliCommand kLabelsCommand;
int LabelsCommand(const QStringList& args);
extern const CliCommand kCsvLayoutsCommand;
int CsvLayoutsCommand(const QStringList& args);
extern const CliCommand kCsvExportCommand;
int CsvExportCommand(const QStringList& args);
