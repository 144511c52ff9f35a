/*
 * Lists the registered groups and hands the code of the chosen one back through
 * CommonData::groupCode. The value is emptied on opening and filled only by a choice, so leaving
 * with F2 or Escape returns an empty code. F8 and a double click need a selected line, while Enter
 * takes the current line and returns after a short delay.
 */
#include "G90810Ctrl.h"

#include "G90810.h"
#include "SetupScreens.h"

#include "CommonData.h"
#include "WindowBase.h"

#include "qem_src5.h"

#include <QListWidget>
#include <QTimer>

KALDOR_SETUP_SCREEN(G90810, G90810, G90810Ctrl)

namespace {
// The help item of the menu MN400.
constexpr int kHelpItem = 10;
} // namespace

G90810Ctrl::G90810Ctrl(WindowBase* window) : SetupScreenCtrl(window)
{
    window->setFixedButtonWidth(3);
    addSetupMenus({101, 102}, QStringLiteral("MN400"), kHelpItem);

    CommonData::instance()->groupCode = QStringLiteral("");
    QStringList lines;
    QEM_GetGroupCodeLines(&lines);
    if (QListWidget* ls = list()) {
        // The code has to stay in the first three characters of the line, since the choice is read
        // back from there.
        for (const QString& line : lines)
            ls->addItem(line.left(3) + QStringLiteral("   ") + line.mid(3, 60));
        connect(ls, &QListWidget::itemDoubleClicked, this, &G90810Ctrl::LS001_doubleClicked);
        // NoUpdate makes the first line current without selecting it: F8 does nothing yet, but
        // Enter already takes it.
        if (ls->count() > 0)
            ls->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        ls->setFocus();
    }
    showMessage(QStringLiteral("MG908100"));
}

QListWidget* G90810Ctrl::list() const
{
    QWidget* f = form();
    return f ? f->findChild<QListWidget*>(QStringLiteral("LS001")) : nullptr;
}

void G90810Ctrl::back() { prevscreen(0); }

void G90810Ctrl::choose()
{
    QListWidget* ls = list();
    QListWidgetItem* item = ls ? ls->currentItem() : nullptr;
    if (!item || !item->isSelected())
        return;
    CommonData::instance()->groupCode = item->text().left(3);
    back();
}

void G90810Ctrl::fkeyEvent(int key)
{
    showMessage(QStringLiteral("MG908100"));
    if (key == 2)
        back();
    else if (key == 8)
        choose();
}

void G90810Ctrl::menuEvent(int item)
{
    showMessage(QStringLiteral("MG908100"));
    if (item == kHelpItem)
        openHelp();
    else if (item == itemId(101))
        fkeyEvent(2);
    else if (item == itemId(102))
        fkeyEvent(8);
    else if (item == itemId(201))
        back();
    else if (item == itemId(301))
        hardCopy();
}

void G90810Ctrl::escapePressed() { back(); }

void G90810Ctrl::enterPressed()
{
    QListWidget* ls = list();
    QListWidgetItem* item = ls ? ls->currentItem() : nullptr;
    // Selected here so that the line shows as chosen during the 500 ms before the screen closes.
    if (item && !item->isSelected())
        item->setSelected(true);
    CommonData::instance()->groupCode = item ? item->text().left(3) : QStringLiteral("");
    QTimer::singleShot(500, this, &G90810Ctrl::timedPrevscreen);
}

void G90810Ctrl::LS001_doubleClicked(QListWidgetItem*) { choose(); }

void G90810Ctrl::timedPrevscreen() { back(); }
