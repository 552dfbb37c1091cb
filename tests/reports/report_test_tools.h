#pragma once
// What the report tests read back from a PDF with the Poppler tools and zbar: page sizes (pdfinfo), text
// (pdftotext), pages as pictures (pdftoppm) and the bar codes on them (zbarimg).

#include "reports/labels.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

struct ToolRun {
    int code = -1;
    QString out;
    QString err;
};

inline ToolRun RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    ToolRun r;
    if (!p.waitForFinished(120000)) {
        r.err = QStringLiteral("%1 did not finish: %2").arg(program, p.errorString());
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// "Page size:      612 x 792 pts (letter)": the width and height in points of the first page.
inline QSizeF PdfPageSize(const QString& pdf, int* pages = nullptr) {
    const ToolRun r = RunTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    const QRegularExpression size(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const QRegularExpressionMatch m = size.match(r.out);
    EXPECT_TRUE(m.hasMatch()) << r.out.toStdString();
    if (pages) {
        const QRegularExpressionMatch count =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(r.out);
        *pages = count.hasMatch() ? count.captured(1).toInt() : 0;
    }
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

inline QString PdfText(const QString& pdf, int page = 0) {
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    args << QStringLiteral("-layout") << pdf << QStringLiteral("-");
    const ToolRun r = RunTool(QStringLiteral("pdftotext"), args);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return r.out;
}

// The pages as PNG files at that resolution, in page order.
inline QStringList PdfPages(const QString& pdf, const QString& folder, int dpi) {
    const QString prefix = QDir(folder).filePath(QStringLiteral("page"));
    const ToolRun r = RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi),
                                                           QStringLiteral("-png"), pdf, prefix});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    QStringList files;
    for (const QString& f : QDir(folder).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name))
        files << QDir(folder).filePath(f);
    return files;
}

// Every Code 128 symbol zbarimg reads on the pictures, one text per symbol.
inline QStringList DecodedBarCodes(const QStringList& pictures) {
    QStringList args = {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                        QStringLiteral("-Scode128.enable")};
    args << pictures;
    const ToolRun r = RunTool(QStringLiteral("zbarimg"), args);
    // zbarimg ends with 4 when a picture holds no symbol.
    EXPECT_TRUE(r.code == 0 || r.code == 4) << r.err.toStdString();
    QStringList codes = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& c : codes)
        c = c.trimmed();
    return codes;
}

// The code of every label of the pages, each label's box cut out of its page and read on its own (zbar
// reads identical symbols on one picture as one), so a code printed twice counts twice and a label counts
// only where the template puts it.
inline QStringList DecodedLabelCodes(const QStringList& pages, const LabelTemplate& t, int dpi,
                                     const QString& folder) {
    const double k = dpi / 25.4;
    QStringList crops;
    for (int page = 0; page < pages.size(); ++page) {
        const QImage image(pages[page]);
        EXPECT_FALSE(image.isNull()) << pages[page].toStdString();
        for (int i = 0; i < t.perPage; ++i) {
            const QRectF mm = LabelRect(t, i);
            const QRect px(int(mm.x() * k), int(mm.y() * k), int(mm.width() * k), int(mm.height() * k));
            const QString crop = QDir(folder).filePath(
                QStringLiteral("crop-%1-%2.png").arg(page).arg(i, 2, 10, QLatin1Char('0')));
            EXPECT_TRUE(image.copy(px).save(crop));
            crops << crop;
        }
    }
    return DecodedBarCodes(crops);
}
