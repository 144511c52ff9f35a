// The language and program-runner tests run inside one QApplication on the
// offscreen platform; message boxes are answered by the dialog seam.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KALDOR_AUTO_ANSWER", "ok");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
