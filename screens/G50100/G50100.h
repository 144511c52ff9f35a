// The form of the result list G50100 (Designer form G50100.ui): the vehicle
// header, the result table table1 and the six reference-price labels that
// lie outside the layouts.
#pragma once

#include "ui_G50100.h"

#include <QDialog>

class G50100 : public QDialog, public Ui::G50100 {
    Q_OBJECT
public:
    explicit G50100(QWidget* parent = nullptr);
    QSize sizeHint() const override;

public slots:
    // The controller connects its own slots to these signals; the form's
    // do nothing.
    void table1_clicked(int row, int col, int button, const QPoint& pos);
    void IN005_textChanged(const QString& text);
    void IN006_textChanged(const QString& text);
    void IN002_textChanged(const QString& text);
};
