// The form of the part-name code list G30710 (Designer form G30710.ui).
#pragma once

#include "ui_G30710.h"

#include <QDialog>

class G30710 : public QDialog, public Ui::G30710 {
    Q_OBJECT
public:
    explicit G30710(QWidget* parent = nullptr);
};
