/*
 * Builds the form, makes its table read-only and grows the dialog to its minimum size hint.
 */
#include "G30110.h"

G30110::G30110(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    table1->setReadOnly(true);
    resize(size().expandedTo(minimumSizeHint()));
}
