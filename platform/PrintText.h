// Texts that go into the print program's job files.
//
// The print program takes certain words as marks wherever they stand in a
// line ("<head>", "</head>", "<list>", "</list>", "<next>", "<hr>",
// "<font=", "</font>", "<b>", "</b>"). User fields and catalogue texts
// written into a job file pass through withoutPrintMarks() first, before
// any byte-width cut or padding: the full-width substitute takes one byte
// more than the "<" it replaces.
#pragma once

#include <QString>

namespace kaldor {

// Every "<" that starts one of the print program's marks becomes the
// full-width "＜"; any other text stays as it is.
QString withoutPrintMarks(const QString& text);

} // namespace kaldor
