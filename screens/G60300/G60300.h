// The form of the table of contents G60300 (Designer form G60300.ui).
#pragma once

#include "ui_G60300.h"

#include <QDialog>

class G60300 : public QDialog, public Ui::G60300 {
    Q_OBJECT
public:
    explicit G60300(QWidget* parent = nullptr);
};
