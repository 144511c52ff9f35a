/*
 * Builds the Designer form and enlarges it to its minimum size hint.
 */
#include "G30710.h"

G30710::G30710(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
