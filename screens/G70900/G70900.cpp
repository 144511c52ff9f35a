/*
 * Builds the memo form from its Designer layout and makes its table read-only.
 */
#include "G70900.h"

G70900::G70900(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    table1->setReadOnly(true);
    resize(size().expandedTo(minimumSizeHint()));
}
