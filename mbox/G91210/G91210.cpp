/*
 * Builds the Designer form and sets its texts and starting size.
 */
#include "G91210.h"

G91210::G91210(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    languageChange();
    resize(size().expandedTo(minimumSizeHint()));
}

void G91210::languageChange() { retranslateUi(this); }
