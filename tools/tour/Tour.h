// The screenshot tour: one table of steps (TourSteps.cpp), each bringing up
// one screen of kmain on the demonstration catalogue and naming the PNG
// it is taken as. A screen that lands adds its step to the table.
#pragma once

#include "DemoScreens.h"

#include <Qt>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class Tour {
public:
    explicit Tour(DemoScreens& demo) : m_demo(demo) {}

    DemoScreens& demo() { return m_demo; }
    // A key pressed on the widget that has the keyboard focus.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Text typed into a widget of a screen's form (it takes the focus first).
    void type(const QString& screen, const char* widget, const QString& text);
    // A click on a widget of a screen's form.
    void click(const QString& screen, const char* widget);
    // Back to the business menu (the start of the history).
    void home();
    // Waits until the screen is in front (a screen that searches before it
    // shows comes a while after the key); false when it does not come.
    bool reaches(const QString& id, int ms = 5000);
    // Lets the screen settle (repaints, deferred work).
    void settle(int ms = 300);

    // A quick tour (the check that every screen is reached) waits only a
    // moment where a screen settles: pictures that scale themselves after
    // a while may be taken before they have.
    static bool quick();
    static void setQuick(bool on);

    // Waits until the function-key bar has answered a key: it animates a
    // click of the key's button, whose action comes when the button is up.
    static void awaitKeyBar();

    // Called when a step starts from the business menu (home() is its first
    // action), before it goes there: the screen the step before left in
    // front may then be worked on freely, no step goes on from its state.
    static void setBeforeFreshStart(std::function<void()> call);

    // The picture of a screen that cannot be taken from its window (one
    // that goes back before it shows); the tour owns the widget.
    void showInstead(const QString& id, QWidget* picture);
    QWidget* picture(const QString& id) const { return id == m_pictureOf ? m_picture.get() : nullptr; }

private:
    // The widget that takes the keys of the screen in front, once its
    // window is active.
    QWidget* keyboard();

    DemoScreens& m_demo;
    bool m_acted = false;
    QString m_pictureOf;
    std::unique_ptr<QWidget> m_picture;
};

struct TourStep {
    DemoScreens::Area area;   // a step of another area starts the program afresh on it
    const char* shot;         // the screen id, or "<id>_<state>" for a later state: the PNG is <shot>.png
    void (*walk)(Tour& tour); // from the screen of the step before (or the business menu)
};

const QList<TourStep>& tourSteps();
