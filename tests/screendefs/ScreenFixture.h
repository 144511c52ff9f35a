// A temporary installation tree (<root>/kaldor/dovo is the program and
// working folder, <root> stands for C:) with a DOZIRO.INI that becomes the
// application's settings object, and a collector of warnings.
#pragma once

#include "QtPrint.h"

#include "AppSettings.h"
#include "EnvSettings.h"
#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <memory>

class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = QFileInfo(tmp.path()).canonicalFilePath();
        prog = root + "/kaldor/dovo";
        QDir().mkpath(prog);
        oldCwd = QDir::currentPath();
        qunsetenv("KALDOR_DRIVES");
        kaldor::setProgramDir(prog);
        QDir::setCurrent(prog);
        useSettings("[ENVSET]\r\nScreenLANG=02\r\n");
        warnings().clear();
        previousHandler = qInstallMessageHandler(collect);
    }
    void TearDown() override
    {
        qInstallMessageHandler(previousHandler);
        setAppSettings(nullptr);
        settings.reset();
        QDir::setCurrent(oldCwd);
        kaldor::setProgramDir(QString());
    }

    // Writes DOZIRO.INI and makes it the application's settings object.
    void useSettings(const QByteArray& contents)
    {
        write(prog + "/DOZIRO.INI", contents);
        setAppSettings(nullptr);
        settings.reset(new CEnvSettings(prog + "/DOZIRO.INI"));
        setAppSettings(settings.get());
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    static QStringList& warnings()
    {
        static QStringList list;
        return list;
    }
    static bool warned(const QString& text) { return warnings().contains(text); }

    QTemporaryDir tmp;
    QString root;
    QString prog;
    QString oldCwd;
    std::unique_ptr<CEnvSettings> settings;

private:
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& msg)
    {
        if (type == QtWarningMsg)
            warnings() << msg;
    }
    QtMessageHandler previousHandler = nullptr;
};
