/*
 * Ties the form to a controller that adds nothing to its base.
 */
#include "G60600Ctrl.h"

#include "G60600.h"

#include "KmainScreens.h"

KALDOR_KMAIN_SCREEN(G60600, G60600, G60600Ctrl)

G60600Ctrl::G60600Ctrl(WindowBase* window) : WindowBaseController(window) {}
