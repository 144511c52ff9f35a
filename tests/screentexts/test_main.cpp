// The screen-text tests run inside one PelApplication on an offscreen
// screen, the vector toolkit initialised as kmain does.
#include "PelApplication.h"
#include "qemtoolkit.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    installDebugHandler();
    setDebugMode(false);
    PelApplication app(argc, argv);
    ZRInitialize();
    return RUN_ALL_TESTS();
}
