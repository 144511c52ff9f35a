/*
 * Builds the G70300 dialog at no less than its layout's minimum size.
 */
#include "G70300.h"

G70300::G70300(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
