/*
 * Builds the section diagram's form from its Designer layout and sets its texts in one place, so
 * that a language change can set them again without building the form anew.
 */
#include "G30600.h"

#include <QEvent>

G30600::G30600(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    setTexts();
    resize(QSize(965, 641).expandedTo(minimumSizeHint()));
}

void G30600::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        setTexts();
    QDialog::changeEvent(e);
}

void G30600::setTexts()
{
    setWindowTitle(tr("Form1"));
    for (QGroupBox* g : {groupBox1_NOBG, groupBox0, grpLabel, groupBox2})
        g->setTitle(QString());
    LB024_NOBG->clear();
    textLabel3_2->setText(tr("FigNo."));
    textLabel3->setText(tr("条件"));
    textLabel5_NOBG->setText(tr("仕様有効"));
}
