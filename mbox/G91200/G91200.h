// The form of the automatic reception G91200 (Designer form G91200.ui):
// no widgets of its own, the message line of its window shows the run.
#pragma once

#include "ui_G91200.h"

#include <QDialog>

class G91200 : public QDialog, public Ui::G91200 {
    Q_OBJECT
public:
    explicit G91200(QWidget* parent = nullptr);

public slots:
    void languageChange();
};
