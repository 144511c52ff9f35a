// The form of the data save screen G50130 (Designer form G50130.ui): empty.
#pragma once

#include "ui_G50130.h"

#include <QDialog>

class G50130 : public QDialog, public Ui::G50130 {
    Q_OBJECT
public:
    explicit G50130(QWidget* parent = nullptr);
};
