// The splash window on the X display, drawn without the GUI toolkit (see
// Splash.h for what it shows).
#pragma once

namespace nativeSplash {
// Whether the application object will take the X display's platform: a
// display is named and the platform is left to the toolkit or names "xcb"
// first.
bool onXDisplay();
// Opens it when the program will show its windows on an X display and the
// display takes it; false otherwise. Needs no application object.
bool open();
// Once the application object exists: its event loop reads the splash's
// events from then on.
void attach();
bool isOpen();
void close();
// Its window on the display; 0 when it is not open.
unsigned long windowId();
}
