/*
 * Builds the Designer form, at least 812 by 129 in size.
 */
#include "G91220.h"

G91220::G91220(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    languageChange();
    resize(QSize(812, 129).expandedTo(minimumSizeHint()));
}

void G91220::languageChange() { retranslateUi(this); }
