// The form of the usage notes G60310 (Designer form G60310.ui).
#pragma once

#include "ui_G60310.h"

#include <QDialog>

class G60310 : public QDialog, public Ui::G60310 {
    Q_OBJECT
public:
    explicit G60310(QWidget* parent = nullptr);
};
