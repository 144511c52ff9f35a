/*
 * Takes the replacement for one screen text. The constructor shows the present text from
 * CommonData, and F8 puts the typed one there together with the result, both before prevscreen(),
 * so that the calling screen finds them when it is restored.
 */
#include "G90910Ctrl.h"

#include "G90910.h"
#include "SetupScreens.h"

#include "WindowBase.h"

#include "CommonData.h"

#include <QLineEdit>

KALDOR_SETUP_SCREEN(G90910, G90910, G90910Ctrl)

G90910Ctrl::G90910Ctrl(WindowBase* window) : SetupScreenCtrl(window)
{
    window->setFixedButtonWidth(3);
    addSetupMenus({101, 102, 103}, QStringLiteral("MN401"), itemId(401));
    edit("LB002")->setText(CommonData::instance()->screenText);
    edit("IN001")->setFocus();
    showMessage(QStringLiteral("MG909100"));
}

QLineEdit* G90910Ctrl::edit(const char* name) const { return form()->findChild<QLineEdit*>(QLatin1String(name)); }

void G90910Ctrl::fkeyEvent(int key)
{
    showMessage(QStringLiteral("MG909100"));
    CommonData* data = CommonData::instance();
    if (key == 1) {
        edit("IN001")->clear();
    } else if (key == 2) {
        data->screenTextResult = 0;
        prevscreen(0);
    } else if (key == 8) {
        const QString text = edit("IN001")->text();
        // Blank input keeps the screen open; other text is handed back untrimmed.
        if (text.trimmed().isEmpty())
            return;
        data->screenTextResult = 8;
        data->screenText = text;
        prevscreen(0);
    }
}

void G90910Ctrl::menuEvent(int item)
{
    showMessage(QStringLiteral("MG909100"));
    runSetupMenuItem(item, {1, 2, 8});
}

// The result stays 0, as G90900 set it before opening this screen.
void G90910Ctrl::escapePressed() { prevscreen(0); }
