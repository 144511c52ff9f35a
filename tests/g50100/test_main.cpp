// The screen tests run inside one PelApplication on an offscreen screen.
#include "PelApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // KALDOR_TEST_SCREEN_CONFIG: the offscreen screens of a configuration
    // file (a screen of another size than the plain offscreen one).
    const QByteArray screens = qgetenv("KALDOR_TEST_SCREEN_CONFIG");
    qputenv("QT_QPA_PLATFORM", screens.isEmpty() ? QByteArray("offscreen") : "offscreen:configfile=" + screens);
    installDebugHandler();
    setDebugMode(false);
    PelApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
