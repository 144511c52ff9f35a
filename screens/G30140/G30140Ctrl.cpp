/*
 * Registers the screen G30140 with its form and its controller.
 */
#include "G30140Ctrl.h"

#include "G30140.h"

#include "KmainScreens.h"

KALDOR_KMAIN_SCREEN(G30140, G30140, G30140Ctrl)
