// The form of the help display G80400 (Designer form G80400.ui).
#pragma once

#include "ui_G80400.h"

#include <QDialog>

class G80400 : public QDialog, public Ui::G80400 {
    Q_OBJECT
public:
    explicit G80400(QWidget* parent = nullptr);
};
