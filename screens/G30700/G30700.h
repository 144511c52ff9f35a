// The form of the part-name input G30700 (Designer form G30700.ui). A typed
// part-name code is upper-cased; its sixth character moves on to the
// quantity, which then holds "01".
#pragma once

#include "ui_G30700.h"

#include <QDialog>

class G30700 : public QDialog, public Ui::G30700 {
    Q_OBJECT
public:
    explicit G30700(QWidget* parent = nullptr);

public slots:
    void IN001_textChanged(const QString& text);
    void IN003_textChanged(const QString& text);
    void IN002_textChanged(const QString& text);
    void IN001_selectionChanged();
};
