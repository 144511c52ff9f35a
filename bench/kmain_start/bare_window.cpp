// The reference of the start benchmark: a bare Qt Widgets window that
// writes "first paint" on standard error when it is first painted, and ends.
// With --japanese-line it draws one line of Japanese text first, in the
// application's font: the least a program that shows Japanese pays at its
// start (the font configuration, the font list, one CJK face).
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

class Window : public QWidget {
public:
    explicit Window(bool japaneseLine)
        : m_japaneseLine(japaneseLine)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_done)
            return;
        m_done = true;
        if (m_japaneseLine) {
            QPainter p(this);
            p.drawText(rect(), Qt::AlignCenter, QStringLiteral("業務メニュー"));
        }
        std::fputs("first paint\n", stderr);
        std::fflush(stderr);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

private:
    bool m_japaneseLine;
    bool m_done = false;
};

} // namespace

int main(int argc, char** argv)
{
    const bool japaneseLine = argc > 1 && std::strcmp(argv[1], "--japanese-line") == 0;
    QApplication app(argc, argv);
    Window w(japaneseLine);
    w.resize(1024, 768);
    w.show();
    return app.exec();
}
