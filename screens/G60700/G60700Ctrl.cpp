/*
 * Pairs the form with a controller that leaves everything to WindowBaseController.
 */
#include "G60700Ctrl.h"

#include "G60700.h"

#include "KmainScreens.h"

KALDOR_KMAIN_SCREEN(G60700, G60700, G60700Ctrl)

G60700Ctrl::G60700Ctrl(WindowBase* window) : WindowBaseController(window) {}
