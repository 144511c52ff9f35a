/*
 * Builds the read-only feature-symbol form, no smaller than its minimum size hint.
 */
#include "G30120.h"

G30120::G30120(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    table1->setReadOnly(true);
    table1->setFocusStyle(QSpecialTableWidget::SpreadSheet);
    resize(size().expandedTo(minimumSizeHint()));
}
