// The form of the empty screen G80300 (Designer form G80300.ui).
#pragma once

#include "ui_G80300.h"

#include <QDialog>

class G80300 : public QDialog, public Ui::G80300 {
    Q_OBJECT
public:
    explicit G80300(QWidget* parent = nullptr);
};
