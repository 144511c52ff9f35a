/*
 * Turns a function key, a button or one of the screen's own menu items into a request kind, writes
 * it to the interface file and starts the RUX program. The constructor writes the file without a
 * kind and request() writes it again with one, so the file is complete before the program starts.
 * Menu items go through fkeyEvent(); buttons differ from keys in the wait mode they pass. Each
 * start is followed by the return to the calling screen.
 */
#include "G91030Ctrl.h"

#include "G91030.h"

#include "KmainMenus.h"
#include "KmainScreens.h"
#include "ProgramRunner.h"
#include "WindowBase.h"

#include "Tasystem.h"

#include <QPushButton>

KALDOR_KMAIN_SCREEN(G91030, G91030, G91030Ctrl)

namespace {

using namespace kmainmenus;
// The screen's own items "MN101" ... "MN104": F1 ... F4.
enum OwnItem { ItemFirstKey = 14 };

const char kProgram[] = "c:/kaldor/dovo/ruxsmain.exe";
const char kGuidance[] = "MG910300";

} // namespace

G91030Ctrl::G91030Ctrl(WindowBase* window) : WindowBaseController(window)
{
    if (WindowBase* w = getWindowBase()) {
        w->setWindowMode(3);
        w->setFixedButtonWidth(3);
    }
    kmainmenus::addMenus(*this, 4, WithHelp);

    callingScreen = currentScreenName();
    // Written afresh for this hand-over, so that no file of an earlier one
    // is sent.
    if (Tasystem* link = getTasystem())
        link->writeIntfaceFile();
    showMessage(QLatin1String(kGuidance));
}

G91030Ctrl::~G91030Ctrl() = default;

void G91030Ctrl::request(const QString& kind, int waitMode)
{
    if (Tasystem* link = getTasystem())
        link->writeIntfaceFile(kind);
    runProgram(ProgramRequest(QLatin1String(kProgram), waitMode));
    prevscreen(0);
}

void G91030Ctrl::fkeyEvent(int key)
{
    showMessage(QLatin1String(kGuidance));
    switch (key) {
    case 1: prevscreen(0); break;
    case 2: request(QStringLiteral("A01  "), ProgramRequest::StartAndGoOn); break;
    case 3: request(QStringLiteral("C40  "), ProgramRequest::StartAndGoOn); break;
    case 4: request(QStringLiteral("I78 "), ProgramRequest::StartAndGoOn); break;
    default: break;
    }
}

void G91030Ctrl::buttonClicked(QPushButton& button)
{
    const QString name = button.objectName();
    QString kind;
    if (name == QLatin1String("BT001"))
        kind = QStringLiteral("A01  ");
    else if (name == QLatin1String("BT002"))
        kind = QStringLiteral("C40  ");
    else if (name == QLatin1String("BT003"))
        kind = QStringLiteral("I78  ");
    // A button without a kind of its own starts the program on the file as the constructor wrote
    // it.
    if (kind.isEmpty()) {
        runProgram(ProgramRequest(QLatin1String(kProgram), ProgramRequest::HideAndWait));
        prevscreen(0);
        return;
    }
    request(kind, ProgramRequest::HideAndWait);
}

void G91030Ctrl::menuEvent(int itemId)
{
    showMessage(QLatin1String(kGuidance));
    // Items 14 to 17 stand for F1 to F4: item 15 gives key 2 and so asks for A01.
    if (itemId >= ItemFirstKey && itemId < ItemFirstKey + 4) {
        fkeyEvent(itemId - ItemFirstKey + 1);
        return;
    }
    kmainmenus::menuItem(*this, itemId, {});
}
