// The settings screens run inside one PelApplication on an offscreen
// screen, with the settings program's own screen definitions.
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
