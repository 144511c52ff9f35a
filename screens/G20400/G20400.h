// The form of the reference-price search G20400 (Designer form G20400.ui).
// Typing upper-cases the part-number pieces and moves on when a field is
// full.
#pragma once

#include "ui_G20400.h"

#include <QDialog>

class G20400 : public QDialog, public Ui::G20400 {
    Q_OBJECT
public:
    explicit G20400(QWidget* parent = nullptr);

public slots:
    void IN001_textChanged(const QString& text);
    void IN002_textChanged(const QString& text);
    void IN003_textChanged(const QString& text);
    void IN004_textChanged(const QString& text);
    void IN005_textChanged(const QString& text);
    void IN006_textChanged(const QString& text);
};
