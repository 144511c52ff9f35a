/*
 * Holds keyboard and mouse during a screen change by letting one hidden widget grab both and
 * discard what it receives. startGrab() creates that widget if needed and takes the grab;
 * endGrab() only starts a timer, and timeout() gives the input back. g_grabber is the shared
 * instance, and m_busy tells whether it holds the grab.
 */
#include "KeyGrabberWidget.h"

#include <QApplication>
#include <QCursor>
#include <QTimer>

namespace {
KeyGrabberWidget* g_grabber = nullptr;

bool haveWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}
} // namespace

KeyGrabberWidget::KeyGrabberWidget(QWidget* parent, const char* name)
    : QWidget(parent), m_timer(new QTimer(this))
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &KeyGrabberWidget::timeout);
    // The widget filters its own events, so eventFilter() sees them before any handler. The timer
    // is a separate object, so its timeout still gets through.
    installEventFilter(this);
}

KeyGrabberWidget::~KeyGrabberWidget()
{
    if (m_busy) {
        releaseMouse();
        releaseKeyboard();
    }
    // The constructor is public, so only the shared instance may clear the pointer.
    if (g_grabber == this)
        g_grabber = nullptr;
}

KeyGrabberWidget* KeyGrabberWidget::instance()
{
    if (!g_grabber && haveWidgets()) {
        g_grabber = new KeyGrabberWidget(nullptr, "KeyGrabberWidget");
        // The grabber lives as long as the application object; a widget
        // must not be deleted after it, so it is only forgotten then.
        QObject::connect(qApp, &QObject::destroyed, [] { g_grabber = nullptr; });
    }
    return g_grabber;
}

void KeyGrabberWidget::startGrab()
{
    if (KeyGrabberWidget* grabber = instance())
        grabber->grabInput();
}

void KeyGrabberWidget::endGrab(QWidget* window)
{
    if (g_grabber) {
        g_grabber->startFor(window);
        return;
    }
    if (!haveWidgets())
        return;
    QWidget temporary;
    temporary.grabKeyboard();
    temporary.grabMouse();
    temporary.releaseMouse();
    temporary.releaseKeyboard();
    QCoreApplication::processEvents();
    const QCursor* cursor = QGuiApplication::overrideCursor();
    // Only a wait cursor on top is removed, and only one level of it.
    if (cursor && cursor->shape() == Qt::WaitCursor)
        QGuiApplication::restoreOverrideCursor();
}

bool KeyGrabberWidget::grabBusy()
{
    return g_grabber && g_grabber->isBusy();
}

void KeyGrabberWidget::grabInput()
{
    grabKeyboard();
    grabMouse();
    m_busy = true;
}

void KeyGrabberWidget::startFor(QWidget* window)
{
    m_window = window;
    // Starting a running timer restarts it, so the delay counts from the latest call. The release
    // needs a running event loop.
    m_timer->start(releaseDelayMs);
}

void KeyGrabberWidget::timeout()
{
    releaseMouse();
    releaseKeyboard();
    m_busy = false;
}

bool KeyGrabberWidget::eventFilter(QObject*, QEvent*)
{
    return true;
}
