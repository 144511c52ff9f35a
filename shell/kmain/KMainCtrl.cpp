/*
 * Initialises the toolkit once, from a timer, when delayMs has passed since the global object was
 * constructed.
 */
#include "KMainCtrl.h"

#include "qemtoolkit.h"

#include <QTimer>

namespace {
CKMainCtrl g_kmainCtrl;
}

CKMainCtrl& kmainCtrl() { return g_kmainCtrl; }

CKMainCtrl::CKMainCtrl()
{
    sinceLoad.start();
}

void CKMainCtrl::arm()
{
    if (armed)
        return;
    armed = true;
    // Time already spent since construction counts; if the delay is over, the timer gets 0 and
    // fires from the event loop.
    const qint64 left = qMax<qint64>(0, delayMs - sinceLoad.elapsed());
    QTimer::singleShot(int(left), this, &CKMainCtrl::delayedInit);
}

void CKMainCtrl::delayedInit()
{
    if (toolkitInitialised)
        return;
    qDebug("delayed init");
    ZRInitialize();
    toolkitInitialised = true;
}
