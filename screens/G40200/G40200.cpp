/*
 * Creates the Designer widgets, then enlarges the dialog if its minimum size hint asks for more.
 */
#include "G40200.h"

G40200::G40200(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
