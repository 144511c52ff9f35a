/*
 * Builds the Designer form, sets its texts and fits its size.
 */
#include "G91400.h"

G91400::G91400(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    languageChange();
    resize(size().expandedTo(minimumSizeHint()));
}

void G91400::languageChange() { retranslateUi(this); }
