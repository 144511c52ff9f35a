// Value records of the section search and the section diagram, kept in
// lists of the common data.
#pragma once

#include <QString>
#include <QStringList>

// A section: a first text, the name, the file, the key, the keys and a
// further text. Every text starts empty, the keys list empty.
class SectionEntry {
public:
    SectionEntry()
        : code(QStringLiteral("")), name(QStringLiteral("")), file(QStringLiteral("")),
          key(QStringLiteral("")), extra(QStringLiteral("")) {}
    ~SectionEntry() = default;

    void setName(const QString& value) { name = value; }
    void setFile(const QString& value) { file = value; }
    void setKey(const QString& value) { key = value; }
    void clearList() { keys.clear(); }
    void addKey(const QString& value) { keys.append(value); }

    QString code;
    QString name;
    QString file;
    QString key;
    QStringList keys;
    QString extra;     // the further text, set by plain assignment
};

// A figure of a section: three texts and two lists. The first and third
// text start empty, the second null.
class SectionFigure {
public:
    SectionFigure() : text1(QStringLiteral("")), text3(QStringLiteral("")) {}
    ~SectionFigure() = default;
    SectionFigure(const SectionFigure&) = default;
    SectionFigure& operator=(const SectionFigure&) = default;

    QString text1;
    QString text2;
    QString text3;
    QStringList list1;
    QStringList list2;
};
