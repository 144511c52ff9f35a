// The reception program qem_mbox: start, event loop and end.
//
// "0" opens the automatic reception G91200, which runs one reception and
// ends the program; "1" or no argument opens the manual reception G91210.
// Unlike the viewer it shows no splash window, keeps the folder it was
// started in as working folder, takes no single-instance lock (several
// copies may run: the data folder's own lock keeps their changes apart),
// connects no server drive, and reads DOZIRO.INI, VERSION.INI and the
// translations only from the folder it was started in.
#include "MboxScreens.h"
#include "ProgramStart.h"
#include "ReceptionTables.h"

#include "AppController.h"
#include "ExceptionMessages.h"
#include "LanguageSwitch.h"
#include "PelApplication.h"
#include "ScreenTexts.h"
#include "ShellEnv.h"
#include "WindowBase.h"

#include "EnvSettings.h"
#include "MsgTranslator.h"
#include "QemException.h"

#include <FirstPaintExit.h>
#include "ScreensDefinition.h"
#include "SystemProperties.h"

#include "Dialogs.h"

#include "qem_src0.h"

#include <QApplication>

namespace {

using MboxController = AppController<WindowFactoryQem_mbox>;

struct RunObjects {
    MboxController* controller = nullptr;
    LastWindowChecker* lastWindowChecker = nullptr;
    CLanguageSwitch* language = nullptr;
};

// The first screen by the first character of the first argument; anything
// but "0" opens the manual reception, as no argument does.
QString firstScreen(const QStringList& args)
{
    if (!args.isEmpty() && args.first().startsWith(QLatin1Char('0')))
        return QStringLiteral("G91200");
    return QStringLiteral("G91210");
}

void cleanUp(RunObjects& run)
{
    delete run.lastWindowChecker;
    run.lastWindowChecker = nullptr;
    QEM_AllCloseHandle();
    delete run.language;
    run.language = nullptr;
    delete run.controller;
    run.controller = nullptr;
    ShellEnv::setSettings(nullptr);
    ExceptionMessages::deleteInstance();
}

} // namespace

int main(int argc, char** argv)
{
    qDebug("qem_mbox main");                                                       // 1
    SystemProperties::setStartFolderOnly(true);
    ReceptionTables::installMbox();
    RunObjects run;
    int status = 0;
    try {
        new PelApplication(argc, argv);                                            // 2
        kaldor::endAfterFirstPaint();   // test seam (KALDOR_FIRST_PAINT_EXIT=1)
        run.controller = new MboxController(QStringLiteral("G91210"));             // 3
        qDebug("qem_mbox : appcontroller:%lld", static_cast<long long>(reinterpret_cast<quintptr>(run.controller)));  // 4

        run.language = new CLanguageSwitch(qApp, QStringLiteral("pelkora"),        // 5
                                           CLanguageSwitch::TranslationsFolderOnly);
        const QString language = run.controller->getValue(QStringLiteral("ScreenLANG"), QStringLiteral("ENVSET"));  // 6
        qDebug("qemsetup : language = %s", qPrintable(language));
        run.language->set(language.isEmpty() ? QStringLiteral("02") : language);
        // The program's few screens: every definition at once.
        ScreenTexts::current().loadAll();

        run.lastWindowChecker = new LastWindowChecker();                           // 7
        QObject::connect(qApp, &QGuiApplication::lastWindowClosed, run.lastWindowChecker,
                         &LastWindowChecker::checkWindowsClosed);

        const QString first = firstScreen(QCoreApplication::arguments().mid(1));  // 8
        if (!WindowFactoryQem_mbox::hasCreator(first)) {
            // The manual reception screen is not part of this program yet.
            const QString text = CLanguageSwitch::instance()
                                     ? CLanguageSwitch::instance()->translate(QStringLiteral("MG101001"))
                                     : QString();
            kaldor::Dialogs::information(nullptr, QStringLiteral("MG101001"), QStringLiteral("qem_mbox"),
                                         QString(text).replace(QLatin1String("%1"), first));
            status = 1;
        } else {
            run.controller->showScreen(first, 1);
            status = QCoreApplication::exec();                                     // 9
            if (auto* app = qobject_cast<PelApplication*>(qApp); app && app->hasPendingException())
                app->rethrowPendingException();
        }
    } catch (const QEM_Exception& e) {
        status = ProgramStart::reportFatal(argc, argv, e);
    }
    cleanUp(run);                                                                  // 10
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QCoreApplication::sendPostedEvents();
        delete app;
    }
    return status;
}
