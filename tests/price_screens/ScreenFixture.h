// The demonstration catalogue installed in a temporary drive C:, kmain's
// screen pool started on its business menu, and a screen opened from there.
// With KALDOR_SCREENSHOT_DIR set (run under Xvfb), shot() saves a picture
// of the screen's window named by the screen id.
#pragma once

#include "../common/FixedToday.h"
#include "DemoInstall.h"

#include "AppController.h"
#include "InputGrab.h"
#include "PelApplication.h"
#include "KmainScreens.h"
#include "ScreenTexts.h"
#include "WindowBase.h"
#include "WindowBaseController.h"

#include <QTest>

#include <memory>

class ScreenFixture : public ::testing::Test {
protected:
    // systemKbn: the [ENVSET] SystemKBN to use (0 keeps the catalogue's).
    void install(DemoInstall::Area area, int systemKbn = 0)
    {
        demo = std::make_unique<DemoInstall>(area);
        ASSERT_TRUE(demo->ok);
        if (systemKbn) {
            QFile ini(demo->dovo() + QStringLiteral("/DOZIRO.INI"));
            ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
            QByteArray text = ini.readAll();
            ini.close();
            text.replace("SystemKBN=1", "SystemKBN=" + QByteArray::number(systemKbn));
            demo->ini(text);
        }
        QDir().mkpath(demo->path(QStringLiteral("kaldor/WORK")));
        kaldor::setProgramDir(demo->dovo());
        kaldor::Dialogs::setHandler([this](const kaldor::Dialogs::Request& r) {
            boxes << r.id;
            kaldor::Dialogs::Reply reply;
            reply.answer = answer;
            return reply;
        });
        app = new AppController<WindowFactoryKmain>(QStringLiteral("G10100"));
        menu = app->showStartScreen();
        ASSERT_NE(menu, nullptr);
        // The screen texts beyond the start screen's, as kmain loads them.
        QCoreApplication::postEvent(qApp, new QEvent(PelApplication::DeferredLoadEvent));
        QCoreApplication::sendPostedEvents(qApp, PelApplication::DeferredLoadEvent);
    }

    void TearDown() override
    {
        delete app;
        app = nullptr;
        demo.reset();
        kaldor::setProgramDir(QString());
    }

    // Opens the screen from the business menu's key and returns its controller.
    template <class C>
    C* openFromMenu(int key, const char* id)
    {
        menu->getController()->fkeyEvent(key);
        WindowBase* w = app->getScreen(QLatin1String(id));
        window = w;
        InputGrab::end();   // input reaches the new screen at once
        return w ? qobject_cast<C*>(w->getController()) : nullptr;
    }

    QString message() const { return window->messageText(); }
    static QString text(const char* id) { return ScreenTexts::current().message(QLatin1String(id)); }

    QByteArray readFile(const QString& relativeToRoot) const
    {
        QFile f(demo->path(relativeToRoot));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The golden file; with KALDOR_WRITE_GOLDEN set it is first rewritten
    // from the actual content (to renew the files after a deliberate change).
    static QByteArray golden(const char* name, const QByteArray& actual)
    {
        QFile f(QStringLiteral(KALDOR_TEST_DATA_DIR "/price_screens/") + QLatin1String(name));
        if (!qEnvironmentVariableIsEmpty("KALDOR_WRITE_GOLDEN") && f.open(QIODevice::WriteOnly)) {
            f.write(actual);
            f.close();
        }
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing golden file>");
    }

    void shot(const char* id)
    {
        const QString dir = qEnvironmentVariable("KALDOR_SCREENSHOT_DIR");
        if (dir.isEmpty() || !window)
            return;
        QWidget* top = window->getWindow();
        top->show();
        QTest::qWait(300);
        top->grab().save(dir + QLatin1Char('/') + QLatin1String(id) + QStringLiteral(".png"));
    }

    // The dates of the print files and the golden files.
    FixedToday today{"20250314"};
    std::unique_ptr<DemoInstall> demo;
    AppController<WindowFactoryKmain>* app = nullptr;
    WindowBase* menu = nullptr;
    WindowBase* window = nullptr;
    QStringList boxes;
    kaldor::Dialogs::Answer answer = kaldor::Dialogs::Answer::Yes;
};
