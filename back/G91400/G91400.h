// The form of the data restore G91400 (Designer form G91400.ui): the
// recovery from another drive (program and data, with their drives) and
// the roll-back of the last delivery (main and ZW data).
#pragma once

#include "ui_G91400.h"

#include <QDialog>

class G91400 : public QDialog, public Ui::G91400 {
    Q_OBJECT
public:
    explicit G91400(QWidget* parent = nullptr);

public slots:
    void languageChange();
};
