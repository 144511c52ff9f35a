// The screens run inside one PelApplication on an offscreen screen (of
// the platform's own size, or the size KALDOR_TEST_SCREEN gives), with the
// vector toolkit initialised as kmain does it after its start.
#include "../common/OffscreenScreen.h"

#include "PelApplication.h"

#include "qemtoolkit.h"

#include <gtest/gtest.h>

#include <memory>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<OffscreenScreen> screen;
    if (!qEnvironmentVariableIsEmpty("KALDOR_TEST_SCREEN"))
        screen = std::make_unique<OffscreenScreen>();
    else if (qEnvironmentVariableIsEmpty("KALDOR_SCREENSHOT_DIR"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    installDebugHandler();
    setDebugMode(false);
    PelApplication app(argc, argv);
    ZRInitialize();
    const int result = RUN_ALL_TESTS();
    ZRTerminate();
    return result;
}
