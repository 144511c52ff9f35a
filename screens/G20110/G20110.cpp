/*
 * Builds the dialog from its Designer form, at least as large as its layout needs.
 */
#include "G20110.h"

G20110::G20110(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
