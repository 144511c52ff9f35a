// The screen G30150 of the vehicle-input family: registered with the screen
// table, without title, function keys or menus; every screen slot keeps
// the framework's default, which does nothing.
#pragma once

#include "WindowBaseController.h"

class G30150Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G30150Ctrl(WindowBase* window) : WindowBaseController(window) {}
};
