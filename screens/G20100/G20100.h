// The form of the where-used list G20100 (Designer form G20100.ui).
#pragma once

#include "ui_G20100.h"

#include <QDialog>

class G20100 : public QDialog, public Ui::G20100 {
    Q_OBJECT
public:
    explicit G20100(QWidget* parent = nullptr);
};
