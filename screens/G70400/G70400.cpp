/*
 * Sets up the Designer form, no smaller than its minimum size hint.
 */
#include "G70400.h"

G70400::G70400(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
