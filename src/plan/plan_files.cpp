/*
 * Maps format names to PictureFormat and back, sizes an exported plan picture to the sheet's
 * proportions, and renders a caller's paint callback into a PNG, SVG or PDF file. WritePicture
 * opens a QSaveFile, builds the device for the format, lets paint draw through a QPainter, and
 * commits the file only after painting has ended. Any failure returns false and puts the path and
 * the reason in error. One QSize sets the PNG's pixels, the SVG's size and view box, and the PDF
 * page in points, so one paint routine draws the same picture in all three.
 */
#include "plan/plan_files.h"

#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <cmath>

std::optional<PictureFormat> PictureFormatFromName(const QString& name) {
    // Comparison is on the lowered text, so "SVG" and "Svg" both match; any other text, empty
    // included, gives nullopt.
    const QString n = name.toLower();
    if (n == QLatin1String("svg")) return PictureFormat::Svg;
    if (n == QLatin1String("png")) return PictureFormat::Png;
    if (n == QLatin1String("pdf")) return PictureFormat::Pdf;
    return std::nullopt;
}

QString PictureSuffix(PictureFormat format) {
    switch (format) {
    case PictureFormat::Svg:
        return QStringLiteral("svg");
    case PictureFormat::Png:
        return QStringLiteral("png");
    case PictureFormat::Pdf:
        // Pdf breaks out to the return below, which also answers any value outside the three named
        // cases.
        break;
    }
    return QStringLiteral("pdf");
}

QSize PlanFileSize(double fullLength, double fullWidth, int margin, int across) {
    // A sheet with no length or width still gets a picture, across wide and half as high: 1600 x
    // 800 by default.
    if (fullLength <= 0 || fullWidth <= 0) return {across, across / 2};
    const int inner = across - 2 * margin;
    // Only the inner part keeps the sheet's proportions; the margin is added back on both sides.
    // With fullLength 2800, fullWidth 2070, margin 10 and across 1600: inner 1580, 1580 * 2070 /
    // 2800 = 1168.07, rounded 1168, plus 20 gives 1600 x 1188.
    return {across, int(std::lround(inner * fullWidth / fullLength)) + 2 * margin};
}

bool WritePicture(const QString& path, PictureFormat format, QSize size, const QString& title,
                  const std::function<void(QPainter&)>& paint, QString* error) {
    QSaveFile file(path);
    const auto fail = [&](const QString& why) {
        if (error) *error = QStringLiteral("Cannot write %1: %2").arg(path, why);
        return false;
    };
    if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
    switch (format) {
    case PictureFormat::Png: {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            paint(painter);
        }
        QImageWriter writer(&file, "png");
        if (!writer.write(image)) return fail(writer.errorString());
        break;
    }
    case PictureFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size);
        // A view box equal to the size makes one painter unit one SVG user unit.
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(title);
        QPainter painter;
        if (!painter.begin(&svg)) return fail(QStringLiteral("the SVG could not be started"));
        paint(painter);
        painter.end();
        break;
    }
    case PictureFormat::Pdf: {
        QPdfWriter pdf(&file);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Voranta"));
        // One pixel of the picture is one point of the page.
        pdf.setResolution(72);
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(size), QPageSize::Point), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&pdf)) return fail(QStringLiteral("the PDF could not be started"));
        paint(painter);
        painter.end();
        break;
    }
    }
    // Only this commit puts the finished file at path; every earlier return leaves it uncommitted.
    if (!file.commit()) return fail(file.errorString());
    return true;
}
