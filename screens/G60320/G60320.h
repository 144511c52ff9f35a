// The form of the page screen G60320 (Designer form G60320.ui).
#pragma once

#include "ui_G60320.h"

#include <QDialog>

class G60320 : public QDialog, public Ui::G60320 {
    Q_OBJECT
public:
    explicit G60320(QWidget* parent = nullptr);
};
