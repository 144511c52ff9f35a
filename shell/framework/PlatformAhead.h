// The toolkit's X platform plugin, loaded ahead on a thread of its own while
// the splash waits for the X display: the application object then finds the
// plugin and the libraries it links in memory, and no longer loads them
// after the display has answered. An X server that has just reset itself
// (its last client ended) answers a new client only once it is ready again;
// the plugin loads meanwhile.
#pragma once

namespace PlatformAhead {
// Starts the load when the application object will take the X platform
// from the toolkit's own plugin folder; otherwise does nothing. Needs no
// application object.
void start();
// Once the application object exists (it has loaded the plugin itself, or
// waited for the load ahead): waits for the thread and lets go of the load
// ahead's reference, so that the plugin stays loaded exactly as long as the
// toolkit keeps it.
void finish();
}
