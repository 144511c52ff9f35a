// The screens run inside one PelApplication on an offscreen screen, with
// the vector toolkit initialised as kmain does it after its start.
#include "PelApplication.h"

#include "qemtoolkit.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("KALDOR_SCREENSHOT_DIR"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    installDebugHandler();
    setDebugMode(false);
    PelApplication app(argc, argv);
    ZRInitialize();
    const int result = RUN_ALL_TESTS();
    ZRTerminate();
    return result;
}
