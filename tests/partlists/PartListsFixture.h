// The demonstration catalogue installed in a temporary drive C: with kmain's
// application controller on it: the business menu comes up and the screens
// are opened from it through the program's own screen pool. Message boxes
// are answered as `answer` says and recorded; "today" is 2024-06-15.
#pragma once

#include "DemoInstall.h"

#include "AppController.h"
#include "ButtonBar.h"
#include "InputGrab.h"
#include "KmainScreens.h"
#include "PelApplication.h"
#include "PooledWindowFactory.h"
#include "ScreenTexts.h"
#include "ShellEnv.h"
#include "WindowBase.h"
#include "WindowBaseController.h"

#include "CommonData.h"
#include "EnvSettings.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

// Drives the program's screens in tests much as a user would, against a temporary install with a
// fixed date. SetUp prepares the process-wide state: program folder, date, message-box handler and
// the shared CommonData. A test then calls startMenu, presses buttons with fkey and reads the
// result through widget, message and current. Those helpers look screens up in the pool of app, so
// they find nothing until startMenu has created it. TearDown deletes the controller before it
// takes the settings and the program folder away.
class PartListsFixture : public ::testing::Test {
protected:
    explicit PartListsFixture(DemoInstall::Area area = DemoInstall::Area::JP) : fx(area) {}

    void SetUp() override
    {
        ASSERT_TRUE(fx.ok) << "demonstration catalogue missing: " KALDOR_DEMO_DIR;
        kaldor::setProgramDir(fx.dovo());
        qputenv("KALDOR_TODAY", "20240615");
        kaldor::Dialogs::setHandler([this](const kaldor::Dialogs::Request& r) {
            boxes << r.id;
            kaldor::Dialogs::Reply reply;
            // A question gets whatever answer holds when the box comes up, so a test can change it
            // between two key presses; other kinds of box get Ok.
            reply.answer = r.kind == kaldor::Dialogs::Kind::Question ? answer : kaldor::Dialogs::Answer::Ok;
            return reply;
        });
        // CommonData is one shared instance, so values left by an earlier test in the same process
        // would otherwise show up in this one.
        CommonData* data = CommonData::instance();
        data->clear();
        data->selectedDatasets.clear();
        data->remarksText.clear();
        data->selectedNameCodes.clear();
        data->selectedPartNames.clear();
        data->savedDataRecalled = false;
        data->savedDataAvailable = false;
    }

    void TearDown() override
    {
        delete app;
        app = nullptr;
        ShellEnv::setSettings(nullptr);
        qunsetenv("KALDOR_TODAY");
        kaldor::setProgramDir(QString());
    }

    void startMenu()
    {
        app = new AppController<WindowFactoryKmain>(QStringLiteral("G10100"));
        ASSERT_NE(app->showStartScreen(), nullptr);
        // The event must be on the heap, because postEvent takes ownership of it and the event
        // loop deletes it.
        QCoreApplication::postEvent(qApp, new QEvent(PelApplication::DeferredLoadEvent));
        QCoreApplication::processEvents();
        settle();
    }

    static void settle() { QTRY_VERIFY_WITH_TIMEOUT(!InputGrab::isActive(), 5000); }

    WindowBase* screen(const char* id) const { return app ? app->pool()->getScreen(QLatin1String(id)) : nullptr; }
    QString current() const { return app ? app->pool()->currentName() : QString(); }

    // A failed assertion leaves this helper alone, not the calling test, which carries on; callers
    // therefore check current() or the message afterwards.
    void fkey(const char* id, int k)
    {
        WindowBase* w = screen(id);
        ASSERT_NE(w, nullptr) << id;
        QPushButton* b = w->getButtonBar() ? w->getButtonBar()->getButton(k) : nullptr;
        ASSERT_NE(b, nullptr) << id << " F" << k;
        ASSERT_TRUE(b->isEnabled()) << id << " F" << k;
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }

    // Gives null when the screen, its form or the named child is missing, or when the child is not
    // a T.
    template <class T = QWidget>
    T* widget(const char* id, const char* name) const
    {
        WindowBase* w = screen(id);
        return w && w->form() ? w->form()->findChild<T*>(QLatin1String(name)) : nullptr;
    }

    QString message(const char* id) const { return screen(id) ? screen(id)->messageText() : QString(); }
    static QString messageOf(const char* id, const QString& a1 = QString())
    {
        return WindowBase::fillMessage(ScreenTexts::current().message(QLatin1String(id)), a1, QString(), QString(),
                                       QString());
    }

    DemoInstall fx;
    QStringList boxes;
    kaldor::Dialogs::Answer answer = kaldor::Dialogs::Answer::Yes;
    AppController<WindowFactoryKmain>* app = nullptr;
};
