/*
 * Builds the lines of the parts list: each row's fields in the header's column order, text fields
 * stripped of "(null)" and quoted through CsvField, lengths formatted in the display unit, and
 * counts and flags written as bare numbers. The file joins the header and those lines through
 * DxfFileBytes.
 */
#include "dxf/parts_list.h"

#include "core/csv_field.h"
#include "dxf/dxf_text.h"

namespace {

QString text(const QString& value) {
    QString cleaned = value;
    cleaned.remove(QStringLiteral("(null)"));
    return CsvField(cleaned);
}

} // namespace

QString PartsListLine(const PartsListRow& row, LengthUnit unit) {
    QString partId = row.partId;
    // PartID is stripped before padding, so a stored "(null)" pads to "0000" and "7" becomes
    // "0007"; a longer ID keeps all its characters.
    partId.remove(QStringLiteral("(null)"));
    const QStringList fields = {
        text(partId.rightJustified(4, u'0')),
        text(row.cabinet),
        QString::number(row.quantity),
        text(row.note),
        text(row.model),
        CsvField(FormatLength(unit, row.length)),
        CsvField(FormatLength(unit, row.width)),
        CsvField(FormatLength(unit, row.thickness)),
        text(row.material),
        QString::number(row.flag),
        text(row.description),
        text(row.job),
        text(row.dxf),
        text(row.edging),
        CsvField(FormatLength(unit, row.edges[0])),
        CsvField(FormatLength(unit, row.edges[1])),
        CsvField(FormatLength(unit, row.edges[2])),
        CsvField(FormatLength(unit, row.edges[3])),
        text(row.rule),
        QString::number(row.partType),
        text(row.userFlag),
        QString::number(row.rotate),
        text(row.code),
    };
    return fields.join(u',');
}

QByteArray PartsListFile(const QStringList& lines) {
    // The header goes in as one more line, so it gets the same line ending and encoding as the
    // rows.
    return DxfFileBytes(QStringList{QString::fromLatin1(kPartsListHeader)} + lines);
}
