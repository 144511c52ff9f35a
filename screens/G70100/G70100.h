// The form of the accessory car-name list G70100 (Designer form G70100.ui).
#pragma once

#include "ui_G70100.h"

#include <QDialog>

class G70100 : public QDialog, public Ui::G70100 {
    Q_OBJECT
public:
    explicit G70100(QWidget* parent = nullptr);
};
