// The screen tests run inside one PelApplication on an offscreen screen of
// a clerk's size (KALDOR_TEST_SCREEN, "1280x1024" unless set), so that the
// screens take the fonts of the clerk's monitor.
#include "../common/OffscreenScreen.h"

#include "PelApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    OffscreenScreen screen;
    installDebugHandler();
    setDebugMode(false);
    PelApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
