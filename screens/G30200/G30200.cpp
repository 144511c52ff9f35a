#include "G30200.h"

G30200::G30200(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    // The three keyword options are exclusive, with the ids 0, 1 and 2.
    btnGrpButtons->setId(OP001, 0);
    btnGrpButtons->setId(OP002, 1);
    btnGrpButtons->setId(OP003, 2);
    resize(size().expandedTo(minimumSizeHint()));
}
