/*
 * Builds the dialog, then enlarges it where its minimum size hint needs more.
 */
#include "G20401.h"

G20401::G20401(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
