/*
 * Sets up the form with a least size of 1042 by 681 and connects three edit fields to slots that
 * do nothing here.
 */
#include "G50100.h"

#include <QLineEdit>

G50100::G50100(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(sizeHint());
    connect(IN005, &QLineEdit::textChanged, this, &G50100::IN005_textChanged);
    connect(IN006, &QLineEdit::textChanged, this, &G50100::IN006_textChanged);
    connect(IN002, &QLineEdit::textChanged, this, &G50100::IN002_textChanged);
}

// The labels outside the layouts do not count in the layout's own hint, hence the fixed floor.
QSize G50100::sizeHint() const { return QDialog::sizeHint().expandedTo(QSize(1042, 681)); }

void G50100::table1_clicked(int, int, int, const QPoint&) {}
void G50100::IN005_textChanged(const QString&) {}
void G50100::IN006_textChanged(const QString&) {}
void G50100::IN002_textChanged(const QString&) {}
