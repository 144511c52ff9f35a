// Texts and files of the print program's jobs.
//
// The print program takes certain words as marks wherever they stand in a
// line ("<head>", "</head>", "<list>", "</list>", "<next>", "<hr>",
// "<font=", "</font>", "<b>", "</b>"). User fields and catalogue texts
// written into a job file pass through withoutPrintMarks() first, before
// any byte-width cut or padding: the full-width substitute takes one byte
// more than the "<" it replaces.
#pragma once

#include <QByteArray>
#include <QString>

namespace kaldor {

// Every "<" that starts one of the print program's marks becomes the
// full-width "＜"; any other text stays as it is.
QString withoutPrintMarks(const QString& text);

// The codec in which the print program reads the lines of a list job: its
// language is the screen language ("02" when none is set), Shift-JIS for
// Japanese and the Western set (Latin-1) for any other.
QByteArray listJobReadingCodec(const QString& screenLanguage);

// Writes a job file whole (in place of an earlier one) before the print
// program is started on it; false, and no partly written file left, when
// it cannot be written.
bool writePrintJob(const QString& path, const QByteArray& bytes);

} // namespace kaldor
