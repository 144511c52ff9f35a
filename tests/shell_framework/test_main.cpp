// Runs the tests inside one PelApplication on an offscreen screen of the
// size KALDOR_TEST_SCREEN gives ("1280x1024" unless set).
#include "PelApplication.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QByteArray size = qgetenv("KALDOR_TEST_SCREEN");
    if (size.isEmpty())
        size = "1280x1024";
    const QList<QByteArray> wh = size.split('x');
    const int w = wh.value(0).toInt() > 0 ? wh.value(0).toInt() : 1280;
    const int h = wh.value(1).toInt() > 0 ? wh.value(1).toInt() : 1024;
    QTemporaryDir configDir;
    const QString config = configDir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (f.open(QIODevice::WriteOnly))
        f.write(QStringLiteral("{\"screens\":[{\"name\":\"test\",\"x\":0,\"y\":0,\"width\":%1,\"height\":%2,"
                               "\"logicalDpi\":96,\"dpr\":1}]}")
                    .arg(w)
                    .arg(h)
                    .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    PelApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
