// The form of the search-route screen G30200 (Designer form G30200.ui).
#pragma once

#include "ui_G30200.h"

#include <QDialog>

class G30200 : public QDialog, public Ui::G30200 {
    Q_OBJECT
public:
    explicit G30200(QWidget* parent = nullptr);

protected slots:
    // Every designer text again, translated.
    void languageChange() { retranslateUi(this); }
};
