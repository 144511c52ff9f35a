/*
 * Sets up the three-tab section form and clears its design-time titles and labels, again after a
 * language change; the tabs carry wide placeholder characters until real captions replace them.
 */
#include "G30500.h"

#include <QEvent>

G30500::G30500(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    setTexts();
    // The opening size grows in whichever direction the layout's minimum exceeds 1021 by 634.
    resize(QSize(1021, 634).expandedTo(minimumSizeHint()));
}

void G30500::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        setTexts();
    QDialog::changeEvent(e);
}

// The controller puts the real tab captions in at run time.
void G30500::setTexts()
{
    setWindowTitle(tr("Form1"));
    for (QGroupBox* g : {groupBox0_NOBG, groupBox000, groupBox00, groupBox1_NOBG, groupBox111, groupBox11,
                         groupBox2_NOBG, groupBox222, groupBox22})
        g->setTitle(QString());
    for (QLabel* l : {LB0040_NOBG, LB0041_NOBG, LB0042_NOBG})
        l->setText(QString());
    const QString placeholder(31, QChar(0x3042));
    for (int i = 0; i < tabWidget1->count(); ++i)
        tabWidget1->setTabText(i, placeholder);
}
