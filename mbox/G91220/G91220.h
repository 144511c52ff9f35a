// The form of the CD recovery G91220 (Designer form G91220.ui): the CD
// drive to recover from.
#pragma once

#include "ui_G91220.h"

#include <QDialog>

class G91220 : public QDialog, public Ui::G91220 {
    Q_OBJECT
public:
    explicit G91220(QWidget* parent = nullptr);

public slots:
    void languageChange();
};
