/*
 * Sets up the page form from its Designer layout.
 */
#include "G60210.h"

G60210::G60210(QWidget* parent) : QDialog(parent) { setupUi(this); }
