#include "SetupStart.h"

#include "AppController.h"

namespace SetupStart {

QString firstScreen(const QStringList& arguments)
{
    return arguments.isEmpty() ? QString() : arguments.first().toUpper();
}

WindowBase* openFirstScreen(AppControllerBase& controller, const QStringList& arguments)
{
    const QString id = firstScreen(arguments);
    return id.isNull() ? controller.showStartScreen() : controller.showScreen(id, 1);
}

} // namespace SetupStart
