// The form of the accessory order memo G70900 (Designer form G70900.ui).
#pragma once

#include "ui_G70900.h"

#include <QDialog>

class G70900 : public QDialog, public Ui::G70900 {
    Q_OBJECT
public:
    explicit G70900(QWidget* parent = nullptr);
};
