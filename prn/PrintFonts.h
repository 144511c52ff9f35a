// The print fonts. The job files and the print program name the Windows
// faces "ＭＳ 明朝" and "courier"; on this system Noto CJK stands in for
// them, with the line spacing of the Windows face so that a page holds the
// same number of lines.
#pragma once

#include <QFont>
#include <QString>

// "ＭＳ 明朝"
QString minchoFace();
// "courier"
QString courierFace();

// The list family of the run: "ＭＳ 明朝" when ScreenLANG is "02", else "courier".
QString listFace();
// The base point size of the Qt printer: 10 for the result list and 9 in
// the language "02", else 8.
int listPointSize();

// The stand-in font of a face at a point size, normal weight, not italic.
QFont printFont(const QString& face, int pointSize, bool bold = false);

// Line spacing in device pixels of the face at the point size on a device
// of the given vertical resolution.
int printLineSpacing(const QString& face, int pointSize, int dpiY);
