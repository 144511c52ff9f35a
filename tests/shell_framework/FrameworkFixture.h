// One application controller over the test factory per test, in a program
// folder of its own with DOZIRO.INI and VERSION.INI.
#pragma once

#include "AppController.h"
#include "TestScreens.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class WindowBase;

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // DOZIRO.INI of the program folder; the [GUI] and [ENVSET] lines below
    // unless the test writes its own before startApp().
    static QString defaultIni();
    void writeFile(const QString& name, const QByteArray& content);
    void startApp(const QString& ini = defaultIni());
    void stopApp();

    CPooledWindowFactoryBase& pool() { return *app->pool(); }
    WindowBase* go(const QString& name, int permanent = 1, int flags = 0);
    TestCtrl* ctrl(const QString& screen);
    // Releases the input grab of the last screen change at once.
    static void releaseGrab();
    // Runs the event loop for the milliseconds (animated clicks, timers).
    static void wait(int ms);
    // Warnings written while the test ran.
    QStringList warnings() const;

    AppController<TestFactory>* app = nullptr;
    TestTexts texts;
    QTemporaryDir dir;
    QString oldCwd;
};
