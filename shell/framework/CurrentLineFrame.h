// The frame of a list table's current line: a red dotted rectangle, no
// fill, painted by a transparent widget ("qt_currentline") that covers its
// parent and lets the mouse through.
#pragma once

#include <QWidget>

class CurrentLineFrame : public QWidget {
public:
    // OnTop: above its siblings (the cells' widgets too), raised again with
    // every frame placed; Underneath: under them, as a frame painted on the
    // parent itself is.
    enum Stacking { OnTop, Underneath };

    CurrentLineFrame(QWidget* parent, Stacking stacking);

    // Moves the frame (a null rectangle: none), repainting both places.
    void setFrame(const QRect& frame);
    QRect frame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect m_frame;
    Stacking m_stacking;
};
