// The splash window that covers the seconds between the program start and
// the first screen: 300 x 200 pixels in the middle of the screen, a blue
// gradient with "Loading, please wait..." in white, on top of every
// window and without a task-bar button. A left click closes it.
//
// On an X display the splash is drawn without the toolkit (NativeSplash.h)
// and opens at once, also before the application object exists. Elsewhere
// it is a window of the toolkit: showSplash() before the application object
// exists then only marks it as wanted, and it opens as soon as showSplash()
// is called again with an application (the program start does so right
// after making it).
#pragma once

class QWidget;

void showSplash();
// Closes the splash when it is open; nothing otherwise.
void closeSplash();
// The open splash window of the toolkit, null when none is open (also while
// the X display's own splash is open).
QWidget* splashWindow();
