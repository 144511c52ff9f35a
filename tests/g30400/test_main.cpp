// The screen tests run inside one PelApplication on an offscreen screen of
// a clerk's size (KALDOR_TEST_SCREEN, "1280x1024" unless set).
#include "../common/OffscreenScreen.h"

#include "PelApplication.h"
#include "qemtoolkit.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    OffscreenScreen screen;
    installDebugHandler();
    setDebugMode(false);
    PelApplication app(argc, argv);
    // kmain initialises the vector toolkit shortly after its start.
    ZRInitialize();
    return RUN_ALL_TESTS();
}
