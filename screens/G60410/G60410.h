// The form of the diagram print G60410 (Designer form G60410.ui).
#pragma once

#include "ui_G60410.h"

#include <QDialog>

class G60410 : public QDialog, public Ui::G60410 {
    Q_OBJECT
public:
    explicit G60410(QWidget* parent = nullptr);
};
