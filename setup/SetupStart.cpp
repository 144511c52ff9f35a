#include "SetupStart.h"

#include "SetupStaging.h"

#include "AppController.h"

namespace SetupStart {

QString firstScreen(const QStringList& arguments)
{
    return arguments.isEmpty() ? QString() : arguments.first().toUpper();
}

WindowBase* openFirstScreen(AppControllerBase& controller, const QStringList& arguments)
{
    // A set-up that was cut short is finished or undone before anything else.
    SetupStaging::settleInterrupted();
    const QString id = firstScreen(arguments);
    return id.isNull() ? controller.showStartScreen() : controller.showScreen(id, 1);
}

} // namespace SetupStart
