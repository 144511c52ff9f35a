// The screenshot tour: one table of steps (TourSteps.cpp), each bringing up
// one screen of kmain on the demonstration catalogue and naming the PNG
// it is taken as. A screen that lands adds its step to the table.
#pragma once

#include "DemoScreens.h"

#include <Qt>
#include <QList>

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
    // Lets the screen settle (repaints, deferred work).
    void settle(int ms = 300);

private:
    DemoScreens& m_demo;
};

struct TourStep {
    DemoScreens::Area area;   // a step of another area starts the program afresh on it
    const char* shot;         // the screen id, or "<id>_<state>" for a later state: the PNG is <shot>.png
    void (*walk)(Tour& tour); // from the screen of the step before (or the business menu)
};

const QList<TourStep>& tourSteps();
