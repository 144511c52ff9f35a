// The form of the abbreviation search G80100 (Designer form G80100.ui).
#pragma once

#include "ui_G80100.h"

#include <QDialog>

class G80100 : public QDialog, public Ui::G80100 {
    Q_OBJECT
public:
    explicit G80100(QWidget* parent = nullptr);

public slots:
    // Upper-cases the typed abbreviation, the cursor staying where it was.
    void IN001_textChanged(const QString& text);
};
