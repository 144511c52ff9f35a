// Runs the walk on an X display of its own (Xvfb), inside one application
// object, as the programs run on a dealer's desktop: windows are shown,
// activated and given the keyboard by the window system. Without Xvfb the
// tests are skipped.
#include "WalkChecks.h"
#include "XvfbServer.h"

#include "PelApplication.h"
#include "qemtoolkit.h"

#include <gtest/gtest.h>

#include <memory>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    auto server = std::make_unique<XvfbServer>(QStringLiteral("1280x1024x24"));
    if (server->display.isEmpty()) {
        walk::setNoDisplay(server->why);
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        qputenv("DISPLAY", server->display.toLatin1());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    installDebugHandler();
    setDebugMode(false);
    int status = 0;
    {
        PelApplication app(argc, argv);
        ZRInitialize();
        status = RUN_ALL_TESTS();
    }
    return status;
}
