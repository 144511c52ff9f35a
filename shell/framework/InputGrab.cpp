#include "InputGrab.h"

#include "KeyGrabberWidget.h"

#include <QApplication>

namespace InputGrab {

void start() { KeyGrabberWidget::startGrab(); }

void end(QWidget* window) { KeyGrabberWidget::endGrab(window); }

bool isActive() { return KeyGrabberWidget::grabBusy(); }

void destroyGrabber()
{
    // KeyGrabberWidget::instance() would make one: delete only one that
    // exists (a top-level widget without parent).
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    const QList<QWidget*> tops = QApplication::topLevelWidgets();
    for (QWidget* w : tops)
        if (auto* g = qobject_cast<KeyGrabberWidget*>(w))
            delete g;
}

} // namespace InputGrab
