/*
 * Builds the form and enlarges it to at least its minimum size hint.
 */
#include "G50120.h"

G50120::G50120(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
