/*
 * Builds the dialog from its Designer form and enlarges it where its minimum size hint needs more
 * room.
 */
#include "G50110.h"

G50110::G50110(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
