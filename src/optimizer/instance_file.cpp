// Instance reader: strict, with one clear message per fault.
#include "optimizer/instance_file.h"

#include "core/limits.h"

#include <QFile>
#include <QList>

#include <cmath>
#include <memory>

namespace {

// The token must parse and also give a finite value, so a token that reads as infinity or NaN is
// refused here and every later range check compares ordinary numbers.
bool readNumber(const QByteArray& token, double& value) {
    bool ok = false;
    value = token.toDouble(&ok); // QByteArray parses with the C locale whatever the user's locale
    return ok && std::isfinite(value);
}

// toInt reports failure for text that is not a whole number or does not fit in an int, so "2.5" or
// an overlong run of digits is refused; callers read value only when this returns true.
bool readCount(const QByteArray& token, int& value) {
    bool ok = false;
    value = token.toInt(&ok);
    return ok;
}

QString tooLong(const QString& what) {
    return QStringLiteral("%1 must be at most %2 mm").arg(what).arg(kMaxLengthMm);
}

// Only the leading digits after the key count, so "# lower-bound: 12 sheets" gives 12; a sign, no
// digits or a run too long for an int gives -1, the value the fields keep when no comment is
// given.
int commentNumber(const QByteArray& line, const char* key) {
    const QByteArray rest = line.mid(line.indexOf(key) + qstrlen(key)).trimmed();
    int end = 0;
    while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9')
        ++end;
    bool ok = false;
    const int n = rest.left(end).toInt(&ok);
    return ok ? n : -1;
}

} // namespace

// out is reset first, so nothing from an earlier read carries over; on failure it holds what the
// lines before the faulty one filled in.
bool ParseInstanceText(const QByteArray& text, const QString& name, InstanceFile& out, QString& error) {
    out = InstanceFile{};
    out.name = name;
    bool haveSheet = false;
    // Counts part lines only, and its value becomes each row's partId, so off-cut lines leave no
    // gaps in the ids.
    int partRow = 0;
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is no part of the first line.
    const QByteArray bom("\xEF\xBB\xBF");
    const QList<QByteArray> lines = (text.startsWith(bom) ? text.mid(bom.size()) : text).split('\n');
    for (int n = 0; n < lines.size(); ++n) {
        // Splitting on '\n' leaves '\r' at the end of each line of a CRLF file; trimming removes
        // it along with other edge whitespace.
        const QByteArray line = lines[n].trimmed();
        auto fail = [&](const QString& what) {
            // n indexes every split line, blank and comment lines included, so the 1-based number
            // matches what an editor shows.
            error = QStringLiteral("%1:%2: %3").arg(name).arg(n + 1).arg(what);
            return false;
        };
        if (line.isEmpty()) continue;
        // Recognised comment keys are read and every other comment is skipped; a repeated key
        // overwrites the earlier value.
        if (line.startsWith('#')) {
            if (line.startsWith("# name:")) out.name = QString::fromUtf8(line.mid(7).trimmed());
            if (line.startsWith("# lower-bound:")) out.lowerBound = commentNumber(line, "# lower-bound:");
            if (line.startsWith("# best-known:")) out.bestKnown = commentNumber(line, "# best-known:");
            continue;
        }
        // simplified turns runs of spaces and tabs into single spaces, so the split yields no
        // empty fields, and since the line is not empty f[0] always exists.
        const QList<QByteArray> f = line.simplified().split(' ');
        const QByteArray& kind = f[0];
        if (kind == "sheet") {
            if (haveSheet) return fail(QStringLiteral("a second sheet line"));
            if (partRow > 0 || !out.job.offcuts.empty())
                return fail(QStringLiteral("the sheet line must come before parts and off cuts"));
            if (f.size() < 3) return fail(QStringLiteral("sheet needs a length and a width"));
            PackingJob& j = out.job;
            if (!readNumber(f[1], j.sheetLength) || !readNumber(f[2], j.sheetWidth) || j.sheetLength <= 0 ||
                j.sheetWidth <= 0)
                return fail(QStringLiteral("sheet length and width must be positive numbers"));
            if (j.sheetLength > kMaxLengthMm || j.sheetWidth > kMaxLengthMm)
                return fail(tooLong(QStringLiteral("sheet length and width")));
            // Options follow the two sizes in any order, as in "sheet 2800 2070 kerf 4 trim 10
            // grain"; a kerf or trim given as the last field has no value and falls to the
            // unknown-option branch, and a repeated option overwrites the earlier one.
            for (int i = 3; i < f.size(); ++i) {
                if (f[i] == "grain") {
                    j.grain = true;
                } else if ((f[i] == "kerf" || f[i] == "trim") && i + 1 < f.size()) {
                    double v;
                    if (!readNumber(f[i + 1], v) || v < 0)
                        return fail(
                            QStringLiteral("%1 must be a number of 0 or more").arg(QString::fromUtf8(f[i])));
                    if (f[i] == "kerf" && v > kMaxKerfMm)
                        return fail(QStringLiteral("kerf must be at most %1 mm").arg(kMaxKerfMm));
                    (f[i] == "kerf" ? j.kerf : j.trim) = v;
                    // Skips the value just read so that it is not taken for an option.
                    ++i;
                } else {
                    return fail(QStringLiteral("unknown sheet option \"%1\"").arg(QString::fromUtf8(f[i])));
                }
            }
            // Checked only after all options, since trim may come after the sizes and is needed to
            // tell whether any stock is left.
            if (j.stockLength() <= 0 || j.stockWidth() <= 0)
                return fail(QStringLiteral("the trim leaves nothing of the sheet"));
            haveSheet = true;
        } else if (kind == "offcut" || kind == "part") {
            if (!haveSheet)
                return fail(QStringLiteral("%1 before the sheet line").arg(QString::fromUtf8(kind)));
            if (f.size() < 4)
                return fail(
                    QStringLiteral("%1 needs a length, a width and a quantity").arg(QString::fromUtf8(kind)));
            double length, width;
            int quantity;
            if (!readNumber(f[1], length) || !readNumber(f[2], width) || length <= 0 || width <= 0)
                return fail(QStringLiteral("length and width must be positive numbers"));
            if (length > kMaxLengthMm || width > kMaxLengthMm)
                return fail(tooLong(QStringLiteral("length and width")));
            if (!readCount(f[3], quantity) || quantity < 0)
                return fail(QStringLiteral("quantity must be a whole number of 0 or more"));
            if (quantity > kMaxRowQuantity)
                return fail(QStringLiteral("quantity must be at most %1").arg(kMaxRowQuantity));
            // An off cut takes exactly four fields, while a part line may go on with options.
            if (kind == "offcut") {
                if (f.size() > 4) return fail(QStringLiteral("unexpected text after the off cut"));
                out.job.offcuts.push_back({length, width, quantity});
                continue;
            }
            PartRowInput row;
            row.length = length;
            row.width = width;
            row.quantity = quantity;
            row.partId = partRow++;
            // Options come in name-value pairs, and the value must be a whole number before the
            // name is looked at, so "rotate x" is refused as needing a whole number.
            for (int i = 4; i < f.size(); i += 2) {
                if (i + 1 >= f.size())
                    return fail(QStringLiteral("\"%1\" needs a value").arg(QString::fromUtf8(f[i])));
                int v;
                if (!readCount(f[i + 1], v))
                    return fail(QStringLiteral("\"%1\" needs a whole number").arg(QString::fromUtf8(f[i])));
                if (f[i] == "rotate") {
                    // A stored number that RuleFromStored maps to no rule is refused.
                    const std::optional<RotateRule> rule = RuleFromStored<RotateRule>(v);
                    if (!rule) return fail(QStringLiteral("rotate must be 0, 1, 2 or 3"));
                    row.rotate = *rule;
                } else if (f[i] == "cabinet") {
                    row.cabinetNumber = v;
                } else {
                    return fail(QStringLiteral("unknown part option \"%1\"").arg(QString::fromUtf8(f[i])));
                }
            }
            auto details = std::make_shared<TPartDetails>();
            details->PartID = QString::number(row.partId);
            details->Cabinet = QString::number(row.cabinetNumber);
            row.details = std::move(details);
            out.job.rows.push_back(std::move(row));
        } else {
            return fail(QStringLiteral("unknown record \"%1\"").arg(QString::fromUtf8(kind)));
        }
    }
    // A file of only blank and comment lines ends here, with a message that names the file but no
    // line.
    if (!haveSheet) {
        error = QStringLiteral("%1: no sheet line").arg(name);
        return false;
    }
    // What no single line shows: the pieces of all lines together.
    if (const QString fault = CheckPackingJob(out.job); !fault.isEmpty()) {
        error = QStringLiteral("%1: %2").arg(name, fault);
        return false;
    }
    return true;
}

// The path stands for the file in every message, and the whole file is read before any line is
// parsed.
bool ReadInstanceFile(const QString& path, InstanceFile& out, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: cannot read: %2").arg(path, file.errorString());
        return false;
    }
    return ParseInstanceText(file.readAll(), path, out, error);
}
