// CCellImageDef: one entry of a paged picture table: the key of its
// picture and up to five texts that the cell kinds show.
#pragma once

#include <QString>

class CCellImageDef {
public:
    CCellImageDef() = default;
    CCellImageDef(const QString& key, const QString& t1 = QString(), const QString& t2 = QString(),
                  const QString& t3 = QString(), const QString& t4 = QString(), const QString& t5 = QString())
        : text1(t1), text2(t2), text3(t3), text4(t4), text5(t5), imageKey(key)
    {
    }

    QString text1, text2, text3, text4, text5;
    // The cell remembers the key it shows, to know whether it must ask
    // for the picture again.
    QString imageKey;
    bool selected = false;
    // Free for the owning screen; the table and the cells leave it alone.
    QString extra;
};
