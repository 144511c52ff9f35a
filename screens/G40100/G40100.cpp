/*
 * Builds the form's widgets, then grows the dialog to its minimum size hint where it is smaller.
 */
#include "G40100.h"

G40100::G40100(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
