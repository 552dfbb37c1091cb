#pragma once
// Text as DXF files hold it: layer and block names every reader accepts, values that stay on their line,
// and the bytes of a file (Windows-1252, CR LF, no byte-order mark).

#include <QByteArray>
#include <QString>
#include <QStringList>

// The characters no DXF reader takes in a layer or block name.
inline constexpr char kDxfNameForbidden[] = "<>/\\\":;?*|=`";
inline constexpr int kDxfNameMaxLength = 255;

// A layer or block name made from user text: every forbidden character, control character and character
// that Windows-1252 cannot hold becomes "_", surrounding spaces go, and the name is cut to 255 characters.
// Empty text stays empty (no layer); text with nothing left becomes "_".
QString DxfName(const QString& text);
// A value kept on its own line: control characters (line breaks among them) become spaces.
QString DxfLine(const QString& text);
// The file: every line ended with CR LF, in Windows-1252 with "?" for characters it cannot hold.
QByteArray DxfFileBytes(const QStringList& lines);
// The path a file is saved to: its own name loses double quotes and has backslashes made "_" (a Windows
// reader would take them for folders); the folders of the path are never changed.
QString DxfSavePath(const QString& path);
