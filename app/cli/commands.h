#pragma once
// The sub-commands of the command-line tool; each returns the process exit code.

#include <QStringList>

// Exit codes: 0 done, 1 a value did not evaluate, 2 bad input or usage, 3 a packed layout failed its check.
int EvalCommand(const QStringList& args);
int PackCommand(const QStringList& args);
// db info: where the data lives and what the database holds; db init: creates a fresh data folder.
int DbCommand(const QStringList& args);
// jobs: the jobs with their part counts; job add|rename|delete|merge: the jobs window's commands.
int JobsCommand(const QStringList& args);
int JobCommand(const QStringList& args);
// rules and drawers: list, show, clone, delete, export and import rule sets and drawer systems.
int RulesCommand(const QStringList& args);
int DrawersCommand(const QStringList& args);
// optimize: one material or every material of a job; stats: the job's stored plans restored; plans: list or
// delete stored plans. Exit 130 when Ctrl+C cancelled the optimization.
int OptimizeCommand(const QStringList& args);
int StatsCommand(const QStringList& args);
int PlansCommand(const QStringList& args);
// sheets list|add, offcuts add, edgings add: the stock, entered as the grids enter it.
int SheetsCommand(const QStringList& args);
int OffcutsCommand(const QStringList& args);
int EdgingsCommand(const QStringList& args);
// import: a parts file into the job named after it (or --job), with the last or the named configuration.
int ImportCommand(const QStringList& args);
