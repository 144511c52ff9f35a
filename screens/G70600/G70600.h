// The form of the accessory component selection G70600 (Designer form G70600.ui).
#pragma once

#include "ui_G70600.h"

#include <QDialog>

class G70600 : public QDialog, public Ui::G70600 {
    Q_OBJECT
public:
    explicit G70600(QWidget* parent = nullptr);
};
