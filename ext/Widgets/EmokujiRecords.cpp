/*
 * Keeps a state text and a list of figure numbers for each of four tabs; a method given a tab
 * number outside 0 to 3 returns a null text or an empty list, or changes nothing.
 */
#include "EmokujiRecords.h"

EmokujiTabFilter::EmokujiTabFilter()
{
    for (QString& s : m_states)
        s = QStringLiteral("UNDISP");
}

QString EmokujiTabFilter::state(int tab) const
{
    return valid(tab) ? m_states[tab] : QString();
}

void EmokujiTabFilter::setState(const QString& state, int tab)
{
    if (valid(tab))
        m_states[tab] = state;
}

void EmokujiTabFilter::addFigNo(const QString& figure, int tab)
{
    if (valid(tab))
        m_figures[tab].append(figure);
}

void EmokujiTabFilter::removeFigNo(const QString& figure, int tab)
{
    if (valid(tab))
        m_figures[tab].removeOne(figure);
}

QStringList EmokujiTabFilter::figNos(int tab) const
{
    return valid(tab) ? m_figures[tab] : QStringList();
}

void EmokujiTabFilter::clearAll()
{
    for (QStringList& l : m_figures)
        l.clear();
}
