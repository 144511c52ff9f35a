// The form of the empty dealer-link screen screen G91040 (Designer form G91040.ui).
#pragma once

#include "ui_G91040.h"

#include <QDialog>

class G91040 : public QDialog, public Ui::G91040 {
    Q_OBJECT
public:
    explicit G91040(QWidget* parent = nullptr);
};
