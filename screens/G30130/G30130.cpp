/*
 * Holds the two tables of the model list and links their vertical scroll bars, each moving the
 * other.
 */
#include "G30130.h"

#include <QScrollBar>

G30130::G30130(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    table1->setReadOnly(true);
    table2->setReadOnly(true);
    resize(size().expandedTo(minimumSizeHint()));
    connect(table1->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int y) { table1_contentsMoving(table1->contentsX(), y); });
    connect(table2->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int y) { table2_contentsMoving(table2->contentsX(), y); });
}

void G30130::table1_contentsMoving(int, int y)
{
    // setValue calls the other slot at once. If table2 ends at 280, a move of table1 to 300 would
    // otherwise come back and pull table1 to 280.
    if (m_moving)
        return;
    m_moving = true;
    table2->verticalScrollBar()->setValue(y);
    m_moving = false;
}

void G30130::table2_contentsMoving(int, int y)
{
    if (m_moving)
        return;
    m_moving = true;
    table1->verticalScrollBar()->setValue(y);
    m_moving = false;
}
