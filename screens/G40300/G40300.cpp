/*
 * Sets up the widgets, then widens or heightens the dialog to its minimum size hint if needed.
 */
#include "G40300.h"

G40300::G40300(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
