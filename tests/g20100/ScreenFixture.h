// The demonstration catalogue installed in a temporary drive C: with kmain's
// application controller on it: the business menu comes up, and the screens
// are opened from it through the program's own screen pool. Message boxes
// are answered "yes" and recorded; "today" is 2024-06-15.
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
#include <QDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

// A stand-in for a screen that is not built yet (the abbreviation search,
// the new part-number list): it only shows itself.
class StandInForm : public QDialog {
public:
    explicit StandInForm(QWidget* parent = nullptr) : QDialog(parent) {}
};
class StandInCtrl : public WindowBaseController {
public:
    explicit StandInCtrl(WindowBase* window) : WindowBaseController(window) {}
};

inline void addStandIn(const char* id)
{
    if (!WindowFactoryKmain::hasCreator(QLatin1String(id)))
        WindowFactoryKmain::addCreator(
            id, [](int kind) -> WindowFactoryBase* { return new WindowFactoryTemplate<StandInForm, StandInCtrl>(kind); });
}

class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fx.ok) << "demonstration catalogue missing: " KALDOR_DEMO_DIR;
        kaldor::setProgramDir(fx.dovo());
        qputenv("KALDOR_TODAY", "20240615");
        kaldor::Dialogs::setHandler([this](const kaldor::Dialogs::Request& r) {
            boxes << r.id;
            kaldor::Dialogs::Reply reply;
            reply.answer = r.kind == kaldor::Dialogs::Kind::Question ? kaldor::Dialogs::Answer::Yes
                                                                     : kaldor::Dialogs::Answer::Ok;
            return reply;
        });
        CommonData::instance()->selectedDatasets.clear();
        CommonData::instance()->remarksText.clear();
    }

    void TearDown() override
    {
        delete app;
        app = nullptr;
        ShellEnv::setSettings(nullptr);
        qunsetenv("KALDOR_TODAY");
        kaldor::setProgramDir(QString());
    }

    // The business menu on the installation (DOZIRO.INI replaced by ini
    // when given).
    void startMenu(const QByteArray& ini = QByteArray())
    {
        if (!ini.isEmpty())
            fx.ini(ini);
        app = new AppController<WindowFactoryKmain>(QStringLiteral("G10100"));
        ASSERT_NE(app->showStartScreen(), nullptr);
        // The screen definitions beyond the business menu load after it
        // shows, as in kmain.
        QCoreApplication::postEvent(qApp, new QEvent(PelApplication::DeferredLoadEvent));
        QCoreApplication::processEvents();
        settle();
    }

    // The screen change is over: the input grab has ended.
    static void settle() { QTRY_VERIFY_WITH_TIMEOUT(!InputGrab::isActive(), 5000); }

    WindowBase* screen(const char* id) const { return app ? app->pool()->getScreen(QLatin1String(id)) : nullptr; }
    QString current() const { return app ? app->pool()->currentName() : QString(); }

    // Clicks the F-key button of the current screen.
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

    template <class T = QWidget>
    T* widget(const char* id, const char* name) const
    {
        WindowBase* w = screen(id);
        return w && w->form() ? w->form()->findChild<T*>(QLatin1String(name)) : nullptr;
    }

    // Clicks a row of a list table (on its column 1).
    static void clickRow(QTableWidget* t, int row)
    {
        t->scrollToItem(t->item(row, 1));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(row, 1)).center());
    }

    QString message(const char* id) const { return screen(id) ? screen(id)->messageText() : QString(); }
    static QString messageOf(const char* id)
    {
        return WindowBase::fillMessage(ScreenTexts::current().message(QLatin1String(id)), QString(), QString(),
                                       QString(), QString());
    }

    DemoInstall fx;
    QStringList boxes;
    AppController<WindowFactoryKmain>* app = nullptr;
};
