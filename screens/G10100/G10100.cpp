/*
 * Builds the form and enlarges it where its layout needs more.
 */
#include "G10100.h"

G10100::G10100(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
