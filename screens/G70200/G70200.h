// The form of the accessory catalogue cover G70200 (Designer form G70200.ui).
#pragma once

#include "ui_G70200.h"

#include <QDialog>

class G70200 : public QDialog, public Ui::G70200 {
    Q_OBJECT
public:
    explicit G70200(QWidget* parent = nullptr);
};
