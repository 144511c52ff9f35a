/*
 * Sets up the form and enlarges it to its minimum size hint.
 */
#include "G40500.h"

G40500::G40500(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
