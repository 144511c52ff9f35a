// The catalogue viewer kmain: start, event loop and end.
//
// Start: splash; working folder = the program folder; application object;
// application controller with the business menu G10100 (DOZIRO.INI);
// hard-copy job file; debug switch; screen language; last-window checker;
// application style; single-instance guard; the first screens by the
// command line; the deferred load of the screen definitions; event loop.
// End: toolkit, working folder, data files, the process-wide objects.
// A QEM_Exception anywhere in between ends in the fatal-error box.
#include "KMainCtrl.h"
#include "StartArguments.h"

#include "AppController.h"
#include "AppSingleton.h"
#include "ExceptionMessages.h"
#include "FatalError.h"
#include "FigureCache.h"
#include "Fonts.h"
#include "InputGrab.h"
#include "KmainScreens.h"
#include "LanguageSwitch.h"
#include "PelApplication.h"
#include "PlatformAhead.h"
#include "ShellEnv.h"
#include "Splash.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "EnvSettings.h"
#include "MiscUtil.h"
#include "QemException.h"

#include "Paths.h"

#include "Tasystem.h"

#include "qem_src0.h"
#include "qemtoolkit.h"

#include <QAccessible>
#include <QDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

using KmainController = AppController<WindowFactoryKmain>;

// The process-wide objects of the run, deleted by the end sequence.
struct RunObjects {
    KmainController* controller = nullptr;
    LastWindowChecker* lastWindowChecker = nullptr;
    CLanguageSwitch* language = nullptr;
};

// Test seam: KALDOR_TEST_THROW=<code> throws a QEM_Exception of that code
// from the event loop right after it starts.
void armTestThrow()
{
    bool ok = false;
    const int code = qEnvironmentVariable("KALDOR_TEST_THROW").toInt(&ok);
    if (!ok)
        return;
    QTimer::singleShot(0, qApp, [code] {
        throw QEM_Exception(code, __LINE__, QStringLiteral("shell/kmain/main.cpp"), QStringLiteral("test"));
    });
}

// Measuring seam: KALDOR_FIRST_PAINT_EXIT=1 writes "first paint" on
// standard error when the business menu's window is first painted and ends
// the run there (the start benchmark). Paints of other windows (the splash
// screen repaints while the menu is built) do not count.
class FirstPaintExit : public QObject {
public:
    using QObject::QObject;
    // Installed before the first screens open; their first paint may come
    // before the event loop runs.
    static void install()
    {
        if (qEnvironmentVariable("KALDOR_FIRST_PAINT_EXIT") == QLatin1String("1"))
            qApp->installEventFilter(s_filter = new FirstPaintExit(qApp));
    }
    // Right before the event loop: the run ends as soon as the loop runs
    // and the first paint has come (a loop that is not running cannot be left).
    static void startLoop()
    {
        if (!s_filter)
            return;
        QTimer::singleShot(0, s_filter, [] {
            s_filter->m_looping = true;
            if (s_filter->m_done)
                QCoreApplication::exit(0);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_done && event->type() == QEvent::Paint && watched->isWidgetType() && inMainWindow(watched)) {
            m_done = true;
            std::fputs("first paint\n", stderr);
            std::fflush(stderr);
            if (m_looping)
                QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return false;
    }

private:
    // The widget belongs to the window of the business menu (known once
    // the menu's screen is made).
    static bool inMainWindow(QObject* watched)
    {
        const WindowBase* main = WindowBase::sharedMainWindow();
        return main && main->getWindow() && static_cast<QWidget*>(watched)->window() == main->getWindow();
    }

    bool m_done = false;
    bool m_looping = false;   // the event loop runs
    static inline FirstPaintExit* s_filter = nullptr;
};

// Step 13: the start screen, then the screen the arguments or link files
// name; returns the first window.
WindowBase* openFirstScreens(KmainController* controller, const StartArguments& args)
{
    CommonData* data = CommonData::instance();
    if (args.none)
        return controller->showStartScreen();
    qDebug("%s", qPrintable(QStringLiteral("プログラムパラメータ=") + args.joined));
    if (args.versionOption) {
        data->versionOption = true;
        return controller->showStartScreen();
    }
    if (!args.trace.isEmpty())
        qDebug("%s", qPrintable(args.trace));
    if (args.setsStartMode)
        MiscUtil::setStartMode(args.startMode);
    QString target = args.target;
    // A dealer system's start: the screen its vehicle file leads to.
    QString linked = Tasystem().firstScreen();
    if (args.startScreenOnly)
        linked = QStringLiteral("G10100");
    if (!linked.isEmpty())
        target = linked;
    data->startedWithArguments = true;
    WindowBase* first = controller->showStartScreen();
    if (args.setsStartMode)
        MiscUtil::setStartMode(args.startMode);
    data->startedWithArguments = false;
    qDebug("first screen=%s", qPrintable(target));
    if (WindowBase* w = controller->showScreen(target, 1))
        first = w;
    for (const char* id : {"G50100", "G30110", "G30130"})
        if (WindowBase* w = controller->getScreen(QLatin1String(id)))
            first = w;
    return first;
}

} // namespace

int main(int argc, char** argv)
{
    // The font configuration and the toolkit's X platform plugin load on
    // other cores while the display is connected and the toolkit starts.
    Fonts::loadConfigurationAhead();
    PlatformAhead::start();
    showSplash();                                                      // 1
    qWarning("kmain start");                                           // 2
    installDebugHandler();

    int status = 0;
    QString savedFolder;
    RunObjects run;
    try {
        savedFolder = QDir::currentPath();                             // 3
        QDir::setCurrent(kaldor::programDir());

        new PelApplication(argc, argv);                                // 5
        PlatformAhead::finish();
        Fonts::loadDatabaseAhead();
        // The toolkit's accessibility bridge asks the session bus whether
        // a screen reader runs; without a bus the bus library starts its
        // launcher in a process of its own and waits for it. The bridge is
        // made here, while the font list fills on the other thread, instead
        // of by the first widget of the business menu.
        QAccessible::isActive();
        showSplash();
        kmainCtrl().arm();

        run.controller = new KmainController(QStringLiteral("G10100"));  // 6
        qDebug("kmain : appcontroller:%lld", static_cast<long long>(reinterpret_cast<quintptr>(run.controller)));

        CommonData::instance()->write();                               // 7

        if (run.controller->getValue(QStringLiteral("debug"), QStringLiteral("ENVSET")) == QLatin1String("1"))
            setDebugMode(true);                                        // 8

        run.language = new CLanguageSwitch(qApp, QStringLiteral("pelkora"));                        // 9
        QString language = run.controller->getValue(QStringLiteral("ScreenLANG"), QStringLiteral("ENVSET"));
        qDebug("kmain : language = %s", qPrintable(language));
        run.language->set(language.isEmpty() ? QStringLiteral("02") : language);

        run.lastWindowChecker = new LastWindowChecker();               // 10
        QObject::connect(qApp, &QGuiApplication::lastWindowClosed, run.lastWindowChecker,
                         &LastWindowChecker::checkWindowsClosed);

        // 11: the controller made kmain's style (AppStyle) the
        // application's, with the font set of the package.

        const QStringList args = QCoreApplication::arguments().mid(1);
        const StartArguments start = StartArguments::parse(args);
        AppSingleton guard(QStringLiteral("kmain"), start.replace);    // 12
        if (!guard.mayRun()) {
            qDebug("error:application already running");
            std::exit(1);
        }

        FirstPaintExit::install();
        openFirstScreens(run.controller, start);                       // 13
        closeSplash();                                                 // 14

        // 15: the remaining screen definitions load once the first
        // screen shows.
        QCoreApplication::postEvent(qApp, new QEvent(PelApplication::DeferredLoadEvent));
        armTestThrow();
        FirstPaintExit::startLoop();
        status = QCoreApplication::exec();
        if (auto* app = qobject_cast<PelApplication*>(qApp); app && app->hasPendingException())
            app->rethrowPendingException();

        if (kmainCtrl().isToolkitInitialised())                        // 16
            ZRTerminate();
        QDir::setCurrent(savedFolder);
    } catch (const QEM_Exception& e) {
        status = FatalErrorHandler::handle(e, argc, argv);
    }

    QEM_AllCloseHandle();                                              // 17
    ExceptionMessages::deleteInstance();
    CFigureCache::deleteInstance();
    delete run.lastWindowChecker;
    run.lastWindowChecker = nullptr;
    delete run.language;
    run.language = nullptr;
    InputGrab::destroyGrabber();
    delete run.controller;
    run.controller = nullptr;
    ShellEnv::setSettings(nullptr);

    Fonts::waitForDatabase();   // a start that ended before the first screen
    if (QCoreApplication* app = QCoreApplication::instance()) {       // 18
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        delete app;
    }
    return status;
}
