// The screen tests run inside one PelApplication on an offscreen screen.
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
