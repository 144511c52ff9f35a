// Swallows keyboard and mouse input while the screen framework changes
// screens, and gives it back 200 ms after the change has ended.
//
// One invisible instance per process, made on first use. Input that arrives
// while the grab is held is consumed, not queued. The static operations are
// what the screen framework and every message box use:
//     KeyGrabberWidget::startGrab();        // before a screen change
//     KeyGrabberWidget::endGrab(window);    // when the change has ended
//     KeyGrabberWidget::endGrab();          // right before a modal box
#pragma once

#include <QWidget>

class QTimer;

class KeyGrabberWidget : public QWidget {
    Q_OBJECT
public:
    explicit KeyGrabberWidget(QWidget* parent = nullptr, const char* name = nullptr);
    ~KeyGrabberWidget() override;

    // The process-wide grabber, made without parent on first use (null
    // when the process has no QApplication).
    static KeyGrabberWidget* instance();
    // Makes the grabber if needed and lets it grab keyboard and mouse.
    static void startGrab();
    // With a grabber: it releases the grab 200 ms from now. Without one: a
    // temporary widget grabs and releases keyboard and mouse (cancelling
    // any grab left), pending events are processed and a wait cursor is
    // taken off.
    static void endGrab(QWidget* window = nullptr);
    // True while the grab is held.
    static bool grabBusy();

    void grabInput();
    void startFor(QWidget* window);
    bool isBusy() const { return m_busy; }

    static constexpr int releaseDelayMs = 200;

public slots:
    void timeout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer* m_timer;
    QWidget* m_window = nullptr;
    bool m_busy = false;
};
