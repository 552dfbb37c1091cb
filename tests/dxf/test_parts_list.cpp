// "parts.csv": its header, each line's fields in order with lengths in the display unit, PartIDs padded,
// stored nulls dropped, and RFC 4180 quoting, read back by a plain RFC 4180 reader.
#include "core/csv_field.h"
#include "dxf/parts_list.h"

#include <gtest/gtest.h>

namespace {

// Splits one RFC 4180 record.
QStringList ReadRecord(const QString& line) {
    // Toggles a quoted flag as it scans: inside quotes a doubled quote adds one quote and a lone
    // quote ends quoting, while outside quotes each comma closes a field, so commas and newlines
    // inside quotes stay in the field.
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // The doubled-quote check comes before the closing-quote check; otherwise "" would
            // close and reopen quoting and the quote itself would be lost.
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields.append(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is added after the loop, so an empty line gives one empty field and a
    // trailing comma gives a trailing empty field.
    fields.append(field);
    return fields;
}

PartsListRow Row() {
    PartsListRow row;
    row.partId = QStringLiteral("7");
    row.cabinet = QStringLiteral("12");
    row.quantity = 2;
    // "(null)" is a stored null, and the expected note field below is empty.
    row.note = QStringLiteral("(null)");
    row.model = QStringLiteral("B600");
    row.length = 720;
    row.width = 560;
    row.thickness = 18;
    row.material = QStringLiteral("MDF, white");
    row.flag = 1024;
    row.description = QStringLiteral("Side \"left\"\nupper");
    row.job = QStringLiteral("Kitchen");
    row.dxf = QStringLiteral("Kitchen_12_B600_0007_Side_2.dxf");
    row.edging = QStringLiteral("PVC-PVC--");
    // The four edge values become four separate fields, from index 14 to index 17.
    row.edges = {1, 1, 0, 0.4};
    row.rule = QStringLiteral("default");
    row.partType = 6;
    row.userFlag = QString();
    row.rotate = 1;
    row.code = QStringLiteral("LS");
    return row;
}

TEST(PartsList, FieldsAreQuotedAsRfc4180Needs) {
    EXPECT_EQ(CsvField(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(CsvField(QStringLiteral("a,b")), QStringLiteral("\"a,b\""));
    EXPECT_EQ(CsvField(QStringLiteral("say \"hi\"")), QStringLiteral("\"say \"\"hi\"\"\""));
    EXPECT_EQ(CsvField(QStringLiteral("two\nlines")), QStringLiteral("\"two\nlines\""));
    // A null string stays null rather than becoming two quotes.
    EXPECT_EQ(CsvField(QString()), QString());
}

TEST(PartsList, ALineReadsBackFieldByField) {
    const QString line = PartsListLine(Row(), Millimetres);
    const QStringList fields = ReadRecord(line);
    const QStringList header = QString::fromLatin1(kPartsListHeader).split(u',');
    ASSERT_EQ(fields.size(), header.size()) << line.toStdString();
    const QStringList expected = {
        "0007",
        "12",
        "2",
        "",
        "B600",
        "720",
        "560",
        "18",
        "MDF, white",
        "1024",
        "Side \"left\"\nupper",
        "Kitchen",
        "Kitchen_12_B600_0007_Side_2.dxf",
        "PVC-PVC--",
        "1",
        "1",
        "0",
        "0.4",
        "default",
        "6",
        "",
        "1",
        "LS",
    };
    EXPECT_EQ(fields, expected);

    // Lengths follow the display unit.
    const QStringList inches = ReadRecord(PartsListLine(Row(), FractionalInches));
    // 720 mm is 28.346 in, which is about 1814.2 sixty-fourths; this is shown as 28 11/32 (1814/64
    // reduced). Likewise 18 mm is about 45.35 sixty-fourths and is shown as 45/64.
    EXPECT_EQ(inches[5], QStringLiteral("28 11/32"));
    EXPECT_EQ(inches[7], QStringLiteral("45/64"));
}

TEST(PartsList, PartIdsArePaddedToFourCharacters) {
    const std::pair<const char*, const char*> cases[] = {
        {"7", "0007"}, {"12345", "12345"}, {"A1", "00A1"}, {"", "0000"}};
    for (const auto& [id, padded] : cases) {
        PartsListRow row = Row();
        row.partId = QLatin1String(id);
        EXPECT_EQ(ReadRecord(PartsListLine(row, Millimetres)).first(), QLatin1String(padded)) << id;
    }
}

TEST(PartsList, TheFileStartsWithTheHeader) {
    const QByteArray file = PartsListFile({QStringLiteral("0007,K\u00fcche")});
    // The ü is the single byte 0xFC and every line ends in CRLF. The literal is split because the
    // escape would otherwise take in the hex digits "c" and "e".
    EXPECT_EQ(file, QByteArray(kPartsListHeader) + "\r\n0007,K\xfc"
                                                   "che\r\n");
}

} // namespace
