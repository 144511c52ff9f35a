// The form of the recorded-number selection G20110 (Designer form G20110.ui).
#pragma once

#include "ui_G20110.h"

#include <QDialog>

class G20110 : public QDialog, public Ui::G20110 {
    Q_OBJECT
public:
    explicit G20110(QWidget* parent = nullptr);
};
