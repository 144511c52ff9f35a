/*
 * Sets up the generated form with a read-only table and a size no smaller than its minimum hint.
 */
#include "G70600.h"

G70600::G70600(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    table1->setReadOnly(true);
    resize(size().expandedTo(minimumSizeHint()));
}
