// The form of the substitute and procurement history G80500 (Designer form G80500.ui).
#pragma once

#include "ui_G80500.h"

#include <QDialog>

class G80500 : public QDialog, public Ui::G80500 {
    Q_OBJECT
public:
    explicit G80500(QWidget* parent = nullptr);
};
