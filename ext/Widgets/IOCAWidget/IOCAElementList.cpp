/*
 * Answers the hit area queries by giving collect a different test for each; the pointers it
 * appends lead into the list's own storage, so refilling the list invalidates them.
 */
#include "IOCAElementList.h"

bool IOCAElementList::all(Out* out)
{
    return collect(out, [](const IOCAElement&) { return true; });
}

bool IOCAElementList::named(const QString& key, Out* out)
{
    return collect(out, [&](const IOCAElement& a) { return a.name() == key; });
}

bool IOCAElementList::containing(const QPoint& point, Out* out)
{
    return collect(out, [&](const IOCAElement& a) { return a.contains(point); });
}

bool IOCAElementList::intersecting(const QRect& rect, Out* out)
{
    return collect(out, [&](const IOCAElement& a) { return a.intersects(rect); });
}
