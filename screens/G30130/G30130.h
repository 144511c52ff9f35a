// The form of the model list G30130 (Designer form G30130.ui): the model
// table table1 and, beside it, the feature-symbol table table2, kept on the
// same vertical contents position.
#pragma once

#include "ui_G30130.h"

#include <QDialog>

class G30130 : public QDialog, public Ui::G30130 {
    Q_OBJECT
public:
    explicit G30130(QWidget* parent = nullptr);

public slots:
    // table1 moved to (x, y): table2 follows to y, as far as its contents
    // reach; and the other way round. The move of the other table does not
    // echo back.
    void table1_contentsMoving(int x, int y);
    void table2_contentsMoving(int x, int y);

private:
    bool m_moving = false;
};
