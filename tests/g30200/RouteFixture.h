// The search route opened the way a clerk opens it: the business menu, F2
// to the vehicle input, a frame number of the catalogue 1201A1 (which has
// section data), F10.
#pragma once

#include "VehicleInputFixture.h"

#include "G30200Ctrl.h"
#include "G30300Ctrl.h"

#include "CommonData.h"
#include "AppController.h"
#include "PelApplication.h"
#include "PooledWindowFactory.h"
#include "WindowBase.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

class Route : public VehicleInput {
public:
    explicit Route(DemoScreens::Area area = DemoScreens::Area::JP) : VehicleInput(area) {}

    // before: runs on the installation copy before the route opens; a frame
    // number other than the area's usual one (KA10 1004567, KE30 3001234)
    // may be given.
    bool openRoute(const std::function<void()>& before = {}, const QString& frameModel = QString(),
                   const QString& serial = QString())
    {
        if (!open())
            return false;
        // The screen texts beyond the start screen's, as kmain loads them.
        QCoreApplication::postEvent(qApp, new QEvent(PelApplication::DeferredLoadEvent));
        QCoreApplication::sendPostedEvents(qApp, PelApplication::DeferredLoadEvent);
        if (before)
            before();
        const bool jp = id == QLatin1String("G30100");
        edit("IN001")->setText(!frameModel.isEmpty() ? frameModel : jp ? QStringLiteral("KA10") : QStringLiteral("KE30"));
        edit("IN002")->setText(!serial.isEmpty() ? serial : jp ? QStringLiteral("1004567") : QStringLiteral("3001234"));
        QTest::mouseClick(w<QPushButton>("BT001"), Qt::LeftButton);
        (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
        fkey(10);
        (void)QTest::qWaitFor([this] { return demo.controller(QStringLiteral("G30200")) != nullptr; }, 5000);
        route = qobject_cast<G30200Ctrl*>(demo.controller(QStringLiteral("G30200")));
        return route != nullptr;
    }
    bool openPictureIndex()
    {
        fkey(6);
        (void)QTest::qWaitFor([this] { return demo.controller(QStringLiteral("G30300")) != nullptr; }, 5000);
        index = qobject_cast<G30300Ctrl*>(demo.controller(QStringLiteral("G30300")));
        return index != nullptr;
    }

    template <class T = QWidget>
    T* r(const char* name) const
    {
        return route->form()->findChild<T*>(QLatin1String(name));
    }
    template <class T = QWidget>
    T* p(const char* name) const
    {
        return index->form()->findChild<T*>(QLatin1String(name));
    }
    QString routeMessage() const { return route->getWindowBase()->messageText(); }
    QString indexMessage() const { return index->getWindowBase()->messageText(); }
    // The route opened screen id on top of the search route (or of the
    // picture index); Escape brings the clerk back to it.
    bool leftFor(const char* id, const char* backTo = "G30200")
    {
        const QString target = QLatin1String(id);
        const QString from = QLatin1String(backTo);
        (void)QTest::qWaitFor([&] { return demo.app()->pool()->getLastHistoryName() == target; }, 5000);
        if (demo.app()->pool()->getLastHistoryName() != target)
            return false;
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : demo.controller(target)->getWindowBase()->getWindow(), Qt::Key_Escape);
        (void)QTest::qWaitFor([&] { return demo.app()->pool()->getLastHistoryName() == from; }, 5000);
        if (WindowBaseController* back = demo.controller(from)) {
            QMainWindow* w = back->getWindowBase()->getWindow();
            w->activateWindow();
            (void)QTest::qWaitForWindowActive(w, 2000);
            if (QWidget* f = w->focusWidget())
                f->setFocus();
            else
                w->setFocus();
        }
        return demo.app()->pool()->getLastHistoryName() == from;
    }
    // The guidance that a screen is not built yet.
    static QString notAvailable() { return text("MG101001"); }
    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); QCoreApplication::processEvents(); }
    void typeInto(const char* name, const char* text)
    {
        QLineEdit* e = r<QLineEdit>(name);
        e->setFocus();
        QTest::keyClicks(e, QString::fromLatin1(text));
    }

    G30200Ctrl* route = nullptr;
    G30300Ctrl* index = nullptr;
};
