/*
 * Builds the Designer form and widens it where its minimum size hint asks for more.
 */
#include "G40600.h"

G40600::G40600(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
