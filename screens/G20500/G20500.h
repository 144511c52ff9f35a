// The form of the saved-data recall G20500 (Designer form G20500.ui).
#pragma once

#include "ui_G20500.h"

#include <QDialog>

class G20500 : public QDialog, public Ui::G20500 {
    Q_OBJECT
public:
    explicit G20500(QWidget* parent = nullptr);
};
