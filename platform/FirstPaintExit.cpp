/*
 * Ends the application with code 0 after a widget's first paint event, if KALDOR_FIRST_PAINT_EXIT
 * is exactly "1": an application-wide event filter notes the paint, a zero timer the running loop,
 * and whichever comes second brings about the exit.
 */
#include "FirstPaintExit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>

namespace kaldor {

namespace {

class FirstPaintFilter : public QObject {
public:
    explicit FirstPaintFilter(QObject* parent) : QObject(parent)
    {
        // Runs once the event loop runs: a loop that is not running cannot be left.
        QTimer::singleShot(0, this, [this] {
            m_looping = true;
            if (m_painted)
                QCoreApplication::exit(0);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_painted && event->type() == QEvent::Paint && watched->isWidgetType()) {
            m_painted = true;
            std::fputs("first paint\n", stderr);
            std::fflush(stderr);
            // Queued, so that the widget still gets this paint event before the loop ends; when
            // the loop is not running yet, the constructor's timer exits instead.
            if (m_looping)
                QTimer::singleShot(0, this, [] { QCoreApplication::exit(0); });
        }
        return false;
    }

private:
    bool m_looping = false;
    bool m_painted = false;
};

} // namespace

void endAfterFirstPaint()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || qEnvironmentVariable("KALDOR_FIRST_PAINT_EXIT") != QLatin1String("1"))
        return;
    app->installEventFilter(new FirstPaintFilter(app));
}

} // namespace kaldor
