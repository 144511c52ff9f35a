// The application object of the programs that carry the screen framework,
// and the debug-output switch.
#pragma once

#include <QApplication>
#include <QString>
#include <memory>

class QEM_Exception;

class PelApplication : public QApplication {
    Q_OBJECT
public:
    // The deferred-load message (WM_USER + 10): posted to the first
    // screen's window, it loads the remaining screen definitions.
    static constexpr QEvent::Type DeferredLoadEvent = QEvent::Type(QEvent::User + 10);

    PelApplication(int& argc, char** argv);
    ~PelApplication() override;

    // A QEM_Exception thrown while an event is handled does not cross the
    // event loop: it is kept here and the loop is left with status 1.
    bool notify(QObject* receiver, QEvent* event) override;
    // What notify does with such an exception, for handlers that catch it
    // before it crosses Qt's own frames (built without exception cleanups,
    // they would leave what they hold on the stack): kept, and the loop
    // is left with status 1. False when the application is no
    // PelApplication (the caller throws it on).
    static bool keepException(const QEM_Exception& e);
    bool hasPendingException() const { return bool(m_pending); }
    // The kept exception (throws it again); nothing when none is kept.
    void rethrowPendingException();
    const QEM_Exception* pendingException() const { return m_pending.get(); }

    // Posts the deferred-load message to the window's top-level widget.
    static void postDeferredLoad(QWidget* window);
    // How often the deferred load ran (for the tests).
    int deferredLoads() const { return m_deferredLoads; }

private:
    std::unique_ptr<QEM_Exception> m_pending;
    int m_deferredLoads = 0;
};

// Installs the program's message handler: debug, info and warning texts
// reach the previous handler only while the debug switch is on; critical
// and fatal messages always do.
void installDebugHandler();
void setDebugMode(bool on);
bool debugMode();
