// The form of the PLOV order form G60500 (Designer form G60500.ui).
#pragma once

#include "ui_G60500.h"

#include <QDialog>

class G60500 : public QDialog, public Ui::G60500 {
    Q_OBJECT
public:
    explicit G60500(QWidget* parent = nullptr);
};
