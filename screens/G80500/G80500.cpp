/*
 * Builds the dialog from its Designer layout, at least at minimum size.
 */
#include "G80500.h"

G80500::G80500(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
