// The form of the RUX link screen G91030 (Designer form G91030.ui).
#pragma once

#include "ui_G91030.h"

#include <QDialog>

class G91030 : public QDialog, public Ui::G91030 {
    Q_OBJECT
public:
    explicit G91030(QWidget* parent = nullptr);
};
