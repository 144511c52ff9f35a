/*
 * Builds the Designer form and enlarges it to its minimum size hint.
 */
#include "G91030.h"

G91030::G91030(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
