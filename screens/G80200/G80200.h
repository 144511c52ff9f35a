// The form of the input-vehicle confirmation G80200 (Designer form G80200.ui).
#pragma once

#include "ui_G80200.h"

#include <QDialog>

class G80200 : public QDialog, public Ui::G80200 {
    Q_OBJECT
public:
    explicit G80200(QWidget* parent = nullptr);
};
