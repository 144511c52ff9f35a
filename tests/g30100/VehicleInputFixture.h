// The vehicle input opened from the business menu on the demonstration
// catalogue of one area.
#pragma once

#include "../common/ClerkTyping.h"
#include "DemoScreens.h"
#include "G3010XCtrl.h"

#include "AppController.h"
#include "PooledWindowFactory.h"

#include "ButtonBar.h"
#include "InputGrab.h"
#include "KeyTimer.h"
#include "MenuBar.h"
#include "ScreenTexts.h"
#include "WindowBase.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// How a failed check prints a QString (one definition for every test).
#include "../platform/QtPrint.h"

class VehicleInput {
public:
    explicit VehicleInput(DemoScreens::Area area, const QByteArray& ini = QByteArray())
        : demo(area, QStringLiteral(KALDOR_DEMO_DIR), QStringLiteral(KALDOR_PROGRAM_DIR), ini)
    {
        id = area == DemoScreens::Area::JP ? QStringLiteral("G30100") : QStringLiteral("G30101");
    }

    // Starts on the business menu and presses F2 there.
    bool open()
    {
        if (!demo.start())
            return false;
        (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return false;
        pressKey(Qt::Key_F2);
        (void)QTest::qWaitFor([this] { return demo.controller(id) != nullptr; }, 5000);
        ctrl = qobject_cast<G3010XCtrl*>(demo.controller(id));
        return ctrl != nullptr;
    }

    template <class T = QWidget>
    T* w(const char* name) const
    {
        return ctrl->form()->findChild<T*>(QLatin1String(name));
    }
    QLineEdit* edit(const char* name) const { return w<QLineEdit>(name); }
    QString message() const { return ctrl->getWindowBase()->messageText(); }
    static QString text(const char* id) { return ScreenTexts::current().message(QLatin1String(id)); }
    // A function key pressed where the focus is; the key bar's button
    // clicks itself a moment later, which is waited for.
    static void pressKey(Qt::Key key)
    {
        resetKeyTimer();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
        const QList<QPushButton*> down = [] {
            QList<QPushButton*> out;
            for (QWidget* w : QApplication::allWidgets())
                if (auto* b = qobject_cast<QPushButton*>(w); b && b->isDown())
                    out << b;
            return out;
        }();
        for (QPushButton* b : down)
            (void)QTest::qWaitFor([b] { return !b->isDown(); }, 5000);
        // A screen change holds the input until it is over.
        (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
        QCoreApplication::processEvents();
    }
    void fkey(int k) { pressKey(Qt::Key(Qt::Key_F1 + k - 1)); }
    // An item of a menu of the screen chosen, as a click on it does.
    void chooseMenuItem(const char* screen, int menu, int item)
    {
        WindowBaseController* c = demo.controller(QLatin1String(screen));
        ASSERT_NE(c, nullptr) << screen;
        QAction* a = c->getMenuBar()->itemAction(menu, item);
        ASSERT_NE(a, nullptr) << screen << " " << item;
        a->trigger();
        (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
        QCoreApplication::processEvents();
    }
    // The main window shown and active, as the clerk has it.
    bool activate() const
    {
        QWidget* w = demo.mainWindow();
        if (!w)
            return false;
        w->show();
        w->activateWindow();
        return QTest::qWaitForWindowActive(w);
    }
    // Keys typed into the widget that has the focus; the event loop runs
    // until a screen change it starts is over.
    static void type(const QString& keys)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // Letters beyond ASCII come as a keyboard of their language sends
        // them: the key of the Latin-1 letter, or no key, with the text.
        for (const QChar c : keys)
            clerktyping::keyOf(focus, c);
        (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
        QCoreApplication::processEvents();
    }
    // The screen in front.
    QString current() const { return demo.app() ? demo.app()->pool()->currentName() : QString(); }
    static QString focusName()
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    QPushButton* fbutton(int k) const { return ctrl->getButtonBar()->getButton(k); }

    DemoScreens demo;
    QString id;
    G3010XCtrl* ctrl = nullptr;
};
