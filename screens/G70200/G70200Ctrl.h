// The accessory catalogue cover G70200: the cover picture of the chosen
// car; F10 opens the accessory selection G70300. Leaving it backwards or
// home drops the car choice.
#pragma once

#include "WindowBaseController.h"

class G70200Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G70200Ctrl(WindowBase* window);
    ~G70200Ctrl() override;

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void homePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void screenRestored(QString from) override;
};
