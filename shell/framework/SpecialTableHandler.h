// The list control of every list screen: one handler serves one Table2.
//
// The handler keeps the selected rows itself (in one of the selection modes
// single, toggle, none, keep), tells single from double clicks by an
// 800 ms click timer and reports both to the screen controller, refuses
// selection on disabled rows, opens a line editor (ALineEdit) in the first
// editable column of the current row, and handles the keys of a list:
// Enter and Return, Escape, Home, F1 to F12, the arrow keys at the table's
// edges, Alt with an arrow key and Shift.
//
// The controller's key catcher passes mouse events of the table's viewport
// to mouseEvent() and arrow keys to arrowKey(); every other key reaches the
// handler through its event filter on the table.
#pragma once

#include "TableEventHandler.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

class QLineEdit;
class QTable;
class QValidator;
class WindowBaseController;

class SpecialTableHandler : public QObject, public CTableEventHandler {
    Q_OBJECT
public:
    // The selection modes.
    enum Mode { SingleSelection = 0, ToggleSelection = 1, NoSelection = 2, KeepSelection = 3 };

    // The click that waits for the click timer: kind 1 single, 2 double.
    struct PendingClick {
        int kind = 1;
        int row = 0;
        int col = 0;
        int button = 0;
        int x = 0;
        int y = 0;
    };

    // The table's own selection becomes Qt's NoSelection for the handler's
    // life; receiver may be null (then the handler only emits its signals).
    SpecialTableHandler(QTable* table, int mode, WindowBaseController* receiver);
    ~SpecialTableHandler() override;

    // ---- the members the screens read and set
    int currentLineRow = -1;
    QString invalidInputMessage;
    PendingClick pendingClick;
    QList<QLineEdit*> editors;
    int inputColumn = -1;
    int inputMaxLength = -1;
    QValidator* inputValidator = nullptr;
    QLineEdit* currentEditor = nullptr;
    WindowBaseController* receiver = nullptr;
    QTimer* clickTimer = nullptr;
    QSet<int> disabledRows;
    bool immediateClicks = false;
    bool noClickSelection = false;
    // Enter applies the click rule to the current row. A screen that
    // confirms the row's input itself before the row may change turns this
    // off and selects the row in its own Enter handler.
    bool enterSelects = true;
    int selectionMode = 0;
    QTable* table = nullptr;
    QList<int> selectedRows;
    bool editing = false;
    bool deferredRepaint = false;
    QTimer refreshTimer;

    // ---- rows
    bool isSelected(int row) const { return selectedRows.contains(row); }
    bool isRowEnabled(int row) const { return !disabledRows.contains(row); }
    void setRowEnabled(int row, bool enabled);
    // The click rule of the mode applied to the row; emits
    // tableLineSelection and answers whether the row is selected.
    bool toggleRow(int row);
    void selectRow(int row);
    void unselectRow(int row);
    void addRowSelection(int row);
    void removeRowSelection(int row);
    void clearSelection();
    void selectAll(bool unused = false);
    // The selected row in modes 0 and 3; -1 otherwise or when none is.
    int selectedRow() const;
    void setTableClassName(const QString& name) { m_className = name; }
    QString tableClassName() const { return m_className; }

    // ---- the line editor
    // The column, maximum length (-1 none), validator (not owned) and
    // message id of the input; opens nothing.
    void setInputColumn(int column, int maxLength, QValidator* validator, const QString& messageId);
    void startInput(int row);
    void endInput(bool accept);
    void setDeferredRepaint(bool on) { deferredRepaint = on; }

    // The row itself when it is visible (height above 0), else the first
    // visible row below it, else the first visible row, else the row.
    int nextVisibleRow(int row) const;
    // The cell holds a cell widget, or its column is not read-only.
    bool isCellEditable(int row, int col) const;
    void prepareInput(int row);
    void ensureRowVisible(int row, int col);

    // ---- what the key catcher calls
    bool mouseEvent(QMouseEvent* event) override;
    bool arrowKey(QWidget* widget, QKeyEvent* event) override;
    void repaintCurrentCell() override;

public slots:
    void currentChanged(int row, int col);
    void doRepaintCurrentLine();
    void doSelectionRepaint();
    void doRedraw();
    void clickedHandler(int row, int col, int button, const QPoint& pos);
    void doubleClickedHandler(int row, int col, int button, const QPoint& pos);
    void clicktimerEvent();
    void refreshTimeout();

signals:
    void inputStart(QLineEdit* editor);
    void inputDone(int row, int col, const QString text);
    void tableLineSelection(QTable& table, int row, bool selected);
    void enterPressed();
    void altArrow(QKeyEvent* event);
    void shiftPressed(bool pressed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    bool editorEventFilter(QLineEdit* editor, QEvent* event);
    bool tableKeyPress(QKeyEvent* event);
    bool isTableReadOnly() const;
    bool isRowReadOnly(int row) const;
    bool isColumnReadOnly(int col) const;
    void deliverClick(const PendingClick& click);
    // The focus of the table's window lies in the table or its editor, or
    // the window has given it to no widget yet.
    bool focusInTable() const;
    // Ends the editor open in a cell other than (row, col), if any.
    void endEditorElsewhere(int row, int col);

    QString m_className;
    QList<QMetaObject::Connection> m_connections;
    // startInput hands the focus to its editor: the widget the focus leaves
    // does not end that input.
    bool m_focusingEditor = false;
    // endInput hands the focus back to the table: the table's focus-in does
    // not start an input again.
    bool m_ending = false;
};
