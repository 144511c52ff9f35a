// The form of the accessory full-model-code list G70110 (Designer form G70110.ui).
#pragma once

#include "ui_G70110.h"

#include <QDialog>

class G70110 : public QDialog, public Ui::G70110 {
    Q_OBJECT
public:
    explicit G70110(QWidget* parent = nullptr);
};
