// The form of the N-KOV option list G40500 (Designer form G40500.ui).
#pragma once

#include "ui_G40500.h"

#include <QDialog>

class G40500 : public QDialog, public Ui::G40500 {
    Q_OBJECT
public:
    explicit G40500(QWidget* parent = nullptr);
};
