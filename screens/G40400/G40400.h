// The form of the LOCAL illustration G40400 (Designer form G40400.ui).
#pragma once

#include "ui_G40400.h"

#include <QDialog>

class G40400 : public QDialog, public Ui::G40400 {
    Q_OBJECT
public:
    explicit G40400(QWidget* parent = nullptr);
};
