// The accessory order memo G70900: the order list of the part numbers
// G70500 and the component selection G70600, one numbered line per part or
// component. F7 (Enter) prints it through the accessory library's print
// file G70900.PRN and the print program; F10 goes back.
//
// A memo that the print layout cannot hold is refused, never cut: a price
// that fits its column neither grouped nor without its separators, a
// quantity wider than its column, and a memo of more than 999 lines (the
// line number has three places). The message line says so at entry and F7
// shows it instead of printing.
#pragma once

#include "WindowBaseController.h"

#include <QString>

class Table2;

class G70900Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G70900Ctrl(WindowBase* window);
    ~G70900Ctrl() override;

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void screenRestored(QString from) override;

private:
    // The message id (and its two arguments) of what keeps the memo from
    // printing; an empty id when it prints.
    QString unprintable(QString* a1, QString* a2) const;
    void print();

    Table2* table1 = nullptr;
};
