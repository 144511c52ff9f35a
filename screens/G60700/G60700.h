// The empty form G60700 (Designer form G60700.ui).
#pragma once

#include "ui_G60700.h"

#include <QDialog>

class G60700 : public QDialog, public Ui::G60700 {
    Q_OBJECT
public:
    explicit G60700(QWidget* parent = nullptr);
};
