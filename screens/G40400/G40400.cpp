/*
 * Sets up the form and enlarges it to its minimum size hint.
 */
#include "G40400.h"

G40400::G40400(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
