/*
 * Switches the application between AppStyle and the style it had before. The earlier style is
 * remembered by name, not by pointer, because setStyle disposes of the one it replaces; going back
 * creates a new object from that name.
 */
#include "ProgramLook.h"

#include "AppStyle.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace {
// The name of the style the application had before the viewer's replaced
// it; empty until a style is first chosen.
QString& toolkitStyleName()
{
    static QString name;
    return name;
}

bool isViewerStyle(const QStyle* style) { return dynamic_cast<const AppStyle*>(style) != nullptr; }
} // namespace

ProgramLook::Style ProgramLook::currentStyle()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) && isViewerStyle(QApplication::style())
               ? Style::Viewer
               : Style::Toolkit;
}

void ProgramLook::useStyle(Style style)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QStyle* current = QApplication::style();
    // Noted once, before the first replacement. A style without a name is remembered as Fusion,
    // which Qt builds in.
    if (!isViewerStyle(current) && toolkitStyleName().isEmpty())
        toolkitStyleName() = current->name().isEmpty() ? QStringLiteral("Fusion") : current->name();
    if (style == currentStyle())
        return;
    if (style == Style::Viewer)
        QApplication::setStyle(new AppStyle());
    else if (QStyle* toolkit = QStyleFactory::create(toolkitStyleName()))
        QApplication::setStyle(toolkit);
}
