// The form of the WEX ordering link screen G91020 (Designer form G91020.ui).
#pragma once

#include "ui_G91020.h"

#include <QDialog>

class G91020 : public QDialog, public Ui::G91020 {
    Q_OBJECT
public:
    explicit G91020(QWidget* parent = nullptr);
};
