// The form of the section diagram G30600 (Designer form G30600.ui): the
// section thumbnails above the diagram on the left; on the right the
// figure-number and condition displays above the figure thumbnails.
#pragma once

#include "ui_G30600.h"

#include <QDialog>

class G30600 : public QDialog, public Ui::G30600 {
    Q_OBJECT
public:
    explicit G30600(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* e) override;

private:
    void setTexts();
};
