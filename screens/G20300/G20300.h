// The form of the part-number list G20300 (Designer form G20300.ui).
#pragma once

#include "ui_G20300.h"

#include <QDialog>

class G20300 : public QDialog, public Ui::G20300 {
    Q_OBJECT
public:
    explicit G20300(QWidget* parent = nullptr);

public slots:
    // The code is upper-cased as typed; past five characters the focus
    // moves on to the search button.
    void IN001_textChanged(const QString& text);
    // The name is upper-cased as typed.
    void IN002_textChanged(const QString& text);
};
