// Pieces shared by the price screens G20400 and G20401: the display form of
// a maker part number, the fixed-column lines of their print-job files and
// the file itself.
#pragma once

#include <QByteArray>
#include <QString>

class QLineEdit;
class WindowBaseController;

namespace pricescreens {

// A part number without hyphens in display form: "12345-67890-AB" for more
// than 10 characters, "12345-6789" for 6 to 10, shorter ones unchanged.
QString hyphenated(const QString& joined);

// The text in the 8-bit form, blank-filled on the right (left) to at least
// width bytes; longer texts are kept whole, as "%-Ns" ("%Ns") does.
QByteArray left(const QString& text, int width);
QByteArray right(const QString& text, int width);

// The first lines of a print-job file: the encoding line for the Japanese
// screen or print language, the paper size, "<head>" and the title line
// with today's date (title left-justified in titleWidth columns).
QByteArray printHeader(WindowBaseController& ctrl, int titleWidth);

// Writes the file (through the path resolver) whole, replacing it; false
// when it cannot be written, and then the old file stays as it was.
bool writeWhole(const QString& path, const QByteArray& content);

// Writes "../TEMP/<screen id>.PRN" whole; false when it cannot be written
// (nothing of it is left then).
bool writePrintFile(const QString& screenId, const QByteArray& content);

// Focuses the line edit and selects its text.
void focusAndSelect(QLineEdit* edit);

// Opens the screen when kmain carries it; otherwise the guidance that it
// is not available (MG101001).
void openIfAvailable(WindowBaseController& ctrl, const QString& id);

} // namespace pricescreens

// Upper-cases a line edit's text keeping the cursor (the code fields of the
// price and abbreviation screens).
void upperCaseKeepingCursor(QLineEdit* edit, const QString& text);
