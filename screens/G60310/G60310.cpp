/*
 * Builds the widgets of the Designer form as the dialog is constructed.
 */
#include "G60310.h"

G60310::G60310(QWidget* parent) : QDialog(parent) { setupUi(this); }
