// The accessory screens on the demonstration catalogue of the domestic
// area: kmain's screen pool on its business menu, the hand-over of the
// vehicle input seeded in the common data, and the screens opened as the
// vehicle input opens them.
#pragma once

#include "DemoScreens.h"
#include "VehicleInputFixture.h"

#include "InputGrab.h"
#include "PelApplication.h"
#include "KeyTimer.h"
#include "ScreenTexts.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "WindowBase.h"
#include "WindowBaseController.h"

#include "AppController.h"
#include "CommonData.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

class AccessoryScreens {
public:
    AccessoryScreens() : demo(DemoScreens::Area::JP, QStringLiteral(KALDOR_DEMO_DIR), QStringLiteral(KALDOR_PROGRAM_DIR))
    {
        CommonData::destroy();
        started = demo.start() != nullptr;
        // The screen texts beyond the start screen's, as kmain loads them.
        QCoreApplication::postEvent(qApp, new QEvent(PelApplication::DeferredLoadEvent));
        QCoreApplication::sendPostedEvents(qApp, PelApplication::DeferredLoadEvent);
    }
    ~AccessoryScreens() { CommonData::destroy(); }

    // Opens the screen as a deeper screen of the line and lets deferred
    // screen changes run.
    WindowBaseController* open(const char* id)
    {
        demo.app()->gotoscreen(QLatin1String(id), 1, 0);
        settle();
        return demo.controller(QLatin1String(id));
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
        }
        QCoreApplication::processEvents();
    }
    // The screen in front (the last of the history).
    QString front() const
    {
        const QString h = demo.app() ? demo.app()->pool()->historyText() : QString();
        const QStringList entries = h.split(QStringLiteral(" -> "), Qt::SkipEmptyParts);
        return entries.isEmpty() ? QString() : entries.last().section(QLatin1Char('('), 0, 0);
    }
    QString message(const char* id) const
    {
        WindowBase* w = demo.screen(QLatin1String(id));
        return w ? w->messageText() : QString();
    }
    static QString text(const char* id) { return ScreenTexts::current().message(QLatin1String(id)); }
    template <class T = QWidget>
    T* w(const char* screen, const char* name) const
    {
        WindowBaseController* c = demo.controller(QLatin1String(screen));
        return c && c->form() ? c->form()->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    void click(const char* screen, const char* button)
    {
        QPushButton* b = w<QPushButton>(screen, button);
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }
    // A function key of the screen's key bar.
    void fkey(const char* screen, int key)
    {
        WindowBaseController* c = demo.controller(QLatin1String(screen));
        ASSERT_NE(c, nullptr) << screen;
        resetKeyTimer();
        c->fkeyEvent(key);
        settle();
    }
    // The car rows of a table: column 0 of every row, line breaks kept.
    static QStringList column(Table2* t, int col)
    {
        QStringList out;
        for (int r = 0; t && r < t->numRows(); ++r)
            out << t->text(r, col);
        return out;
    }

    DemoScreens demo;
    bool started = false;
};
