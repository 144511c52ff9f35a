// Pieces shared by the part-number list screens (new part numbers, part
// numbers of a part name) and the saved-data recall: the row-number text,
// the wrapping of long texts for a table cell and for a print column, the
// fixed-width print fields and the print-job file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QFont;
class WindowBaseController;

namespace partlists {

// "01" ... "99", then "00", "01" ... for row 0, 1, ...
QString rowNumberText(int row);

// Wraps every line of the text for a cell: a line breaks as soon as its
// piece is wider than width - 10 pixels in the font or longer than
// byteLimit bytes of the 8-bit form. With breakAtBlank the last blank (and,
// with alsoComma, comma) from the line's third character on becomes the
// break; otherwise the break goes before the overflowing character.
QString wrapCell(const QString& text, const QFont& font, int width, int byteLimit, bool breakAtBlank,
                 bool alsoComma = false);

// Wraps every line of the text for a print column of byteLimit bytes: the
// break goes after the character that overflows (a printed line may exceed
// the limit by that character), or, with breakAtBlank, after the last blank
// of the line up to the character after it.
QString wrapPrint(const QString& text, int byteLimit, bool breakAtBlank);

// The text cut at every "\n"; an empty tail is not a line.
QStringList splitLines(const QString& text);

// The text in the 8-bit form, padded with blanks to width bytes (never cut),
// as "%-<width>s" writes it.
QByteArray field(const QString& text, int width);

// The head of a list print: encoding and print-size lines, "<head>", the
// screen title (padded to titleWidth bytes) and today's date, an empty line.
QByteArray printHead(WindowBaseController* controller, int titleWidth = 139);

// Writes "../TEMP/<screen id>.PRN" completely, then starts
// "qem_prn.exe 1 <screen id>". When the file cannot be written the screen
// shows failureMessage and nothing is started. True when printing started.
bool printList(WindowBaseController* controller, const QString& screenId, const QByteArray& content,
               const QString& failureMessage);

// The abbreviation key of a list: the remarks of the chosen row are added
// to the shared remarks text when the abbreviations screen G80100 is there
// to read them, and G80100 is opened (or its guidance shown).
void openAbbreviations(WindowBaseController* controller, const QString& remarks);

} // namespace partlists
