// The form of the candidate catalogue list G60100 (Designer form G60100.ui).
#pragma once

#include "ui_G60100.h"

#include <QDialog>

class G60100 : public QDialog, public Ui::G60100 {
    Q_OBJECT
public:
    explicit G60100(QWidget* parent = nullptr);
};
