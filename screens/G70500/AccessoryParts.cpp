/*
 * Reads tag.csv from its end: the last row gives the key of the grade rows, and the rows between
 * row 0 and the grades describe the head cells above the grade columns. The size of gradeRows'
 * name list is the gradeCount the other functions take, so gradeRows is called first. headLines
 * then gives the depth of the head, and gradeHeadTips makes one text per grade from it.
 */
#include "AccessoryParts.h"

#include "CSVReader.h"

namespace accessoryparts {

GradeRows gradeRows(const CCSVReader& tag)
{
    GradeRows g;
    const int n = int(tag.rowCount());
    if (n == 0)
        return g;
    g.key = tag.at(unsigned(n - 1), 0);
    for (int r = 0; r < n; ++r)
        if (tag.at(unsigned(r), 0) == g.key)
            g.names << tag.at(unsigned(r), 3);
    return g;
}

int headLines(const CCSVReader& tag, int gradeCount)
{
    // With 10 rows and 3 grades the grades are rows 7 to 9, and lastHead is 6, the row just before
    // them.
    const int lastHead = int(tag.rowCount()) - gradeCount - 1;
    if (gradeCount <= 0 || lastHead < 0)
        return 0;
    // Text that is no number counts as 0, and so does a negative number.
    return qMax(0, tag.at(unsigned(lastHead), 0).trimmed().toInt());
}

int headRows(const CCSVReader& tag, int gradeCount) { return qMax(0, int(tag.rowCount()) - gradeCount - 1); }

QStringList gradeHeadTips(const CCSVReader& tag, int gradeCount, int lines)
{
    const int g = qMax(0, gradeCount);
    const int lastHead = int(tag.rowCount()) - g - 1;
    const int L = qBound(0, lines, headRows(tag, g));
    const int cells = g * L;
    QStringList a;
    for (int i = 0; i < cells; ++i)
        a << QString();
    // Head cells past the grid have no place in it: they are dropped.
    auto put = [&a, cells](int index, const QString& text) {
        if (index >= 0 && index < cells)
            a[index] = text;
    };
    const QString star = QStringLiteral("*");
    // p is the next cell to fill, counted line by line: line k, column j is k * g + j. Kind 1
    // spans down and leaves stars below, kind 2 spans right and repeats its text. With g = 3 and L
    // = 2, a kind 1 of span 2 fills cell 0 and stars cell 3, a kind 2 of span 2 fills 1 and 2, and
    // the next text skips 3 and lands in 4.
    int p = 0;
    for (int r = 1; r <= lastHead; ++r) {
        const QString kind = tag.at(unsigned(r), 1);
        if (kind != QLatin1String("0") && kind != QLatin1String("1") && kind != QLatin1String("2"))
            continue;
        // A span never reaches past the grid.
        const int span = qBound(0, tag.at(unsigned(r), 2).trimmed().toInt(), cells);
        const QString text = tag.at(unsigned(r), 3);
        while (p < cells && a.at(p) == star)
            ++p;
        if (kind == QLatin1String("0")) {
            put(p, text);
            p += 1;
        } else if (kind == QLatin1String("1")) {
            put(p, text);
            for (int k = 1; k < span; ++k)
                put(p + k * g, star);
            p += 1;
        } else {
            for (int k = 0; k < span; ++k)
                put(p + k, text);
            p += span;
        }
    }
    for (int i = 0; i < cells; ++i)
        qDebug("%d番目=%s", i, qPrintable(a.at(i)));
    QStringList tips;
    for (int j = 0; j < g; ++j) {
        QString t;
        for (int k = 0; k < L; ++k) {
            const QString& cell = a.at(k * g + j);
            t += (cell == star ? QStringLiteral(" ") : cell) + QLatin1Char(' ');
        }
        qDebug("%d番目=%s", j, qPrintable(t));
        tips << t;
    }
    return tips;
}

} // namespace accessoryparts
