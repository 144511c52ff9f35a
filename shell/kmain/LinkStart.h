// The first screen that the dealer systems' link files name, for the
// program start.
#pragma once

#include <QString>

// For a call from the kp58 dealer system (start mode 100) or from overseas
// (200) the screen that the link files name; "" for every other start mode.
//
// The dealer-link object of the result list reads the link files; until it
// is part of the program, both calls start on the business menu "G10100"
// and no link file is read.
QString linkFirstScreen(int startMode);
