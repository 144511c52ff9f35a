/*
 * Hands an order over to an external ordering program. The constructor notes the calling screen:
 * from G10100 it starts the program at once, otherwise it disables urgent requests according to
 * the caller or the number of part lines and writes the link files. A key, menu item or button
 * then selects a request kind, which request() writes before startProgram() runs the program. The
 * calling screen also decides whether the clerk comes back afterwards.
 */
#include "G91020Ctrl.h"

#include "G91020.h"

#include "ButtonBar.h"
#include "KmainMenus.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "ProgramRunner.h"
#include "WindowBase.h"

#include "CommonData.h"

#include "Paths.h"
#include "Tasystem.h"

#include <QFile>
#include <QPushButton>

KALDOR_KMAIN_SCREEN(G91020, G91020, G91020Ctrl)

namespace {

using namespace kmainmenus;
// The screen's own items "MN101" ... "MN107": F1 ... F4, then the urgent F6 ... F8.
enum OwnItem { ItemFirstKey = 14, ItemFirstUrgent = 18 };

const char kProgram[] = "c:/kaldor/dovo/wexmain.exe -r";
const char kGuidance[] = "MG910201";

// The request kinds of the keys F2 ... F8 (F5 none) and of BT001 ... BT006.
QString keyRequest(int key)
{
    // Each kind has five characters, the shorter ones filled with a blank. F1 and F5 give an empty
    // string, which fkeyEvent takes as no request.
    switch (key) {
    case 2: return QStringLiteral("WEXH ");
    case 3: return QStringLiteral("WEXM ");
    case 4: return QStringLiteral("WEXZ ");
    case 6: return QStringLiteral("WEXKH");
    case 7: return QStringLiteral("WEXKM");
    case 8: return QStringLiteral("WEXKZ");
    default: return QString();
    }
}

} // namespace

G91020Ctrl::G91020Ctrl(WindowBase* window) : WindowBaseController(window)
{
    qDebug("[WEX連携]start");
    if (WindowBase* w = getWindowBase()) {
        w->setWindowMode(1);
        w->setFixedButtonWidth(1);
    }
    kmainmenus::addMenus(*this, 7, WithHelp);

    callingScreen = currentScreenName();
    qDebug("[WEX連携]遷移元画面:%s", qPrintable(callingScreen));
    // Leaves before any guidance, limit check or link file; for this caller the screen is only a
    // passage to the program.
    if (callingScreen == QLatin1String("G10100")) {
        runProgram(ProgramRequest(QLatin1String(kProgram), ProgramRequest::StartAndQuit));
        return;
    }
    showMessage(QLatin1String(kGuidance));
    if (fromTechnicalOrAccessory()) {
        disableUrgent("BT004", 6, 18);
        disableUrgent("BT005", 7, 19);
        disableUrgent("BT006", 8, 20);
    } else {
        // The limits add up: 11 lines disable BT005, 13 also BT004 and 16 also BT006. With 14
        // lines only BT006 of the urgent ones remains, and the message replaces the guidance.
        const int n = partLineCount();
        if (n > 10)
            disableUrgent("BT005", 7, 19);
        if (n > 12)
            disableUrgent("BT004", 6, 18);
        if (n > 15)
            disableUrgent("BT006", 8, 20);
        if (n > 10)
            showMessage(QStringLiteral("ME910201"));
    }
    // The order files are written afresh for this hand-over, so that no
    // file of an earlier one is sent.
    if (Tasystem* link = getTasystem())
        link->writeLinkFiles(callingScreen);
}

G91020Ctrl::~G91020Ctrl() = default;

// With fewer than two group keys every part number counts. Otherwise only the run of equal keys at
// the end does: A, A, B, B, B gives 3.
int G91020Ctrl::partLineCount()
{
    const CommonData& d = *CommonData::instance();
    int n = 0;
    if (d.linkGroupKeys.size() < 2) {
        n = int(d.linkPartNumbers.size());
    } else {
        const QString last = d.linkGroupKeys.last();
        for (int i = int(d.linkGroupKeys.size()) - 1; i >= 0 && d.linkGroupKeys.at(i) == last; --i)
            ++n;
    }
    qDebug("[WEX連携]品番数=%d", n);
    return n;
}

bool G91020Ctrl::fromTechnicalOrAccessory() const
{
    for (const char* id : {"G60400", "G70500", "G70600"})
        if (callingScreen == QLatin1String(id))
            return true;
    return false;
}

// The button, the function key and the menu item lead to the same request, so all three are
// disabled together; the three arguments must belong to one request.
void G91020Ctrl::disableUrgent(const char* button, int key, int item)
{
    if (auto* b = form() ? form()->findChild<QPushButton*>(QLatin1String(button)) : nullptr)
        b->setEnabled(false);
    if (ButtonBar* bar = getButtonBar())
        bar->setButtonEnabled(key, false);
    if (MenuBar* menu = getMenuBar())
        menu->setItemEnabled(FunctionMenu, item, false);
}

void G91020Ctrl::request(const QString& kind)
{
    // Written before the start, so that the kind is in place when the program runs.
    if (Tasystem* link = getTasystem())
        link->writeIntfaceFile(kind);
    startProgram();
}

void G91020Ctrl::startProgram()
{
    if (fromTechnicalOrAccessory()) {
        // These callers get their screen back after the program; for all others it is started with
        // StartAndQuit and no screen is restored.
        runProgram(ProgramRequest(QLatin1String(kProgram), ProgramRequest::HideAndWait));
        prevscreen(0);
    } else {
        runProgram(ProgramRequest(QLatin1String(kProgram), ProgramRequest::StartAndQuit));
    }
}

void G91020Ctrl::escapePressed()
{
    // Discards the request file on leaving. If none exists, remove() merely returns false.
    QFile::remove(kaldor::resolvePath(QStringLiteral("../WORK/INTFACE.FIL")));
    prevscreen(0);
}

void G91020Ctrl::fkeyEvent(int key)
{
    showMessage(QLatin1String(kGuidance));
    if (key == 1) {
        escapePressed();
        return;
    }
    const QString kind = keyRequest(key);
    if (!kind.isEmpty())
        request(kind);
}

void G91020Ctrl::buttonClicked(QPushButton& button)
{
    // The order must follow the button numbers and agree with keyRequest: BT004 is index 3,
    // "WEXKH", the same as F6.
    static const char* const kinds[] = {"WEXH ", "WEXM ", "WEXZ ", "WEXKH", "WEXKM", "WEXKZ"};
    const QString name = button.objectName();
    for (int i = 0; i < 6; ++i)
        if (name == QStringLiteral("BT00%1").arg(i + 1)) {
            request(QLatin1String(kinds[i]));
            return;
        }
    // Any other button starts the program without writing a request kind.
    startProgram();
}

void G91020Ctrl::menuEvent(int itemId)
{
    showMessage(QLatin1String(kGuidance));
    // Items 14 to 17 become F1 to F4 and items 18 to 20 become F6 to F8: item 19 gives 19 - 18 + 6
    // = 7. F5 has no item.
    if (itemId >= ItemFirstKey && itemId < ItemFirstUrgent) {
        fkeyEvent(itemId - ItemFirstKey + 1);
        return;
    }
    if (itemId >= ItemFirstUrgent && itemId < ItemFirstUrgent + 3) {
        fkeyEvent(itemId - ItemFirstUrgent + 6);
        return;
    }
    switch (itemId) {
    case ItemBack:
        escapePressed();
        break;
    default:
        kmainmenus::hardCopyOrHelp(*this, itemId);
        break;
    }
}
