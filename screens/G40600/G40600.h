// The form of the N-KOV option photos G40600 (Designer form G40600.ui).
#pragma once

#include "ui_G40600.h"

#include <QDialog>

class G40600 : public QDialog, public Ui::G40600 {
    Q_OBJECT
public:
    explicit G40600(QWidget* parent = nullptr);
};
