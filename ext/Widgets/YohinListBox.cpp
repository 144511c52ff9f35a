/*
 * Turns mouse presses and keys on a list into signals and leaves the marks to the receiver. The
 * event filter sees the events before the list does, and selectionCommand() answers NoUpdate so
 * that events passed on, such as arrow keys, move the current row without marking it.
 */
#include "YohinListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>

CYohinListBox::CYohinListBox(QWidget* parent, const char* name, Qt::WindowFlags flags) : QListWidget(parent)
{
    if (name)
        setObjectName(QLatin1String(name));
    if (flags)
        setWindowFlags(flags);
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    setContentsMargins(0, 0, 0, 0);
    setMidLineWidth(2);
    setSelectionMode(QAbstractItemView::MultiSelection);
    setFocusPolicy(Qt::WheelFocus);
    setCurrentRow(-1);
    // Both are needed: key events go to the list itself, mouse events to its viewport.
    installEventFilter(this);
    viewport()->installEventFilter(this);
}

QItemSelectionModel::SelectionFlags CYohinListBox::selectionCommand(const QModelIndex&, const QEvent*) const
{
    return QItemSelectionModel::NoUpdate;
}

void CYohinListBox::handleSelected(int row)
{
    // With no current row the index is -1 and item() returns null, so Return on an empty list
    // reports nothing.
    QListWidgetItem* it = item(row);
    if (!it)
        return;
    emit yohinListBoxSelected(row, !it->isSelected(), true);
}

bool CYohinListBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            emit escapePressed();
            return true;
        }
        if (key == Qt::Key_Home) {
            emit homePressed();
            return true;
        }
        if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
            // Qt's function key codes are consecutive, so F1 is reported as 1 and F12 as 12.
            emit fkeyEvent(key - Qt::Key_F1 + 1);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            handleSelected(currentRow());
            return true;
        }
        return false;
    }
    if (watched == viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonDblClick)
            return true;   // the press of the double click has reported the row already
        if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton)
            return false;
        QListWidgetItem* it = itemAt(e->position().toPoint());
        if (it) {
            const int row = this->row(it);
            // Moves the current row without marking it, so a following Return acts on the row just
            // clicked.
            setCurrentRow(row, QItemSelectionModel::NoUpdate);
            emit yohinListBoxSelected(row, !it->isSelected(), false);
        }
        // A press on empty space reports no row but still takes the focus and is consumed.
        setFocus(Qt::MouseFocusReason);
        return true;
    }
    return QListWidget::eventFilter(watched, event);
}
