/*
 * Fills the dialog with the widgets of its Designer form; setupUi makes them its children.
 */
#include "G60510.h"

G60510::G60510(QWidget* parent) : QDialog(parent) { setupUi(this); }
