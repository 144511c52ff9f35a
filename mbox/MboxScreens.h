// The screen table of the reception program qem_mbox: the help display
// G80400, the automatic reception G91200, the manual reception G91210 and
// the CD recovery G91220, each a window of its own. A screen comes into
// use when its folder registers its creator:
//
//     // mbox/G91210/G91210Ctrl.cpp
//     KALDOR_MBOX_SCREEN(G91210, G91210, G91210Ctrl)
//
// WindowFactoryQem_mbox then registers, in table order, every id whose
// creator is present.
#pragma once

#include "WindowFactory.h"

#include <QStringList>

class WindowFactoryQem_mbox : public WindowFactory {
public:
    WindowFactoryQem_mbox();

    using CreatorMaker = WindowFactoryBase* (*)(int kind);
    // Called by KALDOR_MBOX_SCREEN; true when the id is in the table.
    static bool addCreator(const char* id, CreatorMaker maker);
    static bool hasCreator(const QString& id);
    // The ids of the table in registration order.
    static QStringList screenIds();
};

#define KALDOR_MBOX_SCREEN(ID, FORM, CTRL)                                                           \
    namespace {                                                                                      \
    const bool kaldor_mbox_screen_##ID = WindowFactoryQem_mbox::addCreator(                          \
        #ID, [](int kind) -> WindowFactoryBase* { return new WindowFactoryTemplate<FORM, CTRL>(kind); }); \
    }
