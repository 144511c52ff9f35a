// Small look-up helpers of the look and the key filters.
#pragma once

class QObject;
class QWidget;
class QTable;

// True for a QTable (every list table derives from it, QSpecialTableWidget
// included).
bool isTableWidget(const QObject* object);
// True for a QSpecialTableWidget (a table with its own headers).
bool isSpecialTableWidget(const QObject* object);
// The first of the widget's parent, grandparent, great-grandparent and
// great-great-grandparent that is a table; null when none is one.
QTable* findParentTable(const QWidget* widget);
// The first of the widget's next levels + 1 ancestors that inherits the
// class; null otherwise. Qt 3 class names of the screens ("QListBox",
// "QWidgetStack", "QPopupMenu") are taken as their Qt 6 counterparts.
QWidget* findAncestor(const QWidget* widget, const char* className, int levels);
