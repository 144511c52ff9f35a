/*
 * Creates the Designer widgets as children of the dialog, which deletes them with itself.
 */
#include "G60600.h"

G60600::G60600(QWidget* parent) : QDialog(parent) { setupUi(this); }
