/*
 * Leads back to the vehicle input that fits the package, either through the pool or by a deferred
 * rebuild.
 */
#include "VehicleInputReturn.h"

#include "AppController.h"
#include "InputGrab.h"
#include "KmainScreens.h"
#include "WindowBaseController.h"

#include <QCoreApplication>
#include <QTimer>

namespace vehicleinput {

void openVehicleInput(WindowBaseController* from, bool replay)
{
    const QString id = from->isDomesticPackage() ? QStringLiteral("G30100") : QStringLiteral("G30101");
    if (!replay) {
        openKmainScreen(from, id, 1, 0);
        return;
    }
    InputGrab::start();
    // The id is captured by value and the timer hangs on qApp, so the call still runs if the
    // calling screen is gone by then.
    QTimer::singleShot(0, qApp, [id] {
        AppControllerBase* app = AppControllerBase::instance();
        if (!app)
            return;
        app->deleteScreen(QStringLiteral("G30100"));
        app->deleteScreen(QStringLiteral("G30101"));
        app->gotoscreen(id, 1, 0);
    });
}

} // namespace vehicleinput
