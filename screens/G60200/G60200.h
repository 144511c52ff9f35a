// The form of the catalogue confirmation G60200 (Designer form G60200.ui).
#pragma once

#include "ui_G60200.h"

#include <QDialog>

class G60200 : public QDialog, public Ui::G60200 {
    Q_OBJECT
public:
    explicit G60200(QWidget* parent = nullptr);
};
