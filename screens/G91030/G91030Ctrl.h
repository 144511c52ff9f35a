// The RUX link G91030: the user chooses what the RUX program does with the
// part lines that the calling screen put into the link-order lines
// (unshipped sales, estimate or stock enquiry). The choice goes in front of
// the order file ../WORK/INTFACE.FIL as its request header, the program
// starts, and the user is back on the calling screen.
#pragma once

#include "WindowBaseController.h"

#include <QString>

class G91030Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G91030Ctrl(WindowBase* window);
    ~G91030Ctrl() override;

public slots:
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void buttonClicked(QPushButton& button) override;

private:
    void request(const QString& kind, int waitMode);

    QString callingScreen;
};
