// What the controller base and its key catcher ask of a list table's
// special table handler (the handler class implements this interface).
#pragma once

class QKeyEvent;
class QMouseEvent;
class QWidget;

class CTableEventHandler {
public:
    virtual ~CTableEventHandler() = default;
    // A mouse event on a table without built-in selection; true when it is
    // consumed.
    virtual bool mouseEvent(QMouseEvent* event) = 0;
    // An arrow key on the table or a widget inside it; true when consumed.
    virtual bool arrowKey(QWidget* widget, QKeyEvent* event) = 0;
    // The table's selection changed: repaint the current cell.
    virtual void repaintCurrentCell() = 0;
};
