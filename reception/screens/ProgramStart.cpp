/*
 * Turns a QEM_Exception that reached main into a box and an exit code; Qt can show a box only with
 * an application object, so one is made when none exists.
 */
#include "ProgramStart.h"

#include "ExceptionMessages.h"
#include "PelApplication.h"

#include "QemException.h"

#include "Dialogs.h"

#include <QCoreApplication>

namespace ProgramStart {

int reportFatal(int& argc, char** argv, const QEM_Exception& e)
{
    if (!QCoreApplication::instance()) {
        qDebug("qemsetup:app==NULL exception in static data ?");
        new PelApplication(argc, argv);
    }
    kaldor::Dialogs::critical(nullptr, QStringLiteral("QEM_Exception"), QStringLiteral("Error"),
                              ExceptionMessages::instance()->detailText(e));
    return 1;
}

} // namespace ProgramStart
