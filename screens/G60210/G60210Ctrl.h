// The model-code pages G60210 of the chosen catalogue (opened from the catalogue
// confirmation G60200 and the component selection G60400).
#pragma once

#include "PlovPagesCtrl.h"

class G60210Ctrl : public PlovPagesCtrl {
    Q_OBJECT
public:
    explicit G60210Ctrl(WindowBase* window);
};
