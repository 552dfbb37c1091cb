#pragma once
// Plan pictures written to files: SVG (one <rect> per piece), PNG and PDF (vector, with real text). Each
// file is written beside its name and moved into place when complete.

#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

enum class PictureFormat { Svg, Png, Pdf };

// "svg", "png" or "pdf", letter case aside.
std::optional<PictureFormat> PictureFormatFromName(const QString& name);
QString PictureSuffix(PictureFormat format);

// The picture size for a sheet of that full length and width: `across` pixels wide, as high as the sheet's
// proportions ask, with room for the margin.
QSize PlanFileSize(double fullLength, double fullWidth, int margin, int across = 1600);

// Paints into the file at path; paint draws in pixels of `size`. False, with the reason, when the file
// cannot be written (nothing is left at path then).
bool WritePicture(const QString& path, PictureFormat format, QSize size, const QString& title,
                  const std::function<void(QPainter&)>& paint, QString* error = nullptr);
