// Records that the picture-index and vehicle screens keep beside the
// picture index.
#pragma once

#include <QString>
#include <QStringList>

// Per index tab (four) a state text, "UNDISP" until the tab's picture view
// is built, and the figure numbers picked on that tab.
class EmokujiTabFilter {
public:
    static const int tabCount = 4;

    EmokujiTabFilter();
    QString state(int tab) const;
    void setState(const QString& state, int tab);
    // Appends the figure to the tab's list.
    void addFigNo(const QString& figure, int tab);
    // Removes the first equal entry, if there is one.
    void removeFigNo(const QString& figure, int tab);
    QStringList figNos(int tab) const;
    // Empties the four lists; the states stay.
    void clearAll();

private:
    static bool valid(int tab) { return tab >= 0 && tab < tabCount; }
    QString m_states[tabCount];
    QStringList m_figures[tabCount];
};

// Four texts, all "" when made.
struct StringQuad {
    StringQuad() : first(QLatin1String("")), second(QLatin1String("")), third(QLatin1String("")),
                   fourth(QLatin1String("")) {}
    // a becomes the second text, b the third and c the first; the fourth
    // stays as it is.
    void set(const QString& a, const QString& b, const QString& c)
    {
        second = a;
        third = b;
        first = c;
    }
    QString first;
    QString second;
    QString third;
    QString fourth;
};

// What the vehicle input screens keep of a vehicle: eight texts and two
// lists, empty when made.
struct CarInfoRecord {
    QString text1, text2, text3, text4, text5, text6, text7, text8;
    QStringList list1, list2;
};
