/*
 * Sets up the confirmation form from its Designer layout.
 */
#include "G60200.h"

G60200::G60200(QWidget* parent) : QDialog(parent) { setupUi(this); }
