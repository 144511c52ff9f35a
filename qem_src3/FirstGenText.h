// Texts of the first-generation part list: display forms, line breaks and
// wrapping, the name cut, the remark text of a remark number and the price
// lines of a part row. Byte widths count the encoded form in the file codec
// (Shift-JIS); no break falls inside a double-byte character.
#pragma once

#include "FirstGen.h"

#include <QList>
#include <QString>

struct QEM_PriceRec;

namespace qem {
namespace firstgen {

// The 12 characters stripped; a "-" after character 10 and after character
// 5 when longer than 10, after character 5 when longer than 5.
QEM_SRC3_EXPORT QString displayPartNo(const QString& partNo);

// Start and end ("yyyyMM"): "" without start; start + "-", and "\n " + end
// when the end is neither empty nor "999999".
QEM_SRC3_EXPORT QString validity(const QString& start, const QString& end);

// The largest number of leading characters whose encoded form takes at
// most maxBytes bytes.
QEM_SRC3_EXPORT int charsInBytes(const QString& text, int maxBytes);

// Every ";" a line break; every line longer than width (characters, or
// bytes in byte mode) broken at its last blank within the width, else at
// the width; then "\n\n" becomes "\n" and a final "\n" is dropped.
QEM_SRC3_EXPORT QString wrap(const QString& text, int width, bool byteMode);

// One "\n" at the largest character position whose prefix takes at most
// maxBytes bytes, when the text takes more.
QEM_SRC3_EXPORT QString breakAtBytes(const QString& text, int maxBytes);

// Lines of at most maxBytes bytes each.
QEM_SRC3_EXPORT QString chunkBytes(const QString& text, int maxBytes);

// The remark text of a part row broken once when longer than 30: in byte
// mode at the largest position whose prefix takes at most 30 bytes,
// otherwise at the last blank up to position 30, else at position 30.
QEM_SRC3_EXPORT QString breakRemark(const QString& text, bool byteMode);

// The name cut: a name of more than 20 bytes keeps its leading characters
// of at most 20 bytes; the rest, wrapped at width, is the second text.
QEM_SRC3_EXPORT void cutName(const QString& name, int width, bool byteMode, QString* head, QString* rest);

// The remark text of a remark number from the remark list: the texts of its
// entries, the first and the last paragraph when the paragraph code
// changes, wrapped at 41.
QEM_SRC3_EXPORT QString remarkText(const QList<QEM_RemarkRec>& remarks, int number, bool byteMode);

// Captions of the price lines.
struct PriceCaptions {
    QString marked, single, first, further;
};

// Adds the price lines of prices to the name, part-number and code columns
// of a part row; *minLines becomes at least the lines they need.
QEM_SRC3_EXPORT void addPriceLines(const QList<QEM_PriceRec>& prices, const PriceCaptions& captions,
                                   QString* name, QString* partNo, QString* code, int* minLines);

// The code column of a dealer-parts row from the line's code and the
// record's two bytes at offset 47.
QEM_SRC3_EXPORT QString braxiCode(const QString& lineCode, const QString& recordCode);

} // namespace firstgen
} // namespace qem
