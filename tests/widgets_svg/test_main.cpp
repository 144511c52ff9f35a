// The widget tests run inside one QApplication on the offscreen platform,
// with the vector toolkit initialised.
#include "qemtoolkit.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ZRInitialize();
    const int result = RUN_ALL_TESTS();
    ZRTerminate();
    return result;
}
