// The shared function-key clock of the whole program.
//
// A function key fires only when more than 100 ms have passed since the
// previous function key was handled anywhere (function-key bar, menu bar,
// key catcher, list tables); every function key restarts the clock.
#pragma once

#include <QtGlobal>
#include <functional>

// Milliseconds since the last restart; 50000 while the clock never ran.
qint64 keyTimerElapsed();
void restartKeyTimer();
// True when a function key may fire now (more than 100 ms since the last).
inline bool keyTimerAllowsKey() { return keyTimerElapsed() > 100; }

// Test seam: the clock's time source in milliseconds (monotonic); an empty
// function restores the real clock.
void setKeyTimerSource(std::function<qint64()> source);
// Forgets the last restart (elapsed answers 50000 again).
void resetKeyTimer();

// The same clock under the name the list tables use.
struct FKeyClock {
    static qint64 elapsed() { return keyTimerElapsed(); }
    static void restart() { restartKeyTimer(); }
};
