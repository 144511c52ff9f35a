/*
 * Builds a small dialog with a single line of text: G91300 places the label and sets the texts,
 * and G91300Impl adds a fixed size policy.
 */
#include "G91300.h"

#include <QCoreApplication>
#include <QLabel>

G91300::G91300(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setObjectName(QLatin1String(name && *name ? name : "G91300"));
    setModal(modal);
    LB001 = new QLabel(this);
    LB001->setObjectName(QStringLiteral("LB001"));
    LB001->setGeometry(120, 20, 120, 41);
    QFont f = LB001->font();
    f.setPointSize(16);
    LB001->setFont(f);
    // The text and the font must be set before the label is measured below, or sizeHint() would
    // give the width of an empty label.
    languageChange();
    // Wide enough for the text in the font the system gives.
    LB001->resize(qMax(120, LB001->sizeHint().width()), 41);
    resize(QSize(354, 86).expandedTo(minimumSizeHint()));
}

void G91300::languageChange()
{
    // The source texts are shown as they stand when no translation is installed.
    setWindowTitle(QCoreApplication::translate("G91300", "KALDOR ELECTRONIC PARTS CATALOG SYSTEM"));
    LB001->setText(QCoreApplication::translate("G91300", "Initializing..."));
}

G91300Impl::G91300Impl(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : G91300(parent, name, modal, flags)
{
    QSizePolicy p = sizePolicy();
    p.setHorizontalPolicy(QSizePolicy::Fixed);
    p.setVerticalPolicy(QSizePolicy::Fixed);
    setSizePolicy(p);
}
