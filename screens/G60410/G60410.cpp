/*
 * Builds the widgets of the Designer form as the dialog is constructed.
 */
#include "G60410.h"

G60410::G60410(QWidget* parent) : QDialog(parent) { setupUi(this); }
