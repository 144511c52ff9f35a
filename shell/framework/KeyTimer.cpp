/*
 * Gives the milliseconds since the last function key from a replaceable source; changing the
 * source also forgets the last restart, because readings of two sources have no common zero and
 * cannot be subtracted.
 */
#include "KeyTimer.h"

#include <QElapsedTimer>

namespace {
std::function<qint64()>& source()
{
    static std::function<qint64()> s;
    return s;
}
qint64 now()
{
    if (source())
        return source()();
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}
bool g_started = false;
qint64 g_last = 0;
} // namespace

qint64 keyTimerElapsed()
{
    if (!g_started)
        return 50000;
    return now() - g_last;
}

void restartKeyTimer()
{
    g_last = now();
    g_started = true;
}

void setKeyTimerSource(std::function<qint64()> s)
{
    source() = std::move(s);
    g_started = false;
}

void resetKeyTimer() { g_started = false; }
