/*
 * Lists the figures of the vehicle's first catalogue in a sorted table and passes the selected
 * ones to G40400 through localFigureNumbers in the common data. The table text doubles as the
 * data: shownFigureNo formats a number for display and figureNoOfRow turns the cell back when exec
 * collects the selection. The number list is emptied when the screen opens, when it is returned to
 * and at the start of each exec, so choices don't pile up.
 */
#include "G40300Ctrl.h"

#include "G40300.h"
#include "GroupScreens.h"

#include "CommonData.h"
#include "KmainScreens.h"
#include "SpecialTableHandler.h"
#include "Table2.h"

KALDOR_KMAIN_SCREEN(G40300, G40300, G40300Ctrl)

namespace {

// Items 14 to 17 follow the numbering of addListMenus, called with four function items.
enum Item {
    ItemClear = 14, ItemAll = 15, ItemExec = 16, ItemVehicle = 17, ItemBack = 34, ItemStart = 35,
    ItemHardCopy = 55
};

} // namespace

G40300Ctrl::G40300Ctrl(WindowBase* window) : WindowBaseController(window)
{
    ui = qobject_cast<G40300*>(form());
    CommonData* data = CommonData::instance();
    // These three fields are set before the form is checked, so numbers from an earlier visit are
    // gone even if the constructor returns early.
    data->localFigureNumbers.clear();
    data->localCatalogCode = data->catalogCDList.value(0);
    data->localCarName = data->carNameList.value(0);
    if (!ui)
        return;
    ui->LB003_NOBG->setText(data->localCatalogCode);
    ui->LB004_NOBG->setText(data->localCarName);
    groupscreens::setUpListTable(*this, ui->table1, SpecialTableHandler::ToggleSelection,
                                 {QStringLiteral("Fig-No"), tr("Fig名称")}, 200);

    QEM_GetFigNoList(data->localCatalogCode, 0, m_figures);
    // With no figures the screen goes back before it has menus or event filters, and the count
    // stays 0.
    if (m_figures.isEmpty()) {
        data->localFigureCount = 0;
        prevscreen(0);
        return;
    }
    data->localFigureCount = int(m_figures.size());
    for (const QEM_FigNoListRec& f : m_figures)
        groupscreens::appendRow(ui->table1, {shownFigureNo(f.figureNo), f.text3}, Qt::AlignLeft | Qt::AlignTop);

    showMessage(QStringLiteral("MG403000"));
    // Sorting waits until every row is in place. The current cell is set after it, so the cursor
    // starts on the first figure of the sorted list.
    ui->table1->sortItems(0, Qt::AscendingOrder);
    ui->table1->setCurrentCell(0, 0);
    groupscreens::addListMenus(*this, 4);
    ui->table1->installEventFilter(this);
    installEventFilter(this);
    ui->table1->setFocus();
}

// Joins the first two and last two characters with a hyphen: "1234" is shown as "12-34".
QString G40300Ctrl::shownFigureNo(const QString& figureNo)
{
    return figureNo.left(2) + QLatin1Char('-') + figureNo.right(2);
}

// Undoes shownFigureNo for four-character numbers by skipping the hyphen at index 2: "12-34" gives
// "12" and "34", so "1234". A change to the shown format has to be made in both methods.
QString G40300Ctrl::figureNoOfRow(const QString& shown)
{
    return shown.left(2) + shown.mid(3, 2);
}

void G40300Ctrl::exec()
{
    CommonData* data = CommonData::instance();
    // Cleared before the selection is checked, so an empty selection leaves no numbers behind
    // along with its error message.
    data->localFigureNumbers.clear();
    const QList<int> rows = groupscreens::selectedRows(*this, ui->table1);
    if (rows.isEmpty()) {
        showMessage(QStringLiteral("ME403001"));
        return;
    }
    // The figure number is taken from the row itself: the sort may have
    // moved rows away from the order of the records.
    for (int r : rows)
        data->localFigureNumbers << figureNoOfRow(ui->table1->text(r, 0));
    openKmainScreen(this, QStringLiteral("G40400"), 1, 0);
}

void G40300Ctrl::fkeyEvent(int key)
{
    if (!ui)
        return;
    // Clearing and selecting all are settled in selectionKey, which returns false for key 10 and
    // so lets exec run.
    if (!groupscreens::selectionKey(*this, ui->table1, key) && key == 10)
        exec();
}

void G40300Ctrl::menuEvent(int itemId)
{
    groupscreens::menuItem(*this, itemId, {{ItemClear, 1}, {ItemAll, 2}, {ItemExec, 10}}, ItemVehicle);
}

// The numbers are dropped on return, but the selection in the handler is kept and repainted, so
// exec can collect the same rows again.
void G40300Ctrl::screenRestored(QString)
{
    CommonData::instance()->localFigureNumbers.clear();
    if (ui)
        if (SpecialTableHandler* h = getSpecialTableHandler(ui->table1))
            h->doSelectionRepaint();
}

void G40300Ctrl::escapePressed() { prevscreen(0); }
// Home takes the path of menu item 35, which ends in gotoStartScreen.
void G40300Ctrl::homePressed() { menuEvent(ItemStart); }
// Enter doesn't open the next screen here; that takes key 10 or menu item 16.
void G40300Ctrl::enterPressed() {}
void G40300Ctrl::buttonClicked(QPushButton&) {}
void G40300Ctrl::tableClicked(QTable&, int, int, int, const QPoint&) {}
void G40300Ctrl::tableDoubleClicked(QTable&, int, int, int, const QPoint&) {}

bool G40300Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    if (ui)
        groupscreens::followFocus(ui->table1, watched, event);
    return WindowBaseController::eventFilter(watched, event);
}
