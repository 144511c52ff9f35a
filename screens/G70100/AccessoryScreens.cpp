/*
 * Gives the accessory screens one view of the chosen car, one way to format prices and one
 * handling of menus and focus. The car functions read element 0 of the common data's car list, so
 * a screen must store its choice there before a later one asks for title, code or files. Prices
 * pass through formatPrice for display, and memoPrice then takes that text for the printed memo.
 * Menu items are turned into key calls on the controller, so that a menu and its key share one
 * path.
 */
#include "AccessoryScreens.h"

#include "ButtonBar.h"
#include "KmainMenus.h"
#include "KmainScreens.h"
#include "ProgramRunner.h"
#include "Table2.h"
#include "WindowBaseController.h"

#include "Codec.h"
#include "CommonData.h"
#include "FileSettings.h"

#include <QEvent>
#include <QPushButton>

namespace accessory {

QString carTitle()
{
    const CommonData* d = CommonData::instance();
    if (d->accessoryCarList.isEmpty())
        return QStringLiteral("<　　　～　　>");
    const TextRecord<4>& car = d->accessoryCarList.first();
    return QStringLiteral("<　") + car.text[1] + QStringLiteral("　") + car.text[2] + QStringLiteral("　～　")
           + car.text[3] + QStringLiteral("　>");
}

QString carCode()
{
    const CommonData* d = CommonData::instance();
    return d->accessoryCarList.isEmpty() ? QString() : d->accessoryCarList.first().text[0];
}

QString carFile(const char* id, const QString& componentKey, int pictureNumber)
{
    const QString car = carCode();
    // Without a car no lookup is made, so a data set key left over from an earlier car has no
    // effect; endCarOrder does not clear that key.
    if (car.isEmpty())
        return QString();
    return FileSettings().getAccessoryFileName(QLatin1String(id), CommonData::instance()->accessoryDataset, car,
                                               QString(), QString(), componentKey, pictureNumber);
}

void endCarOrder()
{
    CommonData* d = CommonData::instance();
    d->accessoryCarList.clear();
    d->accessoryGradeList.clear();
    d->selectedAccessories.clear();
    d->accessoryOrderList.clear();
    d->componentRequestList.clear();
    d->componentResultList.clear();
}

namespace {

// Empty text passes, which is why an empty price counts as 0. Only ASCII digits are accepted:
// full-width digits, signs and commas fail.
bool allDigits(const QString& text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

QString formatPrice(const QString& price)
{
    QString digits = price.trimmed();
    if (!allDigits(digits))
        return price;
    // The last digit stays, so "000" becomes "0" and not an empty text.
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.isEmpty())
        return QStringLiteral("0");
    QString out;
    for (int i = 0; i < digits.size(); ++i) {
        // A comma goes in where the number of digits still to come is a multiple of three: for
        // "12345" that is at i = 2, with 3 left, giving "12,345".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

bool isPlainPrice(const QString& price) { return allDigits(price.trimmed()); }

bool memoPrice(const QString& shown, QString* printed)
{
    const QString text = shown.trimmed();
    QString digits = text;
    digits.remove(QLatin1Char(','));
    if (!allDigits(digits))
        return false;
    // "123,456" takes 7 bytes and stays grouped; "1,234,567" takes 9 and falls back to its 7
    // digits; "12,345,678" still has 8 digits and is refused.
    const QString out = kaldor::byteWidth(text) <= kMemoPriceWidth ? text : digits;
    if (out.size() > kMemoPriceWidth)
        return false;
    if (printed)
        *printed = out;
    return true;
}

void addMenus(WindowBaseController* ctrl, std::initializer_list<std::pair<const char*, int>> functionItems,
              bool withHome)
{
    kmainmenus::addMenus(*ctrl, functionItems, kmainmenus::WithHelp400 | (withHome ? kmainmenus::WithStart : 0));
}

bool printOrHelpItem(WindowBaseController* ctrl, int itemId)
{
    return kmainmenus::hardCopyOrHelp(*ctrl, itemId, ItemHelp);
}

void menuItem(WindowBaseController* ctrl, int itemId, std::initializer_list<std::pair<int, int>> keyItems)
{
    // The screen's own pairs are tried first, so they win over the common items below if an id
    // occurs in both.
    for (const auto& k : keyItems)
        if (k.first == itemId) {
            ctrl->fkeyEvent(k.second);
            return;
        }
    if (itemId == ItemBack)
        ctrl->escapePressed();
    else if (itemId == ItemHome)
        ctrl->homePressed();
    else
        printOrHelpItem(ctrl, itemId);
}

void highlightOnFocus(Table2* table, QObject* watched, QEvent* event)
{
    if (!table || watched != table)
        return;
    if (event->type() == QEvent::FocusIn)
        table->setHighlightCurrentLine(true);
    else if (event->type() == QEvent::FocusOut)
        table->setHighlightCurrentLine(false);
}

bool keyEnabled(WindowBaseController* ctrl, int key)
{
    ButtonBar* bar = ctrl->getButtonBar();
    QPushButton* b = bar ? bar->getButton(key) : nullptr;
    // A screen without a key bar counts every key as enabled; with a bar, a key that has no button
    // counts as disabled.
    return !bar || (b && b->isEnabled());
}

} // namespace accessory
