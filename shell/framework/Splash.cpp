#include "Splash.h"
#include "NativeSplash.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {

class SplashWindow : public QWidget {
public:
    SplashWindow()
        : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
    {
        setObjectName(QStringLiteral("SPLASH"));
        setWindowTitle(QStringLiteral("SPLASH"));
        setAttribute(Qt::WA_DeleteOnClose);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFixedSize(300, 200);
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            const QRect r = s->geometry();
            move(r.x() + r.width() / 2 - 150, r.y() + r.height() / 2 - 100);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(192, 192, 192));
        // One row a colour; a filled row is the same pixels as a drawn
        // line and far cheaper to paint.
        for (int y = 0; y < 200; ++y)
            p.fillRect(QRect(0, y, 300, 1), QColor(10, 100 - y / 2, 255 - y / 4));
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("Loading, please wait..."));
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            closeSplash();
    }
};

QPointer<QWidget> g_splash;
bool g_wanted = false;

} // namespace

void showSplash()
{
    if (g_splash)
        return;
    // On an X display the splash is the display's own window, open from
    // the first step on; the toolkit's window only stands in elsewhere.
    if (nativeSplash::open()) {
        g_wanted = false;
        nativeSplash::attach();
        return;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        g_wanted = true;
        return;
    }
    g_wanted = false;
    auto* w = new SplashWindow();
    g_splash = w;
    w->show();
    w->repaint();
}

void closeSplash()
{
    g_wanted = false;
    nativeSplash::close();
    if (g_splash)
        g_splash->close();
    g_splash = nullptr;
}

QWidget* splashWindow() { return g_splash; }
