// The form of the LOCAL figure-number list G40300 (Designer form G40300.ui).
#pragma once

#include "ui_G40300.h"

#include <QDialog>

class G40300 : public QDialog, public Ui::G40300 {
    Q_OBJECT
public:
    explicit G40300(QWidget* parent = nullptr);
};
