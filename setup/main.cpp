// The settings program qemsetup: start, event loop and end.
//
//   qemsetup [screen id [window handle]]
//
// Start: debug switch; application object; application controller with
// the set-up menu G90100 (DOZIRO.INI of the working folder) and this
// program's screen table and screen definitions; screen language;
// last-window checker; single-instance guard "qemsetup" (a second copy
// brings the running one to the front and ends with status 1); the first
// screen, G90100 or the one the command line names; event loop. End: data
// files, the process-wide objects. A QEM_Exception anywhere in between ends
// in the fatal-error box and the report in "../log/syslog.txt", status 1.
//
// The caller's window handle behind the screen id is accepted and not
// used: the caller brings its own window back once it has waited for this
// program.
#include "SetupScreens.h"
#include "SetupStart.h"
#include "SetupTables.h"

#include "AppController.h"
#include "AppSingleton.h"
#include "ExceptionMessages.h"
#include "FatalError.h"
#include "InputGrab.h"
#include "LanguageSwitch.h"
#include "PelApplication.h"
#include "ShellEnv.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "EnvSettings.h"
#include "QemException.h"

#include <FirstPaintExit.h>

#include "qem_src0.h"

#include <memory>

namespace {

using SetupController = AppController<WindowFactoryQemsetup>;

// The process-wide objects of the run, deleted by the end sequence.
struct RunObjects {
    SetupController* controller = nullptr;
    LastWindowChecker* lastWindowChecker = nullptr;
    CLanguageSwitch* language = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    installDebugHandler();                                             // 1
    setDebugMode(false);

    int status = 0;
    RunObjects run;
    std::unique_ptr<AppSingleton> guard;
    try {
        new PelApplication(argc, argv);                                // 3
        kaldor::endAfterFirstPaint();   // test seam (KALDOR_FIRST_PAINT_EXIT=1)
        SetupTables::install();

        run.controller = new SetupController(QStringLiteral("G90100"));  // 4
        // The hard-copy job file for the screen hard copies.
        CommonData::instance()->write();

        if (run.controller->getValue(QStringLiteral("debug"), QStringLiteral("ENVSET")) == QLatin1String("1"))
            setDebugMode(true);                                        // 5

        run.language = new CLanguageSwitch(qApp, QStringLiteral("pelkora"));  // 6
        const QString language = run.controller->getValue(QStringLiteral("ScreenLANG"), QStringLiteral("ENVSET"));
        run.language->set(language.isEmpty() ? QStringLiteral("02") : language);  // 7

        run.lastWindowChecker = new LastWindowChecker();               // 8
        QObject::connect(qApp, &QGuiApplication::lastWindowClosed, run.lastWindowChecker,
                         &LastWindowChecker::checkWindowsClosed);

        guard.reset(new AppSingleton(QStringLiteral("qemsetup"), false, false));  // 9
        if (!guard->mayRun()) {
            qDebug("qemsetup: already running");
            status = 1;
        } else {
            const QStringList args = QCoreApplication::arguments().mid(1);
            if (!SetupStart::openFirstScreen(*run.controller, args)) {   // 10
                qCritical("qemsetup: the screen %s cannot be opened", qPrintable(SetupStart::firstScreen(args)));
                status = 1;
            } else {
                status = QCoreApplication::exec();                     // 12
                if (auto* app = qobject_cast<PelApplication*>(qApp); app && app->hasPendingException())
                    app->rethrowPendingException();
            }
        }
    } catch (const QEM_Exception& e) {
        status = FatalErrorHandler::handle(e, argc, argv, FatalErrorHandler::Box::OkOrPrintOnce);
    }

    delete run.lastWindowChecker;                                      // 13
    run.lastWindowChecker = nullptr;
    guard.reset();                                                     // 15
    QEM_AllCloseHandle();                                              // 16
    ExceptionMessages::deleteInstance();
    delete run.language;                                               // 17
    run.language = nullptr;
    InputGrab::destroyGrabber();
    delete run.controller;
    run.controller = nullptr;
    ShellEnv::setSettings(nullptr);

    if (QCoreApplication* app = QCoreApplication::instance()) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        delete app;
    }
    return status;
}
