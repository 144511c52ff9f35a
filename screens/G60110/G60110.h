// The form of the search by car name and special-vehicle name G60110
// (Designer form G60110.ui).
#pragma once

#include "ui_G60110.h"

#include <QDialog>

class G60110 : public QDialog, public Ui::G60110 {
    Q_OBJECT
public:
    explicit G60110(QWidget* parent = nullptr);
};
