// The start of the settings program qemsetup that its tests share: the
// screen definitions of its own, and the first screen by the command line.
#pragma once

#include <QString>
#include <QStringList>

class AppControllerBase;
class WindowBase;

namespace SetupStart {

// The id of the first screen: the first argument in upper case; null
// without arguments (the start screen G90100 opens).
QString firstScreen(const QStringList& arguments);

// Settles a set-up cut short (SetupStaging::settleInterrupted), then opens
// the first screen for the arguments (the program's own, without the
// program name); null when it could not be opened.
WindowBase* openFirstScreen(AppControllerBase& controller, const QStringList& arguments);

} // namespace SetupStart
