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

QStringList gradeHeadTips(const CCSVReader& tag, int gradeCount, int* lines)
{
    const int n = int(tag.rowCount());
    const int g = gradeCount;
    const int lastHead = n - g - 1;
    const int L = g > 0 && lastHead >= 0 ? qMax(0, tag.at(unsigned(lastHead), 0).trimmed().toInt()) : 0;
    if (lines)
        *lines = L;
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
    int p = 0;
    for (int r = 1; r <= lastHead; ++r) {
        const QString kind = tag.at(unsigned(r), 1);
        if (kind != QLatin1String("0") && kind != QLatin1String("1") && kind != QLatin1String("2"))
            continue;
        const int span = qMax(0, tag.at(unsigned(r), 2).trimmed().toInt());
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

QString orderPrice(const QString& price)
{
    QString t = (QStringLiteral("0000000000") + price).right(9);
    t.insert(3, QLatin1Char(','));
    t.insert(7, QLatin1Char(','));
    while (t.size() > 1 && (t.startsWith(QLatin1Char('0')) || t.startsWith(QLatin1Char(','))))
        t.remove(0, 1);
    return t;
}

bool priceFits(const QString& price)
{
    QString t = price.trimmed();
    while (t.startsWith(QLatin1Char('0')))
        t.remove(0, 1);
    return t.size() <= 9;
}

} // namespace accessoryparts
