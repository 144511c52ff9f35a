// The form G30150 (Designer form G30150.ui): an empty dialog.
#pragma once

#include "ui_G30150.h"

#include <QDialog>

class G30150 : public QDialog, public Ui::G30150 {
    Q_OBJECT
public:
    explicit G30150(QWidget* parent = nullptr);
};
