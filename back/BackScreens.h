// The screen table of the restore program qem_back: the help display
// G80400 and the data restore G91400, each a window of its own. A screen
// comes into use when its folder registers its creator:
//
//     // back/G91400/G91400Ctrl.cpp
//     KALDOR_BACK_SCREEN(G91400, G91400, G91400Ctrl)
//
// WindowFactoryQem_back then registers, in table order, every id whose
// creator is present.
#pragma once

#include "WindowFactory.h"

#include <QStringList>

class WindowFactoryQem_back : public WindowFactory {
public:
    WindowFactoryQem_back();

    using CreatorMaker = WindowFactoryBase* (*)(int kind);
    // Called by KALDOR_BACK_SCREEN; true when the id is in the table.
    static bool addCreator(const char* id, CreatorMaker maker);
    static bool hasCreator(const QString& id);
    // The ids of the table in registration order.
    static QStringList screenIds();
};

#define KALDOR_BACK_SCREEN(ID, FORM, CTRL)                                                           \
    namespace {                                                                                      \
    const bool kaldor_back_screen_##ID = WindowFactoryQem_back::addCreator(                          \
        #ID, [](int kind) -> WindowFactoryBase* { return new WindowFactoryTemplate<FORM, CTRL>(kind); }); \
    }
