// The form of the page screen G60210 (Designer form G60210.ui).
#pragma once

#include "ui_G60210.h"

#include <QDialog>

class G60210 : public QDialog, public Ui::G60210 {
    Q_OBJECT
public:
    explicit G60210(QWidget* parent = nullptr);
};
