// The form of the manual reception G91210 (Designer form G91210.ui): no
// widgets of its own; the keys, the menus and the message line are the screen.
#pragma once

#include "ui_G91210.h"

#include <QDialog>

class G91210 : public QDialog, public Ui::G91210 {
    Q_OBJECT
public:
    explicit G91210(QWidget* parent = nullptr);

public slots:
    void languageChange();
};
