// Text members of the vehicle and catalogue records to and from the
// fixed-width byte fields that the search libraries take as keys.
#pragma once

#include <QString>

// n bytes into a zero-filled buffer of n + 1 bytes, read as ASCII: the
// text ends at the first zero byte or after n bytes.
void fixedToQString(const char* bytes, int n, QString* out);
// n bytes of the text as Latin-1, 0 for a character outside Latin-1 or
// beyond the end of the text; n = 0 writes the whole text. No terminator.
void qstringToFixed(const QString* in, char* bytes, int n);
