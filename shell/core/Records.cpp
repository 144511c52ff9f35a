/*
 * Fills the list records and steps the two cursors, which hold their texts as 8-bit strings and
 * decode them only when read.
 */
#include "Records.h"

#include "Codec.h"

ListTriple::~ListTriple()
{
    list1.clear();
    list2.clear();
    list3.clear();
}

void ListTriple::assign(const QString& a, const QString& b, const QString& c)
{
    list1.append(a);
    list2.append(b);
    list3.append(c);
}

bool StringCursor::first(QString& out)
{
    if (strings.isEmpty()) {
        out = QStringLiteral("");
        return false;
    }
    pos = 0;
    out = kaldor::decode8(strings.first());
    return true;
}

bool StringCursor::current(QString& out)
{
    // Advances before reading, so first() must deliver entry 0. With two strings, the calls after
    // first() give entry 1, then a null text still with true, and only then false.
    if (pos < strings.size()) {
        ++pos;
        out = pos < strings.size() ? kaldor::decode8(strings.at(pos)) : QString();
        return true;
    }
    out = QStringLiteral("");
    return false;
}

int StringCursor::count() const
{
    return int(strings.size());
}

void DualListCursor::setLists(const QString& text1, const QString& text2)
{
    // Adds one entry to each list; earlier entries and the position stay.
    list1.append(kaldor::encode8(text1));
    list2.append(kaldor::encode8(text2));
}

bool DualListCursor::atFirst()
{
    pos = 0;
    return !list1.isEmpty() && !list2.isEmpty();
}

bool DualListCursor::atNext()
{
    // From the initial -1 this lands on entry 0. The position stops at the longer list's size.
    if (pos < qMax(list1.size(), list2.size()))
        ++pos;
    return pos < list1.size() && pos < list2.size();
}

QString DualListCursor::currentFirst() const
{
    return (pos >= 0 && pos < list1.size()) ? kaldor::decode8(list1.at(pos)) : QString();
}

QString DualListCursor::currentSecond() const
{
    return (pos >= 0 && pos < list2.size()) ? kaldor::decode8(list2.at(pos)) : QString();
}

int DualListCursor::count() const
{
    return int(list1.size());
}
