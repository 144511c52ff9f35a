// The data save screen G50130. Saving a look-up is the work of the saved-data
// classes (records/); the screen itself only goes back to the screen that
// opened it, as soon as it is built.
#pragma once

#include "WindowBaseController.h"

class G50130Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G50130Ctrl(WindowBase* window);

public slots:
    void menuEvent(int) override {}
    void fkeyEvent(int) override {}
    void buttonClicked(QPushButton&) override {}
    void escapePressed() override {}
    void enterPressed() override {}
};
