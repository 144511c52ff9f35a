/*
 * Text and table helpers: one function breaks text after a fixed number of characters, one by
 * measured width, and one ties a table's line highlight to its focus.
 */
#include "NkovText.h"

#include "Table2.h"

#include <QEvent>
#include <QFontMetrics>

namespace nkov {

// A break is added only when more text follows: 40 characters with n = 20 get one break, not two.
// The test for n <= 0 also keeps the loop from running forever.
QString breakEvery(const QString& text, int n)
{
    if (n <= 0)
        return text;
    QString out;
    qsizetype at = 0;
    while (text.size() - at > n) {
        out += text.mid(at, n) + QLatin1Char('\n');
        at += n;
    }
    return out + text.mid(at);
}

// Breaks at the last blank that fits, or inside a word without one. With room for seven equally
// wide characters, "AAA BBB CCC" becomes "AAA BBB" and "CCC".
QString wrapToWidth(const QString& text, int width, const QFont& font)
{
    const QFontMetrics fm(font);
    const int limit = width - 20;
    QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (QString& para : paragraphs) {
        qsizetype lineStart = 0;
        for (qsizetype i = 1; i <= para.size(); ++i) {
            if (fm.horizontalAdvance(para.mid(lineStart, i - lineStart)) <= limit)
                continue;
            const qsizetype over = i - 1;   // the character that does not fit
            const qsizetype blank = para.lastIndexOf(QLatin1Char(' '), over);
            if (blank >= 1 && blank > lineStart) {
                para[blank] = QLatin1Char('\n');
                lineStart = blank + 1;
            } else if (over > lineStart) {
                para.insert(over, QLatin1Char('\n'));
                lineStart = over + 1;
            } else {
                // One character wider than the line stands alone.
                lineStart = i;
            }
            // Restarts measuring at the new line; the loop's ++i makes its first piece one
            // character long.
            i = lineStart;
        }
    }
    QString out = paragraphs.join(QLatin1Char('\n'));
    // Repeated because one pass turns three breaks into two; empty lines therefore disappear.
    while (out.contains(QStringLiteral("\n\n")))
        out.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

void highlightWhileFocused(Table2* table, const QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        table->setHighlightCurrentLine(true);
    else if (event->type() == QEvent::FocusOut)
        table->setHighlightCurrentLine(false);
}

} // namespace nkov
