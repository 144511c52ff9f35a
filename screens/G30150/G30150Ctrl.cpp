/*
 * Registers the screen G30150 with its form and its controller.
 */
#include "G30150Ctrl.h"

#include "G30150.h"

#include "KmainScreens.h"

KALDOR_KMAIN_SCREEN(G30150, G30150, G30150Ctrl)
