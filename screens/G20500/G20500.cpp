/*
 * Sets up the dialog, then enlarges it to its minimum size hint.
 */
#include "G20500.h"

G20500::G20500(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
