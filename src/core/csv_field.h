#pragma once
// One field of a CSV line as RFC 4180 has it.

#include <QString>

// In double quotes with its quotes doubled when it holds a comma, a quote, a CR or an LF; any other text
// exactly as it is, so a file without such characters reads as before.
QString CsvField(const QString& value);
