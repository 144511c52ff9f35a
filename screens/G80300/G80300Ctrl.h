// The empty screen G80300: a form without widgets and a controller that
// reacts to nothing.
#pragma once

#include "WindowBaseController.h"

class G80300Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G80300Ctrl(WindowBase* window);

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void buttonClicked(QPushButton& button) override;
    void tableClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void tableDoubleClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
};
