// A screen window with one Table2 of 6 rows and 3 columns, a controller
// that logs what reaches its screen slots, and the table's handler.
#pragma once

#include "Table2.h"
#include "WindowBaseController.h"

#include <QStringList>
#include <gtest/gtest.h>

class QDialog;
class SpecialTableHandler;
class WindowBase;

class LogCtrl : public WindowBaseController {
    Q_OBJECT
public:
    using WindowBaseController::WindowBaseController;
    void tableClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void tableDoubleClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void tableLineSelection(QTable& table, int row, bool selected) override;
    void enterPressed() override;
    void escapePressed() override;
    void homePressed() override;
    void fkeyEvent(int key) override;

    QStringList log;
};

class TableTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Makes the handler of the table in the selection mode (after the
    // test has set up read-only columns and the like).
    SpecialTableHandler* attach(int mode, bool immediate = true);

    QPoint cellCentre(int row, int col) const;
    void press(int row, int col, Qt::MouseButton button = Qt::LeftButton);
    void click(int row, int col);
    void doubleClick(int row, int col);
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void key(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void wait(int ms);
    QStringList takeLog();

    QDialog* form = nullptr;
    Table2* table = nullptr;
    WindowBase* window = nullptr;
    LogCtrl* ctrl = nullptr;
    SpecialTableHandler* handler = nullptr;
};
