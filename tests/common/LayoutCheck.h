// Whether a window shows every text whole and every widget whole and by
// itself, as the program draws it: each label, button (the function keys'
// captions among them), input, heading, tab, group title and menu title is
// painted by its own style and font into a recording device, which keeps
// where the outlines of the glyphs go (their ink); that ink must lie inside
// the part of the widget a clerk sees: inside its frame or bevel, inside
// the clip its painting sets, inside every widget that holds it and inside
// the window and the screen. Every widget that draws something lies whole
// inside the widgets that hold it, and no two share a pixel unless one
// holds the other. The contents of a scroll area are looked at as they
// scroll into view. Header and source shared by the test programs
// ("../common/LayoutCheck.h", tests/common/LayoutCheck.cpp in the sources).
#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>

class QWidget;

namespace layoutcheck {

// One text a widget draws: the text, where its glyphs' outlines go and the
// room they have, both in the widget's coordinates.
struct Ink {
    QString text;
    QRectF ink;
    QRectF room;
};

// The texts the widget itself draws (not those of its children).
QList<Ink> inkOf(QWidget* widget);

// The texts of the window's widgets that are not whole, the widgets cut by
// what holds them and the widgets that lie over another: one line each,
// naming the widgets.
// With within, only the widgets it holds (and it) are looked at.
QStringList faults(QWidget* window, const QWidget* within = nullptr);

} // namespace layoutcheck
