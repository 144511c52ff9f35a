// The form of the section search G30500 (Designer form G30500.ui): three
// tab pages, each with a frame for the section thumbnails, a frame for the
// enlarged picture and, above the drawing frame, the section's caption.
#pragma once

#include "ui_G30500.h"

#include <QDialog>

class G30500 : public QDialog, public Ui::G30500 {
    Q_OBJECT
public:
    explicit G30500(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* e) override;

private:
    void setTexts();
};
