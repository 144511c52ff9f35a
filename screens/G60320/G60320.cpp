/*
 * Builds the widgets of the Designer form as the dialog is constructed.
 */
#include "G60320.h"

G60320::G60320(QWidget* parent) : QDialog(parent) { setupUi(this); }
