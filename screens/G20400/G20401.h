// The form of the list-price look-up G20401 (Designer form G20401.ui).
#pragma once

#include "ui_G20401.h"

#include <QDialog>

class G20401 : public QDialog, public Ui::G20401 {
    Q_OBJECT
public:
    explicit G20401(QWidget* parent = nullptr);
};
