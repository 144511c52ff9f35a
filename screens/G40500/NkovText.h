// Helpers of the N-KOV screens (the campaign selection G40510, the option
// list G40500 and the photo screen G40600): fixed-count line breaks for the
// table cells, the width-bound wrap of the campaign name in the headline and
// the tables' current-line highlight.
#pragma once

#include <QString>
#include <QStringList>

class QEvent;
class QFont;
class Table2;

namespace nkov {

// A line break after every n characters while more than n remain
// ("abcdef", 2 -> "ab\ncd\nef").
QString breakEvery(const QString& text, int n);

// Wraps every paragraph to width - 20 pixels in the font: the line breaks
// at the last blank before the character that does not fit (not before the
// paragraph's second character), or before that character; double breaks
// become single and a final break goes.
QString wrapToWidth(const QString& text, int width, const QFont& font);

// The table's current-line highlight on while it has the keyboard focus
// (for the event filter of the table).
void highlightWhileFocused(Table2* table, const QEvent* event);

} // namespace nkov
