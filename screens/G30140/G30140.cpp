/*
 * Sets up the Designer form, then grows the dialog if its minimum size hint needs more room.
 */
#include "G30140.h"

G30140::G30140(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
