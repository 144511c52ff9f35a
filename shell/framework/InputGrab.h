// The input grab of a screen change, as the screen framework uses it: it
// starts before every screen change, ends after it (the grabber releases
// keyboard and mouse 200 ms later), and the key filters drop key presses
// while it is active.
#pragma once

class QWidget;

namespace InputGrab {
void start();
void end(QWidget* window = nullptr);
bool isActive();
// Deletes the grabber (the next screen change makes a new one).
void destroyGrabber();
} // namespace InputGrab
