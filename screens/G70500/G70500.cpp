/*
 * Sets up the Designer form, no smaller than its minimum size hint.
 */
#include "G70500.h"

G70500::G70500(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
