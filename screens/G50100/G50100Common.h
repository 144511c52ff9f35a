// What the sources of the result list share: menu and item ids, the
// columns of table1, the cell items and small text helpers.
#pragma once

#include "TableItem.h"

#include <QColor>
#include <QPushButton>
#include <QString>
#include <QStringList>

namespace g50100 {

enum Menu { FunctionMenu = 0, BackMenu = 1, PrintMenu = 2, SoftKeyMenu = 3, HelpMenu = 4 };
enum Item {
    ItemClear = 14, ItemPrice = 15, ItemVehicleInput = 154, ItemFeatureList = 155, ItemRoute = 17,
    ItemWex = 156, ItemRux = 157, ItemKp58 = 158, ItemHistoryF5 = 159, ItemPartsDealer = 160, ItemOtherSystem = 161,
    ItemHistoryF6 = 162, ItemPreviousPage = 20, ItemNextPage = 21, ItemDiagram = 22, ItemPartInput = 163,
    ItemTranslate = 164, ItemReSearch = 24, ItemCondition = 25, ItemSelectAll = 26, ItemVehicleCheck = 27,
    ItemSave = 28, ItemHistory = 29, ItemPrint = 30, ItemBack = 34, ItemBusinessMenu = 35, ItemListPrint = 54,
    ItemHardCopy = 55, ItemSoftKeyboard = 74, ItemHelp = 94
};
enum Column { ColIndex = 0, ColNo = 1, ColCode = 2, ColQuantity = 3, ColPartNo = 4, ColCount = 5, ColPeriod = 6,
              ColName = 7, ColRemarks = 8, ColAbbreviation = 9, ColKey = 10, ColumnCount = 11 };
constexpr int kRowStrings = 14;
constexpr int kButtonRows = 30;

QString tr(const char* text, const char* comment = nullptr);   // context "G50100Ctrl"
QString first(const QStringList& list);                         // the single entry, stripped; else ""
QString lineOf(const QString& text);                            // up to the first line break
// A part number with "-" after the 5th and the 10th character when it is
// that long.
QString hyphenated(const QString& partNo);
// A decimal number of the stripped text; ok false when it is none.
int number(const QString& text, bool* ok = nullptr);

const QColor kPink(255, 153, 204);
const QColor kGreyText(118, 116, 108);

// A cell whose alignment is fixed.
class AlignedTableItem : public FormattedTableItem {
public:
    AlignedTableItem(QTable* table, int alignment) : FormattedTableItem(table, WhenCurrent, QString(), alignment) {}
    AlignedTableItem(QTable* table, const QString& text, int alignment)
        : FormattedTableItem(table, WhenCurrent, text, alignment)
    {
    }
};

// A cell painted on a colour of its own.
class ColoredTableItem : public FormattedTableItem {
public:
    ColoredTableItem(QTable* table, const QString& text, const QColor& colour, int alignment);
    QColor colour() const { return m_colour; }
    QVariant data(int role) const override;

private:
    QColor m_colour;
};

// A cell of a dealer-parts row: blue text.
class DealerPartTableItem : public FormattedTableItem {
public:
    DealerPartTableItem(QTable* table, const QString& text, int alignment);
    QVariant data(int role) const override;
};

// The button of the abbreviation column.
class AbbreviationButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

} // namespace g50100
