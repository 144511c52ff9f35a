/*
 * Builds the form from its Designer layout, at least as large as that layout needs.
 */
#include "G60500.h"

G60500::G60500(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
