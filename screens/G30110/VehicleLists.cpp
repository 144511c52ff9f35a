/*
 * Gives the list screens one way back to the vehicle input, from the pool or through a deferred
 * rebuild, and one handler for the menu items they share.
 */
#include "VehicleLists.h"

#include "AppController.h"
#include "InputGrab.h"
#include "KmainScreens.h"
#include "ProgramRunner.h"
#include "WindowBase.h"
#include "WindowBaseController.h"

#include <QCoreApplication>
#include <QTimer>

namespace vehiclelists {

void openVehicleInput(WindowBaseController* from, bool replay)
{
    const QString id = from->isDomesticPackage() ? QStringLiteral("G30100") : QStringLiteral("G30101");
    if (!replay) {
        openKmainScreen(from, id, 1, 0);
        return;
    }
    InputGrab::start();
    // Only the id is captured, not the controller, and qApp is the context: the call does not
    // depend on the calling screen still existing.
    QTimer::singleShot(0, qApp, [id] {
        AppControllerBase* app = AppControllerBase::instance();
        if (!app)
            return;
        app->deleteScreen(QStringLiteral("G30100"));
        app->deleteScreen(QStringLiteral("G30101"));
        app->gotoscreen(id, 1, 0);
    });
}

bool printMenuItem(WindowBaseController* ctrl, int itemId, const QString& questionId,
                   const std::function<void()>& print)
{
    switch (itemId) {
    case 54: {
        WindowBase* w = ctrl->getWindowBase();
        const QString caption = w && w->getWindow() ? w->getWindow()->windowTitle() : QString();
        // metaObject() is virtual, so the button texts are looked up under the class of the
        // calling controller, such as G30110Ctrl.
        const char* context = ctrl->metaObject()->className();
        // 0 stands for the first button, はい. Any other result prints nothing, but the item still
        // counts as handled.
        if (ctrl->showMessageBox(caption, questionId, QCoreApplication::translate(context, "はい"),
                                 QCoreApplication::translate(context, "いいえ"))
            == 0)
            print();
        return true;
    }
    case 55:
        ctrl->runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 3"), ProgramRequest::StartAndGoOn));
        return true;
    case 94:
        openKmainScreen(ctrl, QStringLiteral("G80400"), 0, 0);
        return true;
    default:
        return false;
    }
}

} // namespace vehiclelists
