// The form of the feature-symbol list G30120 (Designer form G30120.ui).
#pragma once

#include "ui_G30120.h"

#include <QDialog>

class G30120 : public QDialog, public Ui::G30120 {
    Q_OBJECT
public:
    explicit G30120(QWidget* parent = nullptr);
};
