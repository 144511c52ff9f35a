// The form of the campaign selection G40510 (Designer form G40510.ui).
#pragma once

#include "ui_G40510.h"

#include <QDialog>

class G40510 : public QDialog, public Ui::G40510 {
    Q_OBJECT
public:
    explicit G40510(QWidget* parent = nullptr);
};
