/*
 * Builds the G70200 dialog at no less than its layout's minimum size.
 */
#include "G70200.h"

G70200::G70200(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
