/*
 * Builds the Designer form and enlarges it to its minimum size hint.
 */
#include "G91040.h"

G91040::G91040(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
