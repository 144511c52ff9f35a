// Pieces shared by the vehicle input's list screens (the catalogue list
// G30110 and the model list G30130): the way back to the vehicle input of
// the package, and the print, hard-copy and help items of their menus.
#pragma once

#include <functional>

class QString;
class WindowBaseController;

namespace vehiclelists {

// With replay (the vehicle input is rebuilt to replay the return): the
// pooled vehicle inputs are dropped and the one of the package is opened
// anew, once the calling screen's own event has ended (the rebuilt vehicle
// input drops the calling screen). Otherwise the one of the package is
// opened from the pool.
void openVehicleInput(WindowBaseController* from, bool replay);

// Item 54 asks the question (buttons "はい" and "いいえ") and prints on
// "はい"; 55 runs the screen hard copy; 94 opens the help screen. False for
// any other item.
bool printMenuItem(WindowBaseController* ctrl, int itemId, const QString& questionId,
                   const std::function<void()>& print);

} // namespace vehiclelists
