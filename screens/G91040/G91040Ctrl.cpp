/*
 * Registers the screen G91040 with its form and controller, without adding behaviour.
 */
#include "G91040Ctrl.h"

#include "G91040.h"

#include "KmainScreens.h"

KALDOR_KMAIN_SCREEN(G91040, G91040, G91040Ctrl)
