/*
 * Builds the form and makes its table read-only.
 */
#include "G60100.h"

G60100::G60100(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    table1->setReadOnly(true);
}
