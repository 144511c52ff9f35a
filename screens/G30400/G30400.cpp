/*
 * Builds the form from its Designer layout, sets the fixed captions and opens it at 1022 by 546,
 * or larger where the layout's minimum size demands it.
 */
#include "G30400.h"

#include <QCoreApplication>

G30400::G30400(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    languageChange();
    resize(QSize(1022, 546).expandedTo(minimumSizeHint()));
}

void G30400::languageChange()
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("G30400", text); };
    setWindowTitle(tr("Form1"));
    textLabel1_2_2->setText(tr("品名Ｃ一覧"));
    textLabel1_2_3->setText(tr("選択済一覧"));
    textLabel2->setText(tr("FigNo."));
    textLabel3->setText(tr("条件"));
    groupBox0->setTitle(QString());
    groupBox1_NOBG->setTitle(QString());
    for (QLabel* l : {Label1_NODC, Label2_NODC, Label3_NODC, textLabel4_NOBG, textLabel5_NOBG})
        l->setText(QString());
}
