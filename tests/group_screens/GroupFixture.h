// The search route of the demonstration catalogue (JP 1201A1 or EU) and the
// group, LOCAL, vehicle-confirmation and help screens opened from it.
#pragma once

#include "RouteFixture.h"

#include "G80400Ctrl.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "SpecialTableHandler.h"
#include "Table2.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

class Screens : public Route {
public:
    explicit Screens(DemoScreens::Area area = DemoScreens::Area::JP) : Route(area) {}

    // The screen on top of the history, when it is id.
    template <class C>
    C* top(const char* id)
    {
        const QString target = QLatin1String(id);
        (void)QTest::qWaitFor([&] { return demo.app()->pool()->getLastHistoryName() == target; }, 5000);
        if (demo.app()->pool()->getLastHistoryName() != target)
            return nullptr;
        InputGrab::end();
        return qobject_cast<C*>(demo.controller(target));
    }
    QString lastScreen() const { return demo.app()->pool()->getLastHistoryName(); }

    template <class T = QWidget>
    static T* on(WindowBaseController* c, const char* name)
    {
        return c->form()->findChild<T*>(QLatin1String(name));
    }
    static Table2* table(WindowBaseController* c) { return on<Table2>(c, "table1"); }
    static QString messageOf(WindowBaseController* c) { return c->getWindowBase()->messageText(); }
    static QStringList column(Table2* t, int col, bool visibleOnly = false)
    {
        QStringList out;
        for (int r = 0; r < t->numRows(); ++r)
            if (!visibleOnly || !t->isRowHidden(r))
                out << t->text(r, col).trimmed();
        return out;
    }
    // A click on a row, delivered at once (no wait for a double click).
    static void clickRow(WindowBaseController* c, int row, int col = 1)
    {
        Table2* t = table(c);
        if (SpecialTableHandler* h = c->getSpecialTableHandler(t))
            h->immediateClicks = true;
        t->scrollToItem(t->item(row, col));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(row, col)).center());
        QCoreApplication::processEvents();
    }
    // A function key of a screen, as its key bar hands it to the screen
    // (the bar itself is tested with the framework).
    static void key(WindowBaseController* c, int k)
    {
        resetKeyTimer();
        c->fkeyEvent(k);
        (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
        QCoreApplication::processEvents();
    }
    // The screen's Help menu (menu 11) chosen by its item: the help of the
    // screen shows over it. Returns the help's file name, or why not.
    QString helpFromMenu(WindowBaseController* c)
    {
        QMenu* menu = c->getMenuBar() ? c->getMenuBar()->popup(11) : nullptr;
        if (!menu || menu->actions().isEmpty())
            return QStringLiteral("no item in the Help menu");
        menu->actions().constFirst()->trigger();
        auto* help = top<G80400Ctrl>("G80400");
        if (!help)
            return QStringLiteral("no help shown");
        const QString file = help->helpFileName();
        help->escapePressed();
        return file;
    }
    // Types the group code on the route and presses its group button.
    void groupRoute(const char* code)
    {
        r<QLineEdit>("IN007")->setText(QString::fromLatin1(code));
        click(r<QPushButton>("BT005"));
    }
};
