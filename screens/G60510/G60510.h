// The form of the ordering notes G60510 (Designer form G60510.ui).
#pragma once

#include "ui_G60510.h"

#include <QDialog>

class G60510 : public QDialog, public Ui::G60510 {
    Q_OBJECT
public:
    explicit G60510(QWidget* parent = nullptr);
};
