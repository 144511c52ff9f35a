/*
 * Builds the dialog from its Designer layout, respecting the minimum size hint.
 */
#include "G91020.h"

G91020::G91020(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
