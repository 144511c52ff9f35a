/*
 * Sets up the list form, makes its table read-only and grows the dialog to its minimum size hint
 * if it is smaller.
 */
#include "G70100.h"

G70100::G70100(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    table1->setReadOnly(true);
    resize(size().expandedTo(minimumSizeHint()));
}
