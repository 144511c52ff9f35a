// The form of the part-number input G50120 (Designer form G50120.ui).
#pragma once

#include "ui_G50120.h"

#include <QDialog>

class G50120 : public QDialog, public Ui::G50120 {
    Q_OBJECT
public:
    explicit G50120(QWidget* parent = nullptr);
};
