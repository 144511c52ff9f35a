// The screen table of the settings program qemsetup: the screens it can
// open, in registration order, each in a window of its own. A settings
// screen comes into use when its folder registers its creator:
//
//     // setup/G90300/G90300Ctrl.cpp
//     KALDOR_SETUP_SCREEN(G90300, G90300, G90300Ctrl)
//
// The main program's part-name code list G30710 and help display G80400
// are not registered here: the settings program takes the creators that
// their folders under screens/ register with the main program's table
// (KALDOR_KMAIN_SCREEN), so they come into use here as soon as they exist.
#pragma once

#include "WindowFactory.h"

#include <QStringList>

class WindowFactoryQemsetup : public WindowFactory {
public:
    // Registers, in table order, every screen whose creator is present.
    WindowFactoryQemsetup();

    // Every screen of the settings program, in registration order.
    static const QStringList& screenIds();
    // True when id is a screen of the settings program whose creator is
    // present, so that it can be opened.
    static bool isAvailable(const QString& id);

    using CreatorMaker = WindowFactoryBase* (*)(int kind);
    // Called by KALDOR_SETUP_SCREEN; true when the screen is in the table.
    static bool addCreator(const char* id, CreatorMaker maker);

private:
    static CreatorMaker makerOf(const QString& id);
};

#define KALDOR_SETUP_SCREEN(ID, FORM, CTRL)                                                          \
    namespace {                                                                                      \
    const bool kaldor_setup_screen_##ID = WindowFactoryQemsetup::addCreator(                         \
        #ID, [](int kind) -> WindowFactoryBase* { return new WindowFactoryTemplate<FORM, CTRL>(kind); }); \
    }
