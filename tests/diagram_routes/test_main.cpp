// The screens run inside one PelApplication on an offscreen screen of a
// clerk's size (KALDOR_TEST_SCREEN, "1280x1024" unless set), with the
// vector toolkit initialised as kmain does it after its start.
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
    ZRInitialize();
    const int result = RUN_ALL_TESTS();
    ZRTerminate();
    return result;
}
