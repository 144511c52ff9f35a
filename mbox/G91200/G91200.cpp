/*
 * Builds the Designer form and sets its texts and starting size.
 */
#include "G91200.h"

G91200::G91200(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    languageChange();
    resize(size().expandedTo(minimumSizeHint()));
}

void G91200::languageChange() { retranslateUi(this); }
