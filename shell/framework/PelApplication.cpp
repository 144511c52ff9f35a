/*
 * Runs the application's event loop with exception keeping and switched message output. Each event
 * passes through notify, where a QEM_Exception is handed to keepException. That stores a copy and
 * ends the loop, so whoever ran the loop can call rethrowPendingException afterwards. The message
 * handler works apart from this, on file-wide state.
 */
#include "PelApplication.h"

#include "Fonts.h"
#include "ScreenTexts.h"

#include "KeyGrabberWidget.h"
#include "QemException.h"

#include <QWidget>

#include <cstdio>

PelApplication::PelApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // The program ends through its end function, never because a window closed.
    setQuitOnLastWindowClosed(false);
    Fonts::installSubstitutes();
    KeyGrabberWidget::instance();
}

PelApplication::~PelApplication() = default;

bool PelApplication::notify(QObject* receiver, QEvent* event)
{
    if (event->type() == DeferredLoadEvent) {
        ++m_deferredLoads;
        ScreenTexts::current().loadAll();
        return true;
    }
    try {
        return QApplication::notify(receiver, event);
    } catch (const QEM_Exception& e) {
        keepException(e);
        return true;
    }
}

bool PelApplication::keepException(const QEM_Exception& e)
{
    auto* app = qobject_cast<PelApplication*>(QCoreApplication::instance());
    if (!app)
        return false;
    // The first exception wins; later ones, thrown while the loop winds down, are dropped.
    if (!app->m_pending)
        app->m_pending.reset(new QEM_Exception(e));
    // This is QCoreApplication::exit: it makes exec() return 1 and does not end the process.
    exit(1);
    return true;
}

void PelApplication::rethrowPendingException()
{
    if (!m_pending)
        return;
    // Copied and cleared before the throw, so a second call finds nothing.
    QEM_Exception e = *m_pending;
    m_pending.reset();
    throw e;
}

void PelApplication::postDeferredLoad(QWidget* window)
{
    if (!window)
        return;
    QCoreApplication::postEvent(window->window(), new QEvent(DeferredLoadEvent));
}

namespace {
bool g_debug = false;
QtMessageHandler g_previous = nullptr;

void debugHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const bool always = type == QtCriticalMsg || type == QtFatalMsg;
    if (!g_debug && !always)
        return;
    if (g_previous)
        g_previous(type, context, text);
    else
        fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}
} // namespace

void installDebugHandler()
{
    // A second installation gets debugHandler itself back; storing that would make it call itself
    // endlessly.
    QtMessageHandler previous = qInstallMessageHandler(debugHandler);
    if (previous != debugHandler)
        g_previous = previous;
}

void setDebugMode(bool on) { g_debug = on; }

bool debugMode() { return g_debug; }
