/*
 * Builds a shown window around a 6 x 3 table and drives it with synthetic mouse and key events,
 * while a logging controller turns the callbacks it overrides into short lines of text. A test
 * prepares the table, calls attach() to get its handler, sends input through the helpers and
 * compares takeLog() with the lines it expects. The window, controller and handler are shared
 * through the fixture's members.
 */
#include "TablesFixture.h"

#include "SpecialTableHandler.h"
#include "WindowBase.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMainWindow>
#include <QtTest/QTest>

// The button and position are left out of the line, so a log cannot tell a left click from a right
// one.
void LogCtrl::tableClicked(QTable&, int row, int col, int, const QPoint&)
{
    log << QStringLiteral("clicked %1 %2").arg(row).arg(col);
}
void LogCtrl::tableDoubleClicked(QTable&, int row, int col, int, const QPoint&)
{
    log << QStringLiteral("double %1 %2").arg(row).arg(col);
}
void LogCtrl::tableLineSelection(QTable&, int row, bool selected)
{
    log << QStringLiteral("line %1 %2").arg(row).arg(selected ? "on" : "off");
}
void LogCtrl::enterPressed() { log << QStringLiteral("enter"); }
void LogCtrl::escapePressed() { log << QStringLiteral("escape"); }
void LogCtrl::homePressed() { log << QStringLiteral("home"); }
void LogCtrl::fkeyEvent(int key) { log << QStringLiteral("fkey %1").arg(key); }

void TableTest::SetUp()
{
    form = new QDialog;
    form->resize(420, 260);
    table = new Table2(form, "table1");
    table->setGeometry(0, 0, 420, 260);
    table->setNumRows(6);
    table->setNumCols(3);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 3; ++c)
            table->setText(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    window = new WindowBase(form, 12, QStringLiteral("G20100"), nullptr, nullptr, Qt::WindowFlags());
    ctrl = new LogCtrl(window);
    window->setController(ctrl);
    window->getWindow()->show();
    // Input is aimed at cell rectangles, so the window has to be on screen before a test sends it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->getWindow()));
    for (int r = 0; r < 6; ++r)
        table->setRowHeight(r, 24);
}

void TableTest::TearDown()
{
    // The controller was built on the window, so it goes first. The handler's pointer is just
    // dropped, since the fixture does not own it.
    delete ctrl;
    ctrl = nullptr;
    handler = nullptr;
    delete window;
    window = nullptr;
    QCoreApplication::processEvents();
}

SpecialTableHandler* TableTest::attach(int mode, bool immediate)
{
    handler = ctrl->createSpecialTableHandler(table, mode);
    handler->immediateClicks = immediate;
    return handler;
}

// visualRect() is in viewport coordinates, which is why the mouse helpers send to the viewport and
// not to the table itself.
QPoint TableTest::cellCentre(int row, int col) const
{
    return table->visualRect(table->model()->index(row, col)).center();
}

void TableTest::press(int row, int col, Qt::MouseButton button)
{
    QTest::mousePress(table->viewport(), button, Qt::NoModifier, cellCentre(row, col));
    QTest::mouseRelease(table->viewport(), button, Qt::NoModifier, cellCentre(row, col));
}

void TableTest::click(int row, int col) { press(row, col); }

void TableTest::doubleClick(int row, int col)
{
    // What the window system delivers: press, release, double click,
    // release (QTest's double click alone is the third event only).
    const QPoint at = cellCentre(row, col);
    QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void TableTest::key(int k, Qt::KeyboardModifiers modifiers) { key(table, k, modifiers); }

void TableTest::key(QWidget* target, int k, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(target, Qt::Key(k), modifiers);
}

// Keeps the event loop running for at least ms milliseconds, so timers can fire meanwhile; a plain
// sleep would hold them back.
void TableTest::wait(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Clears the log as it returns it, so the next call gives just the newer lines.
QStringList TableTest::takeLog()
{
    QStringList l = ctrl->log;
    ctrl->log.clear();
    return l;
}
