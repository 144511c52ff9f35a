/*
 * Builds the G70110 dialog from its form, keeping the table read-only.
 */
#include "G70110.h"

G70110::G70110(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    table1->setReadOnly(true);
    resize(size().expandedTo(minimumSizeHint()));
}
