// The offscreen platform with one screen of the size KALDOR_TEST_SCREEN
// gives ("1280x1024" unless set), for the life of the object: a test program
// makes it before its QApplication, so that the screens are laid out as on
// a clerk's monitor. Header-only; a test module includes it by path
// ("../common/OffscreenScreen.h").
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

class OffscreenScreen {
public:
    OffscreenScreen()
    {
        QByteArray size = qgetenv("KALDOR_TEST_SCREEN");
        if (size.isEmpty())
            size = "1280x1024";
        const QList<QByteArray> wh = size.split('x');
        const int w = wh.value(0).toInt() > 0 ? wh.value(0).toInt() : 1280;
        const int h = wh.value(1).toInt() > 0 ? wh.value(1).toInt() : 1024;
        const QString config = m_dir.filePath(QStringLiteral("screen.json"));
        QFile f(config);
        if (f.open(QIODevice::WriteOnly))
            f.write(QStringLiteral("{\"screens\":[{\"name\":\"test\",\"x\":0,\"y\":0,\"width\":%1,\"height\":%2,"
                                   "\"logicalDpi\":96,\"dpr\":1}]}")
                        .arg(w)
                        .arg(h)
                        .toUtf8());
        f.close();
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    }
    OffscreenScreen(const OffscreenScreen&) = delete;
    OffscreenScreen& operator=(const OffscreenScreen&) = delete;

private:
    QTemporaryDir m_dir;
};
