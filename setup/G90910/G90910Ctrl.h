// The screen text edit G90910: shows the text chosen on G90900
// (CommonData::screenText) and takes the new one; F8 hands it back with
// CommonData::screenTextResult 8, F2 with 0, Esc changes nothing.
#pragma once

#include "SetupScreenCtrl.h"

class QLineEdit;

class G90910Ctrl : public SetupScreenCtrl {
    Q_OBJECT
public:
    explicit G90910Ctrl(WindowBase* window);

public slots:
    void fkeyEvent(int key) override;
    void menuEvent(int itemId) override;
    void escapePressed() override;

private:
    QLineEdit* edit(const char* name) const;
};
