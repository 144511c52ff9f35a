// The accessory order list and the component hand-over of the accessory
// screens: the part-number list G70500 and the component selection G70600
// fill the order list, the order memo G70900 prints it.
#pragma once

#include <QList>
#include <QString>

// One line of the accessory order list (all texts without line feeds). A
// line with an empty componentNumber is a part line, any other one a
// component line of the part partNumber.
struct AccessoryOrderLine {
    QString partNumber;       // 品番 of the accessory part
    QString partName;         // 品目名
    QString kind;             // 種類
    QString componentNumber;  // 構成品番 ("" on a part line)
    QString componentName;    // 構成部品名 ("" on a part line)
    QString tsuikoCode;       // 追工 code ("" on a component line)
    QString price;            // price with thousands separators ("" on a component line)
    QString quantity;         // "1" on a part line, the component's quantity otherwise

    bool isComponentLine() const { return !componentNumber.isEmpty(); }
};

// The order list: lines in the order they were added.
class CYohinChumon {
public:
    int size() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    const AccessoryOrderLine& at(int i) const { return m_lines.at(i); }
    void append(const AccessoryOrderLine& line) { m_lines.append(line); }
    // Removes line index; an index outside the list leaves a warning and
    // changes nothing.
    void remove(int index);
    void clear() { m_lines.clear(); }
    // The index of the first component line of the part with this
    // component number and name; -1 when there is none.
    int findComponent(const QString& partNumber, const QString& componentNumber, const QString& componentName) const;
    // True while the part has a component line.
    bool hasComponents(const QString& partNumber) const;

    QList<AccessoryOrderLine>::const_iterator begin() const { return m_lines.cbegin(); }
    QList<AccessoryOrderLine>::const_iterator end() const { return m_lines.cend(); }

private:
    QList<AccessoryOrderLine> m_lines;
};

// What G70500 asks of G70600: the part's table row (decimal), item name,
// kind, part number and component flag (dat.csv column 2: the number of
// component pictures, "0" a list without pictures).
struct ComponentRequest {
    QString row;
    QString itemName;
    QString kind;
    QString partNumber;
    QString componentFlag;
};

// G70600's answer: the part's table row (decimal) and "TRUE" while the part
// has ordered components, "FALSE" otherwise.
struct ComponentResult {
    QString row;
    QString flag;
};
