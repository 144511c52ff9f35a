/*
 * Builds the dialog from its Designer form and adds no behaviour.
 */
#include "G60700.h"

G60700::G60700(QWidget* parent) : QDialog(parent) { setupUi(this); }
