// Small string records, the lists that screens fill with them, and two
// cursors over lists of 8-bit strings.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// A named item of the vehicle-input and technical-catalogue screens.
class NamedItem : public QObject {
public:
    explicit NamedItem(QString name_) : QObject(), name(std::move(name_)) {}
    NamedItem(const NamedItem& other) : QObject(), name(other.name) {}
    NamedItem& operator=(const NamedItem& other)
    {
        name = other.name;
        return *this;
    }
    QString name;
};

struct StringPair {
    StringPair(QString a, QString b) : s1(std::move(a)), s2(std::move(b)) {}
    QString s1, s2;
};

struct StringRec4 {
    StringRec4(QString a, QString b, QString c, QString d)
        : s1(std::move(a)), s2(std::move(b)), s3(std::move(c)), s4(std::move(d)) {}
    QString s1, s2, s3, s4;
};

struct OrderRec4 {
    OrderRec4(QString a, QString b, QString c, QString d, QString e)
        : s1(std::move(a)), s2(std::move(b)), s3(std::move(c)), s4(std::move(d)), s5(std::move(e)) {}
    QString s1, s2, s3, s4, s5;
};

struct StringRec7 {
    StringRec7(QString a, QString b, QString c, QString d, QString e, QString f, QString g, QString h)
        : s1(std::move(a)), s2(std::move(b)), s3(std::move(c)), s4(std::move(d)), s5(std::move(e)),
          s6(std::move(f)), s7(std::move(g)), s8(std::move(h)) {}
    QString s1, s2, s3, s4, s5, s6, s7, s8;
};

struct StringRec9 {
    StringRec9(QString a, QString b, QString c, QString d, QString e, QString f, QString g, QString h, QString i,
               QString j)
        : s1(std::move(a)), s2(std::move(b)), s3(std::move(c)), s4(std::move(d)), s5(std::move(e)),
          s6(std::move(f)), s7(std::move(g)), s8(std::move(h)), s9(std::move(i)), s10(std::move(j)) {}
    QString s1, s2, s3, s4, s5, s6, s7, s8, s9, s10;
};

using AccessoryRec4 = StringRec4;
using AccessoryPair = StringPair;

// A list of records whose append builds the record from its strings.
template <typename Rec>
class RecordList : public QList<Rec> {
public:
    using QList<Rec>::append;
    template <typename... Strings>
    void append(QString first, Strings... rest)
    {
        QList<Rec>::append(Rec(std::move(first), QString(std::move(rest))...));
    }
};

using NamedItemList = RecordList<NamedItem>;
using StringRec9List = RecordList<StringRec9>;
using StringRec4List = RecordList<StringRec4>;
using AccessoryRec4List = RecordList<AccessoryRec4>;
using StringPairList = RecordList<StringPair>;
using StringRec7List = RecordList<StringRec7>;
using OrderRec4List = RecordList<OrderRec4>;
using AccessoryPairList = RecordList<AccessoryPair>;

// Three string lists filled in step.
struct ListTriple {
    ~ListTriple();
    void assign(const QString& a, const QString& b, const QString& c);
    QStringList list1, list2, list3;
};

// Two strings, a list of 8-bit strings read with first() and current(), and a third string.
class StringCursor {
public:
    bool first(QString& out);
    bool current(QString& out);
    int count() const;
    QString stringAt4() const { return text2; }
    QString stringAt44() const { return text3; }
    bool stringSetAt44(const QString& s)
    {
        text3 = s;
        return true;
    }

    QString text1 = QStringLiteral("");
    QString text2 = QStringLiteral("");
    QList<QByteArray> strings;
    QString text3 = QStringLiteral("");

private:
    int pos = 0;
};

// Two lists of 8-bit strings stepped together (part-name input).
class DualListCursor {
public:
    void setLists(const QString& text1, const QString& text2);
    bool atFirst();
    bool atNext();
    QString currentFirst() const;
    QString currentSecond() const;
    int count() const;

    QString text = QStringLiteral("");

private:
    QList<QByteArray> list1, list2;
    int pos = -1;
};
