// G91040: a dealer-link screen without behaviour; no screen opens it.
#pragma once

#include "WindowBaseController.h"

class G91040Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G91040Ctrl(WindowBase* window) : WindowBaseController(window) {}
};
