// The printer kind screen G91500: [ENVSET] Printer of DOZIRO.INI, "0" for
// a laser (page) printer, "1" for a dot-matrix printer on continuous
// paper. The screens that write print-job files choose the page format by
// it.
#pragma once

#include "SetupScreenCtrl.h"

class QRadioButton;

class G91500Ctrl : public SetupChoiceCtrl {
    Q_OBJECT
public:
    explicit G91500Ctrl(WindowBase* window);

protected:
    void complete() override;
    void back() override;

private:
    QRadioButton* option(const char* name) const;
};
