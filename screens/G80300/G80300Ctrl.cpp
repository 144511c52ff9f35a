/*
 * Registers the screen with its form and controller and overrides the input slots with empty
 * bodies; Escape and the function keys are swallowed too, so no slot here leaves the screen.
 */
#include "G80300Ctrl.h"

#include "G80300.h"

#include "KmainScreens.h"

KALDOR_KMAIN_SCREEN(G80300, G80300, G80300Ctrl)

G80300Ctrl::G80300Ctrl(WindowBase* window) : WindowBaseController(window) {}

void G80300Ctrl::escapePressed() {}
void G80300Ctrl::enterPressed() {}
void G80300Ctrl::menuEvent(int) {}
void G80300Ctrl::fkeyEvent(int) {}
void G80300Ctrl::buttonClicked(QPushButton&) {}
void G80300Ctrl::tableClicked(QTable&, int, int, int, const QPoint&) {}
void G80300Ctrl::tableDoubleClicked(QTable&, int, int, int, const QPoint&) {}
