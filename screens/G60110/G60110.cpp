/*
 * Sets up the car-name search form with both of its tables read-only.
 */
#include "G60110.h"

G60110::G60110(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    table1->setReadOnly(true);
    table2->setReadOnly(true);
}
