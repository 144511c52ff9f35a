// The in-process tests run inside one PelApplication on an offscreen
// screen of 1280 x 1024; the process tests start kmain on their own.
#include "PelApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    installDebugHandler();
    setDebugMode(false);
    PelApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
