// The form of the group-code list G40100 (Designer form G40100.ui).
#pragma once

#include "ui_G40100.h"

#include <QDialog>

class G40100 : public QDialog, public Ui::G40100 {
    Q_OBJECT
public:
    explicit G40100(QWidget* parent = nullptr);
};
