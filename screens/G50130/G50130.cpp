/*
 * Builds the form and enlarges it to at least its minimum size hint.
 */
#include "G50130.h"

G50130::G50130(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
