/*
 * Builds the dialog from its Designer layout, enlarged to the minimum size hint where needed.
 */
#include "G80400.h"

G80400::G80400(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
