/*
 * Joins the form and a controller without handlers of its own.
 */
#include "G60710Ctrl.h"

#include "G60710.h"

#include "KmainScreens.h"

KALDOR_KMAIN_SCREEN(G60710, G60710, G60710Ctrl)

G60710Ctrl::G60710Ctrl(WindowBase* window) : WindowBaseController(window) {}
