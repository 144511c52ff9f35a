// The form of the component selection G60400 (Designer form G60400.ui).
#pragma once

#include "ui_G60400.h"

#include <QDialog>

class G60400 : public QDialog, public Ui::G60400 {
    Q_OBJECT
public:
    explicit G60400(QWidget* parent = nullptr);
};
