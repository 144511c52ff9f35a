/*
 * Asks for the previous screen from within the constructor, after two debug lines.
 */
#include "G50130Ctrl.h"

#include "G50130.h"

#include "KmainScreens.h"

KALDOR_KMAIN_SCREEN(G50130, G50130, G50130Ctrl)

G50130Ctrl::G50130Ctrl(WindowBase* window) : WindowBaseController(window)
{
    qDebug("G50130Ctrl::G50130Ctrl 開始");
    qDebug("G50130Ctrl::G50130Ctrl 終了");
    prevscreen(0);
}
