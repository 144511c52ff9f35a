// Small string records shared by the screens (StringPair, StringRec9 and
// HinbanInfoRec live with the settings layer's records).
#pragma once

#include <QString>

struct StringRec3 {
    StringRec3() = default;
    StringRec3(QString a, QString b, QString c) : f1(std::move(a)), f2(std::move(b)), f3(std::move(c)) {}
    QString f1, f2, f3;
};

// The five fields of a procurement-history record, in the library's order.
struct HistoryRec5 {
    HistoryRec5() = default;
    HistoryRec5(QString a, QString b, QString c, QString d, QString e) { assign(a, b, c, d, e); }
    void assign(const QString& a, const QString& b, const QString& c, const QString& d, const QString& e)
    {
        f1 = a;
        f2 = b;
        f3 = c;
        f4 = d;
        f5 = e;
    }
    QString f1, f2, f3, f4, f5;
};
