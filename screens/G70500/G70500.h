// The form of the accessory part numbers G70500 (Designer form G70500.ui).
#pragma once

#include "ui_G70500.h"

#include <QDialog>

class G70500 : public QDialog, public Ui::G70500 {
    Q_OBJECT
public:
    explicit G70500(QWidget* parent = nullptr);
};
