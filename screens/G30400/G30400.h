// The form of the exploded-diagram screen G30400 (Designer form G30400.ui):
// the thumbnail column, the three description lines with the figure number
// and the validity filter, the illustration and the list pane with the part
// list and the list of selected parts. The controller G30400Ctrl fills it.
#pragma once

#include "ui_G30400.h"

#include <QDialog>

class G30400 : public QDialog, public Ui::G30400 {
    Q_OBJECT
public:
    explicit G30400(QWidget* parent = nullptr);

protected slots:
    // The fixed texts again, and the five labels that the controller fills
    // emptied.
    void languageChange();
};
