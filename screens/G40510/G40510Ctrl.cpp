/*
 * Fills a two-column table with one row per accepted campaign file and hands the chosen row to the
 * option list through the common data. The constructor lists the folder once; each accepted file
 * adds a table row and an entry of optionFiles together, so one index serves both. Enter, a double
 * click and the execute item all end in choose, which reads the row from the table's selection
 * handler and not from the current row. Without a single row the constructor sets the no-campaign
 * flag and goes back.
 */
#include "G40510Ctrl.h"

#include "G40510.h"
#include "NkovText.h"

#include "Fonts.h"
#include "KmainMenus.h"
#include "KmainScreens.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"

#include "CSVReader.h"
#include "CommonData.h"
#include "MiscUtil.h"

#include "FileSettings.h"

#include "Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QRegularExpression>

KALDOR_KMAIN_SCREEN(G40510, G40510, G40510Ctrl)

namespace {

using namespace kmainmenus;
// The screen's own items "MN101" ... "MN103".
enum OwnItem { ItemVehicle = 14, ItemInput = 15, ItemExec = 16 };

} // namespace

G40510Ctrl::G40510Ctrl(WindowBase* window) : WindowBaseController(window)
{
    ui = qobject_cast<G40510*>(form());
    kmainmenus::addMenus(*this, 3, WithStart | WithHelp);
    if (!ui)
        return;

    const bool small = Fonts::isSmallScreen();
    QFont f = ui->LB001_NODC->font();
    f.setPointSize(24);
    ui->LB001_NODC->setFont(f);
    for (QLabel* l : {ui->LB002_NODC, ui->LB003_NODC}) {
        QFont lf = l->font();
        lf.setPointSize(l == ui->LB002_NODC ? (small ? 19 : 20) : (small ? 16 : 20));
        l->setFont(lf);
    }

    // frame3 only keeps the car name apart from its label: with no line it
    // shows nothing (the styles draw a styled panel at any line width).
    ui->frame3->setFrameShape(QFrame::NoFrame);

    Table2* t = ui->table1;
    // selectOnly and choose look this handler up again by the table; its selectedRows carries the
    // choice.
    createSpecialTableHandler(t, SpecialTableHandler::SingleSelection);
    t->setNumRows(0);
    t->setNumCols(2);
    t->setColumnLabels({tr("CAMPAIGN NAME"), tr("PROD DATE")});
    for (int c = 0; c < 2; ++c) {
        t->setColumnReadOnly(c, true);
        t->setColumnStretchable(c, false);
    }
    t->setColumnWidth(0, 650);
    t->setColumnWidth(1, 215);

    ui->LB001_NODC->setText(tr("CAMPAIGN NAME INPUT"));
    // value(0) gives an empty string for an empty list, and both labels then keep the text of the
    // form.
    const QString carName = CommonData::instance()->carNameList.value(0);
    if (!carName.isEmpty()) {
        ui->LB002_NODC->setText(tr("CAR NAME："));
        ui->LB003_NODC->setText(carName);
    }

    listCampaigns();
    showMessage(QStringLiteral("MG405101"));
    // A refused file adds no row, so a folder with nothing but refused files counts as empty here.
    if (t->numRows() == 0) {
        CommonData::instance()->nkovNoCampaign = true;
        prevscreen(0);
        return;
    }
    t->setFocus();
    t->setCurrentCell(0, 0);
    MiscUtil::enableIfRows(t);
    t->installEventFilter(this);
}

G40510Ctrl::~G40510Ctrl() = default;

// ---- the campaign files ------------------------------------------------------------

QString G40510Ctrl::campaignPeriod(const CCSVReader& rows)
{
    QString start = rows.at(0, 4);
    QString end = rows.at(0, 5);
    for (unsigned r = 0; r < rows.rowCount(); ++r) {
        // The start is compared before the end is looked at, so the row with the empty end still
        // counts for the start while the rows after it do not. Rows 200105/200304, 200011/200212
        // and 200203/empty give the start 200011 and six blanks as the end.
        if (rows.at(r, 4) < start)
            start = rows.at(r, 4);
        const QString to = rows.at(r, 5);
        if (to.isEmpty()) {
            end = QStringLiteral("      ");
            break;
        }
        if (to > end)
            end = to;
    }
    return start + QStringLiteral(" - ") + end;
}

void G40510Ctrl::listCampaigns()
{
    campaignFolder = getFileSettings() ? getFileSettings()->getmstfilename(QStringLiteral("F301")) : QString();
    if (campaignFolder.isEmpty())
        return;
    const QDir folder(kaldor::resolvePath(campaignFolder));
    // The car codes the vehicle input collected for the campaign selection.
    const QStringList carCodes = CommonData::instance()->modelCodeSuffixList;
    QStringList patterns;
    // The code "AB1 " becomes the pattern "AB1_*.csv"; the files are listed in the order of the
    // codes and by name within a code.
    for (const QString& code : carCodes) {
        const QString c = code.trimmed();
        // A code is part of a file name: wildcards or separators in it would
        // widen the match.
        if (kaldor::isSafeName(c) && !c.contains(QRegularExpression(QStringLiteral("[*?\\[\\]]"))))
            patterns << c + QStringLiteral("_*.csv");
    }
    // The test is on the codes as they came, not on the patterns: no code at all lists every csv
    // file, but codes that were all refused above list nothing.
    if (carCodes.isEmpty())
        patterns << QStringLiteral("*.csv");
    for (const QString& pattern : patterns) {
        fileNames = folder.entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        // The loop runs over the member itself, so readCampaignFile must not change fileNames.
        for (const QString& name : fileNames)
            readCampaignFile(name);
    }
}

void G40510Ctrl::readCampaignFile(const QString& name)
{
    // Folder and name are joined without a separator, so the folder in the settings has to end
    // with one.
    const CCSVReader rows(kaldor::resolvePath(campaignFolder + name), 0, QStringList(), false, 0);
    // Fields 0 and 2 of the first row make the name: "AB1" and "0007" give "AB1_0007.csv".
    const QString optionFile = rows.at(0, 0) + QLatin1Char('_') + rows.at(0, 2) + QStringLiteral(".csv");
    // A file without the option file's name, or one whose name would lead
    // out of the folder, is left out; the campaigns listed so far stay.
    if (rows.rowCount() == 0 || rows.at(0, 2).isEmpty() || !kaldor::isSafeName(optionFile)) {
        showMessage(QStringLiteral("ME405101"));
        return;
    }
    // Row and option file are added as a pair; choose relies on table row r being entry r of
    // optionFiles.
    appendRow(rows.at(0, 3), campaignPeriod(rows));
    optionFiles << optionFile;
}

void G40510Ctrl::appendRow(const QString& name, const QString& period)
{
    Table2* t = ui->table1;
    const int r = t->numRows();
    t->setNumRows(r + 1);
    const QString texts[] = {name, period};
    for (int c = 0; c < 2; ++c) {
        t->setItem(r, c, new FormattedTableItem(t, QTableItem::WhenCurrent, QString(), Qt::AlignLeft | Qt::AlignTop));
        t->setText(r, c, texts[c]);
    }
}

// ---- the choice ----------------------------------------------------------------------

void G40510Ctrl::selectOnly(int row)
{
    // A row out of range, such as -1 for no current row, only clears the selection, and choose
    // then answers with ME405102.
    if (SpecialTableHandler* h = getSpecialTableHandler(ui->table1)) {
        h->clearSelection();
        if (row >= 0 && row < ui->table1->numRows())
            h->selectRow(row);
    }
}

void G40510Ctrl::choose()
{
    SpecialTableHandler* h = getSpecialTableHandler(ui->table1);
    // -1 stands for a missing handler as well as for no selection. The upper bound is optionFiles,
    // as that is the list read below.
    const int r = h && !h->selectedRows.isEmpty() ? h->selectedRows.first() : -1;
    if (r < 0 || r >= optionFiles.size()) {
        showMessage(QStringLiteral("ME405102"));
        return;
    }
    CommonData* data = CommonData::instance();
    data->nkovCampaignFile = campaignFolder + optionFiles.at(r);
    data->nkovCampaignName = ui->table1->text(r, 0);
    data->nkovCampaignDate = ui->table1->text(r, 1);
    openKmainScreen(this, QStringLiteral("G40500"), 1, 0);
}

// ---- screen slots --------------------------------------------------------------------

void G40510Ctrl::escapePressed() { prevscreen(0); }

void G40510Ctrl::homePressed() { menuEvent(ItemStart); }

void G40510Ctrl::enterPressed()
{
    if (!ui)
        return;
    showMessage(QStringLiteral("MG405101"));
    // The current row has to become the selection first, since choose looks at nothing else.
    selectOnly(ui->table1->currentRow());
    choose();
}

void G40510Ctrl::tableClicked(QTable&, int, int, int, const QPoint&) { showMessage(QStringLiteral("MG405101")); }

void G40510Ctrl::tableDoubleClicked(QTable&, int row, int, int, const QPoint&)
{
    selectOnly(row);
    choose();
}

void G40510Ctrl::screenRestored(QString)
{
    if (ui)
        ui->table1->viewport()->update();
}

bool G40510Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    if (ui && watched == ui->table1)
        nkov::highlightWhileFocused(ui->table1, event);
    // The event is passed on in any case; the highlight only watches it.
    return WindowBaseController::eventFilter(watched, event);
}

void G40510Ctrl::fkeyEvent(int key)
{
    if (key == 2) {
        menuEvent(ItemInput);
    } else if (key == 10) {
        // Waiting events, for at most 500 ms, are handled first, so a click on the table still
        // reaches the selection before choose reads it.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 500);
        menuEvent(ItemExec);
    }
}

void G40510Ctrl::menuEvent(int itemId)
{
    showMessage(QStringLiteral("MG405101"));
    switch (itemId) {
    case ItemVehicle:
        openKmainScreen(this, QStringLiteral("G80200"), 0, 0);
        break;
    case ItemInput:
        openKmainScreen(this, QStringLiteral("G30101"), 1, 0);
        break;
    case ItemExec:
        if (ui)
            choose();
        break;
    case ItemBack:
        prevscreen(0);
        break;
    case ItemStart:
        gotoStartScreen();
        break;
    default:
        kmainmenus::hardCopyOrHelp(*this, itemId);
        break;
    }
}
