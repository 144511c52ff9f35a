// G60700: a screen of the technical catalogue line without behaviour. The
// screen table knows it; no screen opens it, and its keys, menus and
// table events do nothing (the controller base's own slots).
#pragma once

#include "WindowBaseController.h"

class G60700Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G60700Ctrl(WindowBase* window);
};
