/*
 * Builds the input-vehicle form from its Designer layout, no smaller than its minimum size.
 */
#include "G80200.h"

G80200::G80200(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
