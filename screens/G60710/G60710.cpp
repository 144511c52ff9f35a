/*
 * Only lays out the Designer form; the dialog owns the resulting widgets.
 */
#include "G60710.h"

G60710::G60710(QWidget* parent) : QDialog(parent) { setupUi(this); }
