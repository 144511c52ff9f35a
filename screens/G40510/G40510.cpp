/*
 * Builds the Designer form and widens it where its minimum size hint asks for more.
 */
#include "G40510.h"

G40510::G40510(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}
