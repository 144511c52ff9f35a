// The restore program qem_back: start, event loop and end.
//
// It opens the data restore G91400 whatever its arguments. As the
// reception program, it shows no splash window, keeps the folder it was
// started in as working folder, takes no single-instance lock (the data
// folder's own lock keeps its changes apart from the reception's),
// connects no server drive, and reads DOZIRO.INI, VERSION.INI and the
// translations only from the folder it was started in.
#include "BackScreens.h"
#include "ProgramStart.h"
#include "ReceptionTables.h"

#include "AppController.h"
#include "LanguageSwitch.h"
#include "PelApplication.h"
#include "ScreenTexts.h"
#include "ShellEnv.h"
#include "WindowBase.h"

#include "QemException.h"
#include "SystemProperties.h"


#include <FirstPaintExit.h>

#include <QApplication>

int main(int argc, char** argv)
{
    qDebug("qem_back main");                                                       // 1
    SystemProperties::setStartFolderOnly(true);
    ReceptionTables::installBack();
    int status = 0;
    try {
        new PelApplication(argc, argv);                                            // 2
        kaldor::endAfterFirstPaint();   // test seam (KALDOR_FIRST_PAINT_EXIT=1)
        auto* controller = new AppController<WindowFactoryQem_back>(QStringLiteral("G91210"));  // 3
        qDebug("qem_back : appcontroller:%lld", static_cast<long long>(reinterpret_cast<quintptr>(controller)));  // 4
        auto* language = new CLanguageSwitch(qApp, QStringLiteral("pelkora"),      // 5
                                             CLanguageSwitch::TranslationsFolderOnly);
        const QString lang = controller->getValue(QStringLiteral("ScreenLANG"), QStringLiteral("ENVSET"));
        qDebug("qemsetup : language = %s", qPrintable(lang));
        language->set(lang.isEmpty() ? QStringLiteral("02") : lang);
        ScreenTexts::current().loadAll();
        auto* checker = new LastWindowChecker();
        QObject::connect(qApp, &QGuiApplication::lastWindowClosed, checker, &LastWindowChecker::checkWindowsClosed);

        controller->showScreen(QStringLiteral("G91400"), 1);                       // 6
        status = QCoreApplication::exec();                                         // 7
        if (auto* app = qobject_cast<PelApplication*>(qApp); app && app->hasPendingException())
            app->rethrowPendingException();
    } catch (const QEM_Exception& e) {
        status = ProgramStart::reportFatal(argc, argv, e);
    }
    // The checker, the language switch and the controller live until the
    // process ends; only the application object is deleted.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QCoreApplication::sendPostedEvents();
        delete app;
    }
    return status;
}
