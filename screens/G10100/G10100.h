// The form of the business menu G10100 (Designer form G10100.ui).
#pragma once

#include "ui_G10100.h"

#include <QDialog>

class G10100 : public QDialog, public Ui::G10100 {
    Q_OBJECT
public:
    explicit G10100(QWidget* parent = nullptr);
};
