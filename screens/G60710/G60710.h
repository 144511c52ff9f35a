// The empty form G60710 (Designer form G60710.ui).
#pragma once

#include "ui_G60710.h"

#include <QDialog>

class G60710 : public QDialog, public Ui::G60710 {
    Q_OBJECT
public:
    explicit G60710(QWidget* parent = nullptr);
};
