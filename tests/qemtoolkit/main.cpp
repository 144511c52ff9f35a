#include "qemtoolkit.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

// The toolkit is initialised once for the whole program, as the main
// program does; tests that end it initialise it again.
class ToolkitEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The "before initialisation" test runs in a fresh copy of the program.
        if (!qEnvironmentVariableIsSet("ZR_TEST_NO_INIT"))
            ZRInitialize();
    }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // View services paint into widgets and images (offscreen).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);
    return RUN_ALL_TESTS();
}
