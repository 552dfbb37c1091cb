// Fuzzes the packing instance reader: any bytes are read or refused with one line naming the file; what
// is read is a sound job, and writing it out again reads back as the same job.

#include "fuzz_check.h"
#include "optimizer/instance_file.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

// %.17g prints enough digits for a double to read back to the same value, for example 0.1 as
// 0.10000000000000001.
QByteArray Number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// The instance in the file format, every number exactly.
QByteArray Write(const InstanceFile& in) {
    const PackingJob& j = in.job;
    // The sheet line comes first, and the grain word appears only when grain is set.
    QByteArray text = "sheet " + Number(j.sheetLength) + ' ' + Number(j.sheetWidth) + " kerf " +
                      Number(j.kerf) + " trim " + Number(j.trim) + (j.grain ? " grain" : "") + '\n';
    // A bound gets a line only when it is non-negative, so the final check expects a negative
    // bound to read back the same without any line.
    if (in.lowerBound >= 0) text += "# lower-bound: " + QByteArray::number(in.lowerBound) + '\n';
    if (in.bestKnown >= 0) text += "# best-known: " + QByteArray::number(in.bestKnown) + '\n';
    for (const OffcutInput& o : j.offcuts)
        text += "offcut " + Number(o.length) + ' ' + Number(o.width) + ' ' + QByteArray::number(o.quantity) +
                '\n';
    // Part ids are not written; the reader numbers rows in file order, so writing them in order
    // gives the same ids that SameJob compares.
    for (const PartRowInput& r : j.rows)
        text += "part " + Number(r.length) + ' ' + Number(r.width) + ' ' + QByteArray::number(r.quantity) +
                " rotate " + QByteArray::number(StoredRule(r.rotate)) + " cabinet " +
                QByteArray::number(r.cabinetNumber) + '\n';
    return text;
}

// isfinite refuses NaN and infinity, and zero does not count as positive.
bool Positive(double v) {
    return std::isfinite(v) && v > 0;
}

// Every comparison is exact, which holds only because Number writes each double with all its
// digits.
bool SameJob(const PackingJob& a, const PackingJob& b) {
    if (a.sheetLength != b.sheetLength || a.sheetWidth != b.sheetWidth || a.kerf != b.kerf ||
        a.trim != b.trim || a.grain != b.grain || a.offcuts.size() != b.offcuts.size() ||
        a.rows.size() != b.rows.size())
        return false;
    for (size_t i = 0; i < a.offcuts.size(); ++i)
        if (a.offcuts[i].length != b.offcuts[i].length || a.offcuts[i].width != b.offcuts[i].width ||
            a.offcuts[i].quantity != b.offcuts[i].quantity)
            return false;
    for (size_t i = 0; i < a.rows.size(); ++i) {
        const PartRowInput &x = a.rows[i], &y = b.rows[i];
        if (x.length != y.length || x.width != y.width || x.quantity != y.quantity || x.rotate != y.rotate ||
            x.cabinetNumber != y.cabinetNumber || x.partId != y.partId)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString name = QStringLiteral("fuzz.txt");
    InstanceFile instance;
    QString error;
    if (!ParseInstanceText(bytes, name, instance, error)) {
        // A refusal must be a single line that starts with the file name and a colon.
        FUZZ_CHECK(error.startsWith(name + QLatin1Char(':')));
        FUZZ_CHECK(!error.contains(QLatin1Char('\n')));
        return 0;
    }
    FUZZ_CHECK(error.isEmpty());

    // A sound job: a sheet with something left inside the trim, and positive sizes everywhere.
    const PackingJob& job = instance.job;
    FUZZ_CHECK(Positive(job.sheetLength) && Positive(job.sheetWidth));
    FUZZ_CHECK(std::isfinite(job.kerf) && job.kerf >= 0 && std::isfinite(job.trim) && job.trim >= 0);
    // stockLength and stockWidth must stay positive, meaning the trim leaves part of the sheet
    // usable.
    FUZZ_CHECK(job.stockLength() > 0 && job.stockWidth() > 0);
    for (const OffcutInput& o : job.offcuts)
        FUZZ_CHECK(Positive(o.length) && Positive(o.width) && o.quantity >= 0);
    for (size_t i = 0; i < job.rows.size(); ++i) {
        const PartRowInput& r = job.rows[i];
        FUZZ_CHECK(Positive(r.length) && Positive(r.width) && r.quantity >= 0);
        // Each row's partId equals its index.
        FUZZ_CHECK(r.partId == int(i));
        FUZZ_CHECK(RuleFromStored<RotateRule>(StoredRule(r.rotate)).has_value());
        // Each row carries details whose PartID is the text of its number.
        FUZZ_CHECK(r.details && r.details->PartID == QString::number(r.partId));
    }
    FUZZ_CHECK(instance.lowerBound >= -1 && instance.bestKnown >= -1);

    // Written out and read again, it is the same instance.
    InstanceFile again;
    QString againError;
    // The job is read back from its own written text; a refusal prints the reader's message before
    // the check aborts.
    const bool read = ParseInstanceText(Write(instance), name, again, againError);
    if (!read) std::fprintf(stderr, "%s\n", againError.toLocal8Bit().constData());
    FUZZ_CHECK(read);
    FUZZ_CHECK(SameJob(job, again.job));
    FUZZ_CHECK(again.lowerBound == instance.lowerBound && again.bestKnown == instance.bestKnown);
    return 0;
}
