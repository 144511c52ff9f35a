// The form of the catalogue list G30110 (Designer form G30110.ui).
#pragma once

#include "ui_G30110.h"

#include <QDialog>

class G30110 : public QDialog, public Ui::G30110 {
    Q_OBJECT
public:
    explicit G30110(QWidget* parent = nullptr);
};
