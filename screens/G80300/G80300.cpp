/*
 * Builds the dialog from its Designer layout, never smaller than its minimum size hint.
 */
#include "G80300.h"

G80300::G80300(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
