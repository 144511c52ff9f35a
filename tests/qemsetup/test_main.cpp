// The in-process tests run inside one PelApplication on an offscreen
// screen; the process tests start qemsetup on its own.
#include "PelApplication.h"
#include "SetupTables.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    installDebugHandler();
    setDebugMode(false);
    PelApplication app(argc, argv);
    SetupTables::install();
    return RUN_ALL_TESTS();
}
