// Small helpers of the picture widgets: the small-screen test, flat
// background colours, and keeping the look of an enabled widget.
#pragma once

class QColor;
class QEvent;
class QWidget;

namespace PictureLook {

// A small screen is a primary screen exactly 800 pixels wide.
bool isSmallScreen();
// Paints the widget's own background in colour.
void setBackground(QWidget* widget, const QColor& colour);
// The disabled colours of the widget become its active ones, so that a
// widget that stays usable while its parent is disabled does not grey out.
void keepEnabledLook(QWidget* widget);
// Undoes a disable through QWidget::setEnabled() from a widget's
// changeEvent(): the picture widgets keep their own enabled flag instead.
void stayEnabled(QWidget* widget, const QEvent* event);
// Return, Enter and the four arrows: the keys a picture cell hands to its
// table.
bool isCellKey(int key);

} // namespace PictureLook
