// Test seam of the screen programs: with KALDOR_FIRST_PAINT_EXIT=1 in the
// environment, the program leaves its event loop with status 0 as soon as
// the loop runs and one of its windows has been painted, and so goes
// through its whole normal end without a person. Without the variable it
// does nothing.
#pragma once

namespace kaldor {

// Call after the application object is made and before its first window
// is shown (a first paint may come before the event loop runs).
void endAfterFirstPaint();

} // namespace kaldor
