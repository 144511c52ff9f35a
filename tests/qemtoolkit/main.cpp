#include "qemtoolkit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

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
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);
    return RUN_ALL_TESTS();
}
