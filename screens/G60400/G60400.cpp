/*
 * Builds the widgets of the Designer form as the dialog is constructed.
 */
#include "G60400.h"

G60400::G60400(QWidget* parent) : QDialog(parent) { setupUi(this); }
