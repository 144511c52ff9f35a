/*
 * Sets up the table-of-contents form from its Designer layout.
 */
#include "G60300.h"

G60300::G60300(QWidget* parent) : QDialog(parent) { setupUi(this); }
