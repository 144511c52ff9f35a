// The empty form G60600 (Designer form G60600.ui).
#pragma once

#include "ui_G60600.h"

#include <QDialog>

class G60600 : public QDialog, public Ui::G60600 {
    Q_OBJECT
public:
    explicit G60600(QWidget* parent = nullptr);
};
