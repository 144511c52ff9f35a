#include "G60310Ctrl.h"

#include "G60310.h"

#include "EqScrollView.h"
#include "KmainScreens.h"

#include "CommonData.h"

#include <QTimer>

KALDOR_KMAIN_SCREEN(G60310, G60310, G60310Ctrl)

G60310Ctrl::G60310Ctrl(WindowBase* window) : PlovScreenCtrl(window)
{
    auto* ui = qobject_cast<G60310*>(form());
    showMessage(QStringLiteral("MG603100"));
    addMenu(QStringLiteral("MN100"), FunctionMenu);
    addSubmenu(QStringLiteral("MN101"), FunctionMenu, ItemBack);
    addCommonMenus(false);
    const PlovCatalogRecord* record = firstCatalog();
    const QString path = record ? plovFile(QStringLiteral("F207"), record->text[PlovCatalogRecord::Code]) : QString();
    if (!ui || path.isEmpty()) {
        prevscreen(0);
        return;
    }
    // The view sits in the group box's layout: whichever of the form and
    // the controller goes first takes it along.
    m_view = new EqScrollView(ui->Dummy_NOBG, "notesView");
    if (!m_view->setImageFile(path))
        m_view->setText(QStringLiteral("<No image>"));
    // The keys of the screen reach it through the view (which scrolls with
    // the arrow keys) once the screen shows.
    prepareWidget(m_view);
    QTimer::singleShot(0, m_view, [view = m_view] {
        if (view)
            view->setFocus();
    });
}

G60310Ctrl::~G60310Ctrl() { delete m_view; }

void G60310Ctrl::escapePressed() { prevscreen(0); }

void G60310Ctrl::enterPressed() { prevscreen(0); }

void G60310Ctrl::fkeyEvent(int key)
{
    if (key == 10)
        prevscreen(0);
}

void G60310Ctrl::menuEvent(int itemId)
{
    if (itemId == ItemBack)
        prevscreen(0);
    else if (itemId != ItemStart)
        commonMenuItem(itemId);
}
