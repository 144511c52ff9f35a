// Runs the tests inside one PelApplication on an offscreen screen of the
// size KALDOR_TEST_SCREEN gives ("1280x1024" unless set).
#include "../common/OffscreenScreen.h"

#include "PelApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    OffscreenScreen screen;
    PelApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
