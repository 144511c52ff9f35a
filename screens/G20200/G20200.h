// The form of the new part-number list G20200 (Designer form G20200.ui).
#pragma once

#include "ui_G20200.h"

#include <QDialog>

class G20200 : public QDialog, public Ui::G20200 {
    Q_OBJECT
public:
    explicit G20200(QWidget* parent = nullptr);

public slots:
    // Upper-cases the typed text (cursor kept); at 15 characters the focus
    // moves on to the list button.
    void IN001_textChanged(const QString& text);
};
