/*
 * Sets up the Designer form, then grows the dialog if its minimum size hint needs more room.
 */
#include "G30150.h"

G30150::G30150(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
