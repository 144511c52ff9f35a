// The way back from the vehicle input's list screens (G30110, G30130) to
// the vehicle input of the package.
#pragma once

class WindowBaseController;

namespace vehicleinput {

// With replay (the vehicle input is rebuilt to replay the return): the
// pooled vehicle inputs are dropped and the one of the package is opened
// anew, once the calling screen's own event has ended (the rebuilt vehicle
// input drops the calling screen). Otherwise the one of the package is
// opened from the pool.
void openVehicleInput(WindowBaseController* from, bool replay);

} // namespace vehicleinput
