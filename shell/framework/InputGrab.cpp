#include "InputGrab.h"

#include "KeyGrabberWidget.h"

#include <QApplication>
#include <QPointer>

namespace {
// While a screen change holds the grab, every key, mouse button and wheel
// event of the application is swallowed here: a grab of an invisible
// widget alone does not hold the keyboard on every platform.
class GrabFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            break;
        default:
            return false;
        }
        if (!KeyGrabberWidget::grabBusy()) {
            qApp->removeEventFilter(this);
            return false;
        }
        return !qobject_cast<KeyGrabberWidget*>(watched);
    }
};

GrabFilter* filter()
{
    static QPointer<GrabFilter> f;
    if (!f && qApp)
        f = new GrabFilter;
    return f;
}
} // namespace

namespace InputGrab {

void start()
{
    KeyGrabberWidget::startGrab();
    if (KeyGrabberWidget::grabBusy() && qobject_cast<QApplication*>(QCoreApplication::instance()))
        if (GrabFilter* f = filter()) {
            qApp->removeEventFilter(f);
            qApp->installEventFilter(f);
        }
}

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
