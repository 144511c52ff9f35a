// The printer kind screen G91500: [ENVSET] Printer of DOZIRO.INI, "0" for
// a laser (page) printer, "1" for a dot-matrix printer on continuous
// paper. The screens that write print-job files choose the page format by
// it.
#pragma once

#include "SetupScreenCtrl.h"

class QRadioButton;

class G91500Ctrl : public SetupScreenCtrl {
    Q_OBJECT
public:
    explicit G91500Ctrl(WindowBase* window);

public slots:
    void fkeyEvent(int key) override;
    void menuEvent(int itemId) override;
    void escapePressed() override;

private:
    void complete();
    void back();
    QRadioButton* option(const char* name) const;
};
