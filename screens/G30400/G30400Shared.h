// What the files of the exploded-diagram screen share among themselves:
// the menu and item ids, the labels and part numbers as the lists show
// them, the quantities of the lists and the event that updates the keys.
// (The translation helper tr30400 stands in each file that uses it, for
// the text gatherer reads a file's helpers from that file.)
#pragma once

#include "G30400Ctrl.h"

#include "FigureSearch.h"

#include <QEvent>
#include <QString>

namespace g30400 {

enum Menu { FunctionMenu = 7, BackMenu = 8, PrintMenu = 9, HelpMenu = 11 };
enum Item {
    ItemClear = 14, ItemZoomIn = 15, ItemZoomOut = 16, ItemWhole = 17, ItemMapHide = 18, ItemMapShow = 19,
    ItemSwitch = 20, ItemListHide = 21, ItemListShow = 22, ItemPrev = 23, ItemNext = 24, ItemDone = 25,
    ItemConfirm = 26, ItemNames = 27, ItemFilter = 28, ItemVehicle = 29, ItemAbbreviation = 30, ItemPrintKey = 31,
    ItemBack = 34, ItemStart = 35, ItemRoute = 36, ItemPrint = 54, ItemHardCopy = 55
};

// "0101" shown as "01-01".
inline QString figureLabel(const QString& figure)
{
    return figure.left(2) + QLatin1Char('-') + figure.right(2);
}

// A part number with the dashes of the lists: after the tenth and the
// fifth character.
inline QString dashed(const QString& key)
{
    return CFigureSearch::dashedPartNumber(key);
}

// The kind of a part key that no element of the book names: part-name codes
// have at most six characters, longer keys are part numbers.
inline int kindOfKey(const QString& key)
{
    return key.size() > 6 ? SVGElement::StandardPart : SVGElement::PartNameCode;
}

inline QString twoDigits(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

// A quantity of the lists: a number of 1 or more, else 0.
inline int quantityValue(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

class UpdateControls : public QEvent {
public:
    UpdateControls() : QEvent(QEvent::Type(G30400Ctrl::UpdateControlsEvent)) {}
    const QString text = QStringLiteral("Update Controls");
};

} // namespace g30400
