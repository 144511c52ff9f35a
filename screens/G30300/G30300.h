// The form of the picture-index screen G30300 (Designer form G30300.ui).
#pragma once

#include "ui_G30300.h"

#include <QDialog>

class G30300 : public QDialog, public Ui::G30300 {
    Q_OBJECT
public:
    explicit G30300(QWidget* parent = nullptr);

protected slots:
    // The four tab captions again, translated.
    void languageChange() { retranslateUi(this); }
};
