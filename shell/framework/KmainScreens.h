// The screen table of the main program: every screen id kmain can open,
// with the kind of window its creator builds, the window mode its
// controller sets, and the screen whose form and controller it is built
// from. The table is complete; a screen comes into use when its folder
// registers its creator:
//
//     // screens/G30100/G30100Ctrl.cpp
//     KALDOR_KMAIN_SCREEN(G30100, G30100, G30100Ctrl)
//
// WindowFactoryKmain then registers, in table order, every id whose
// creator is present (G30401 takes the creator of G30400).
#pragma once

#include "WindowFactory.h"

#include <QList>

struct KmainScreenInfo {
    const char* id;
    int kind;           // 0 a page of the main window, 1 a window of its own
    int windowMode;     // set by the controller's constructor; 0 keeps the full-size screen
    bool overlay;       // stay-on-top window with dialog border
    const char* builtFrom;  // the screen whose form and controller build it
};

// The 64 rows in registration order.
const QList<KmainScreenInfo>& kmainScreenTable();
// The row of an id (case-sensitive); null when kmain has no such screen.
const KmainScreenInfo* kmainScreenInfo(const QString& id);

class WindowFactoryKmain : public WindowFactory {
public:
    static constexpr ProgramLook::Style kStyle = ProgramLook::Style::Viewer;

    WindowFactoryKmain();

    // Makes the creator of a screen for a window kind.
    using CreatorMaker = WindowFactoryBase* (*)(int kind);
    // Called by KALDOR_KMAIN_SCREEN; true when the screen is in the table.
    static bool addCreator(const char* builtFrom, CreatorMaker maker);
    static bool hasCreator(const QString& builtFrom);
    // The maker a screen folder registered (null when there is none): the
    // settings program builds the main program's screens it offers with it.
    static CreatorMaker creatorMaker(const QString& builtFrom);
};

#define KALDOR_KMAIN_SCREEN(ID, FORM, CTRL)                                                          \
    namespace {                                                                                      \
    const bool kaldor_kmain_screen_##ID = WindowFactoryKmain::addCreator(                            \
        #ID, [](int kind) -> WindowFactoryBase* { return new WindowFactoryTemplate<FORM, CTRL>(kind); }); \
    }

class WindowBaseController;

// True when kmain carries the screen: its row is in the table and the
// screen it is built from has registered its creator.
bool kmainScreenAvailable(const QString& id);
// Opens the screen from the controller, or shows the guidance MG101001
// that it is not available yet; true when it was opened.
bool openKmainScreen(WindowBaseController* from, const QString& id, int permanent, int flags);
