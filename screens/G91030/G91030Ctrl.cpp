#include "G91030Ctrl.h"

#include "G91030.h"

#include "KmainScreens.h"
#include "ProgramRunner.h"
#include "WindowBase.h"

#include "Tasystem.h"

#include <QPushButton>

KALDOR_KMAIN_SCREEN(G91030, G91030, G91030Ctrl)

namespace {

enum Menu { FunctionMenu = 7, BackMenu = 8, PrintMenu = 9, HelpMenu = 11 };
enum Item { ItemFirstKey = 14, ItemBack = 34, ItemHardCopy = 55, ItemHelp = 94 };

const char kProgram[] = "c:/kaldor/dovo/ruxsmain.exe";
const char kGuidance[] = "MG910300";

} // namespace

G91030Ctrl::G91030Ctrl(WindowBase* window) : WindowBaseController(window)
{
    if (WindowBase* w = getWindowBase()) {
        w->setWindowMode(3);
        w->setFixedButtonWidth(3);
    }
    addMenu(QStringLiteral("MN100"), FunctionMenu);
    for (int i = 0; i < 4; ++i)
        addSubmenu(QStringLiteral("MN10%1").arg(i + 1), FunctionMenu, ItemFirstKey + i);
    addMenu(QStringLiteral("MN200"), BackMenu);
    addSubmenu(QStringLiteral("MN201"), BackMenu, ItemBack);
    addMenu(QStringLiteral("MN300"), PrintMenu);
    addSubmenu(QStringLiteral("MN302"), PrintMenu, ItemHardCopy);
    addMenu(QStringLiteral("MN500"), HelpMenu);
    addSubmenu(QStringLiteral("MN501"), HelpMenu, ItemHelp);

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
    if (itemId >= ItemFirstKey && itemId < ItemFirstKey + 4) {
        fkeyEvent(itemId - ItemFirstKey + 1);
        return;
    }
    switch (itemId) {
    case ItemBack:
        prevscreen(0);
        break;
    case ItemHardCopy:
        runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 3"), ProgramRequest::StartAndGoOn));
        break;
    case ItemHelp:
        openKmainScreen(this, QStringLiteral("G80400"), 0, 0);
        break;
    default:
        break;
    }
}
