/*
 * Sets up the dialog's widgets and grows it to its minimum size hint.
 */
#include "G30300.h"

G30300::G30300(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
