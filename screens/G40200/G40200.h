// The form of the group part-name code list G40200 (Designer form G40200.ui).
#pragma once

#include "ui_G40200.h"

#include <QDialog>

class G40200 : public QDialog, public Ui::G40200 {
    Q_OBJECT
public:
    explicit G40200(QWidget* parent = nullptr);
};
