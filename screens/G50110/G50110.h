// The form of the reference price screen G50110 (Designer form G50110.ui).
#pragma once

#include "ui_G50110.h"

#include <QDialog>

class G50110 : public QDialog, public Ui::G50110 {
    Q_OBJECT
public:
    explicit G50110(QWidget* parent = nullptr);
};
