/*
 * Tells table widgets by their Qt class name and climbs a widget's parents, a limited number of
 * levels, to find a table or an ancestor of a given class.
 */
#include "LookHelpers.h"

#include "QTable.h"

#include <QByteArray>
#include <QWidget>

bool isTableWidget(const QObject* object) { return object && object->inherits("QTable"); }

bool isSpecialTableWidget(const QObject* object) { return object && object->inherits("QSpecialTableWidget"); }

QTable* findParentTable(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    QWidget* p = widget->parentWidget();
    for (int i = 0; i < 4 && p; ++i, p = p->parentWidget())
        if (isTableWidget(p))
            return static_cast<QTable*>(p);
    return nullptr;
}

static const char* qt6ClassName(const char* name)
{
    static const struct {
        const char* qt3;
        const char* qt6;
    } map[] = {{"QListBox", "QListView"},       {"QWidgetStack", "QStackedWidget"}, {"QPopupMenu", "QMenu"},
               {"QDockWindow", "QDockWidget"}, {"QSpinWidget", "QAbstractSpinBox"}};
    // A name outside the map is returned as it came in, so Qt 6 class names work too.
    for (const auto& m : map)
        if (qstrcmp(m.qt3, name) == 0)
            return m.qt6;
    return name;
}

QWidget* findAncestor(const QWidget* widget, const char* className, int levels)
{
    if (!widget)
        return nullptr;
    const char* cls = qt6ClassName(className);
    QWidget* p = widget->parentWidget();
    // The parent is level 0: with levels = 2 up to three ancestors are tested, and the widget
    // itself is not.
    for (int i = 0; i <= levels && p; ++i, p = p->parentWidget())
        if (p->inherits(cls))
            return p;
    return nullptr;
}
