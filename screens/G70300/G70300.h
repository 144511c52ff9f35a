// The form of the accessory selection G70300 (Designer form G70300.ui).
#pragma once

#include "ui_G70300.h"

#include <QDialog>

class G70300 : public QDialog, public Ui::G70300 {
    Q_OBJECT
public:
    explicit G70300(QWidget* parent = nullptr);
};
