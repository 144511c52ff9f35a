// Comma-separated catalogue lists read whole into rows of fields.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class CCSVReader {
public:
    // Reads the file at once (8-bit text through the file codec). Only rows
    // whose field at keyIndex matches one of searched are kept (an empty list,
    // or one whose first entry is "", keeps every row): matchMode 1 matches a
    // value anywhere in the field, any other mode the whole field. quoted
    // takes fields in double quotes, commas inside them included.
    CCSVReader(const QString& fileName, int keyIndex, QStringList searched, bool quoted, int matchMode);

    unsigned rowCount() const;
    unsigned columnCount() const;      // fields of the first row, 0 without rows
    QString at(unsigned row, unsigned column) const;   // "" (and a warning) out of range

    bool isInSearchedList(QStringList fields, int matchMode) const;

    // The fields of one line.
    static QStringList splitLine(const QString& line, bool quoted);

private:
    QList<QStringList> rows;
    QStringList searched;
    qint32 keyIndex;
};

// Every row of the file with an index from the key field to the 1-based row
// numbers (rows of one key in file order).
class CIndexedCSVReader {
public:
    CIndexedCSVReader(const QString& fileName, int keyIndex, QStringList searched, bool quoted);

    unsigned rowCount() const;
    QString at(unsigned row, unsigned column) const;
    // 1-based numbers of the rows whose key field equals key.
    QList<int> find(const QString& key) const;
    // The fields of a 0-based row; none out of range.
    QStringList fields(unsigned row) const;

private:
    QList<QStringList> rows;
    QStringList searched;
    qint32 keyIndex;
    QMap<QString, QList<int>> index;
};
