// The form of the selected accessories G70400 (Designer form G70400.ui).
#pragma once

#include "ui_G70400.h"

#include <QDialog>

class G70400 : public QDialog, public Ui::G70400 {
    Q_OBJECT
public:
    explicit G70400(QWidget* parent = nullptr);
};
