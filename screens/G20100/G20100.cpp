/*
 * Builds the form at no less than its minimum size hint.
 */
#include "G20100.h"

G20100::G20100(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
