// RFC 4180 fields: quoted only where they must be.
#include "core/csv_field.h"
#include "reports/csv_export.h"

#include <gtest/gtest.h>

namespace {

// Only a comma, a double quote, LF or CR makes a field quoted, and inner quotes are doubled.
// Blanks at the ends, non-ASCII letters and empty values are written as they are.
TEST(CsvFields, QuotedOnlyWhereNeeded) {
    const struct {
        const char* value;
        const char* written;
    } cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"720.0", "720.0"},
        {" blanks kept ", " blanks kept "},
        {"Sink, cut-out on site", "\"Sink, cut-out on site\""},
        {"a \"quoted\" word", "\"a \"\"quoted\"\" word\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"\"", "\"\"\"\""},
        {"Ü-ß", "Ü-ß"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvField(QString::fromUtf8(c.value)), QString::fromUtf8(c.written)) << c.value;
    // The fields are joined with commas, each one quoted by the same rule. A null QString becomes
    // an empty field.
    EXPECT_EQ(CsvExportLine({QStringLiteral("a"), QString(), QStringLiteral("b,c")}),
              QStringLiteral("a,,\"b,c\""));
    // A line whose first value is empty still starts with its (empty) field.
    EXPECT_EQ(CsvExportLine({QString(), QStringLiteral("x")}), QStringLiteral(",x"));
}

TEST(CsvFiles, PathOfALayout) {
    // Spaces and slashes in the job and layout names become underscores. This keeps "../up" inside
    // the jobs folder as the single name ".._up".
    EXPECT_EQ(CsvExportPath(QStringLiteral("/d/Jobs"), QStringLiteral("Kitchen"), QStringLiteral("Saw List")),
              QStringLiteral("/d/Jobs/Kitchen/Saw_List.csv"));
    EXPECT_EQ(CsvExportPath(QStringLiteral("/d/Jobs"), QStringLiteral("../up"), QStringLiteral("a/../b")),
              QStringLiteral("/d/Jobs/.._up/a_.._b.csv"));
}

} // namespace
