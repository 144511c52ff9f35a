// The form G30140 (Designer form G30140.ui): an empty dialog.
#pragma once

#include "ui_G30140.h"

#include <QDialog>

class G30140 : public QDialog, public Ui::G30140 {
    Q_OBJECT
public:
    explicit G30140(QWidget* parent = nullptr);
};
