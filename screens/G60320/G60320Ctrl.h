// The index pages G60320 of the chosen catalogue (opened from the table of
// contents G60300).
#pragma once

#include "PlovPagesCtrl.h"

class G60320Ctrl : public PlovPagesCtrl {
    Q_OBJECT
public:
    explicit G60320Ctrl(WindowBase* window);
};
