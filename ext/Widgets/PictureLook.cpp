/*
 * Stateless helpers that adjust a widget's palette or enabled state and answer questions about
 * screen and key.
 */
#include "PictureLook.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace PictureLook {

bool isSmallScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->geometry().width() == 800;
}

void setBackground(QWidget* widget, const QColor& colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, colour);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

// Copies the active brushes over the disabled ones, so that a disabled widget does not turn grey.
void keepEnabledLook(QWidget* widget)
{
    QPalette p = widget->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = QPalette::ColorRole(role);
        p.setBrush(QPalette::Disabled, r, p.brush(QPalette::Active, r));
    }
    widget->setPalette(p);
}

// Meant for a widget's changeEvent(). Reverts an explicit disabling but not one inherited from a
// parent; enabling clears the attribute, so the event this causes does not repeat it.
void stayEnabled(QWidget* widget, const QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && widget->testAttribute(Qt::WA_ForceDisabled))
        widget->setEnabled(true);
}

bool isCellKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

} // namespace PictureLook
