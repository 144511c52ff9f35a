/*
 * Lists the installed data sets, remembers what is selected for each area and destination, and
 * prepares a set-up run from it. A row change in ls001 or ls002 stores the selection of the row
 * being left in selectionEntries, refills the tables and restores the selection of the new row.
 * confirmRun() adds the options to the same entries, checks the base data and copies the entries
 * to runEntries before the user is asked; runSetup() starts only after that. While a run is on,
 * runState, m_inRun and m_copying decide what Enter and Esc do.
 */
#include "G90200Ctrl.h"

#include "G90200.h"
#include "SetupDatasets.h"
#include "SetupScreens.h"

#include "ButtonBar.h"
#include "MenuBar.h"
#include "ProgramRunner.h"
#include "ShellEnv.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "WindowBase.h"

#include "DataFolderLock.h"
#include "EnvSettings.h"
#include "MiscUtil.h"

#include "Codec.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>

KALDOR_SETUP_SCREEN(G90200, G90200, G90200Ctrl)

using namespace SetupDatasets;

namespace {

const QString kEnvSet = QStringLiteral("ENVSET");

// Gives the free helpers and the members one translation context, the class name.
QString tr90200(const char* text) { return QCoreApplication::translate("G90200Ctrl", text); }

} // namespace

G90200Ctrl::G90200Ctrl(WindowBase* window) : SetupScreenCtrl(window)
{
    QWidget* f = form();
    ls001 = f->findChild<QListWidget*>(QStringLiteral("LS001"));
    ls002 = f->findChild<QListWidget*>(QStringLiteral("LS002"));
    tbl001 = f->findChild<Table2*>(QStringLiteral("TBL001"));
    tbl002 = f->findChild<Table2*>(QStringLiteral("TBL002"));
    tbl003 = f->findChild<Table2*>(QStringLiteral("TBL003"));
    const bool domestic = isDomesticPackage();
    m_filling = true;

    // 1: the area switch off hides the lists.
    if (domestic && getValue(QStringLiteral("AreaLang"), kEnvSet) == QLatin1String("0"))
        for (const char* name : {"groupBox5", "groupBox4", "LT06_2"})
            if (QWidget* w = f->findChild<QWidget*>(QLatin1String(name)))
                w->hide();

    // 2: the installation kind; a client also reads the server's file.
    CEnvSettings* settings = ShellEnv::settings();
    // Without settings area 1 is taken, which connectLists() turns into row 0.
    cdAreaVer = settings ? settings->getCDAreaVer() : 1;
    if (getSystemEnv() == 3) {
        qDebug("G90200Ctrl DF_SYSENV_CLIENT");
        isClient = true;
        // For a server drive Z the domestic path is Z:/dovo/doziro.ini; the overseas package puts
        // /VEDAZUV3 in front of /dovo.
        const QString path = getServerDrive() + QLatin1Char(':') + (domestic ? QString() : QStringLiteral("/VEDAZUV3"))
                             + QStringLiteral("/dovo/doziro.ini");
        serverSettings.reset(new CEnvSettings(path));
        if (domestic)
            serverHasQZ = serverSettings->hasQZDataset();
    }

    // 3: menus, the hidden line edit, the destination texts.
    if (QWidget* bt = f->findChild<QWidget*>(QStringLiteral("BT001")))
        bt->hide();
    const QString kbn = getValue(QStringLiteral("SystemKBN"), kEnvSet);
    // The same flag decides on menu item 102 here and on the F4 caption further down, so the two
    // stay in step.
    const bool receptionOffered = domestic && (kbn == QLatin1String("1") || kbn == QLatin1String("2"));
    addMenu(QStringLiteral("MN100"), menuId(100));
    addSubmenu(QStringLiteral("MN101"), menuId(100), itemId(101));
    if (receptionOffered)
        addSubmenu(QStringLiteral("MN102"), menuId(100), itemId(102));
    addSubmenu(QStringLiteral("MN103"), menuId(100), itemId(103));
    addReturnMenus();
    swapDestinationTexts(ls002);

    // 4: the tables.
    const QStringList labels = {tr90200("ＣＤ番号"), tr90200("運用"), tr90200("コピー元"), tr90200("コピー先"),
                                tr90200("ＣＤ日付")};
    // The last column needs no width of its own, because it is the stretchable one.
    const int widths[] = {80, 130, 190, 100, 0};
    for (Table2* t : {tbl001, tbl002, tbl003}) {
        if (!t)
            continue;
        t->setNumCols(5);
        t->setNumRows(0);
        t->setColumnLabels(labels);
        for (int c = 0; c < 5; ++c) {
            t->setColumnWidth(c, widths[c]);
            t->setColumnStretchable(c, c == 4);
        }
        t->setReadOnly(true);
        SpecialTableHandler* h = createSpecialTableHandler(t, SpecialTableHandler::ToggleSelection);
        h->immediateClicks = true;
    }

    // 5, 6: lists, sections and the tables' rows.
    connectLists();
    // The fill methods rely on the list rows that connectLists() has just set, since data-set
    // values are looked up by area and destination. fillTableColumns() comes last because it reads
    // the codes from column 0.
    fillAreaTable();
    fillFrameTable();
    fillOptionTable();
    fillTableColumns();

    // 7, 8: the reception key only where it is offered; a client only looks.
    ButtonBar* bar = getButtonBar();
    if ((!domestic || !receptionOffered) && bar)
        bar->setButtonText(4, QString(), false);
    showMessage(QStringLiteral("MG902000"));
    // fillAreaTable() leaves the run keys alone on a client, so what is disabled here stays
    // disabled when the area changes.
    if (isClient) {
        if (bar) {
            bar->setButtonEnabled(10, false);
            bar->setButtonEnabled(4, false);
        }
        if (MenuBar* mb = getMenuBar()) {
            mb->setItemEnabled(menuId(100), itemId(102), false);
            mb->setItemEnabled(menuId(100), itemId(103), false);
        }
    }

    // 9: the state.
    runState = 0;
    callerScreen = previousScreenName();
    // ChiikiChange() and ShimukeChange() compare with these rows to tell a real change from a
    // repeated signal, and store the old selection under them.
    lastArea = ls001 ? ls001->currentRow() : 0;
    lastDestination = ls002 ? ls002->currentRow() : 0;
    // These are keys of selectionEntries: 1 and an area row, 2 and a destination row, or a star
    // and the first letter of an option code.
    runKeys = QStringList{QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"),
                          QStringLiteral("20"), QStringLiteral("21"), QStringLiteral("*Y"), QStringLiteral("*T"),
                          QStringLiteral("*M")};

    // 10: the tables' focus handling.
    for (Table2* t : {tbl001, tbl002, tbl003}) {
        if (!t)
            continue;
        MiscUtil::enableIfRows(t);
        t->installEventFilter(this);
        t->setHighlightCurrentLine(false);
    }
    m_filling = false;
    if (ls001)
        ls001->setFocus();
}

G90200Ctrl::~G90200Ctrl()
{
    // A component whose copy did not end puts its old data back.
    if (m_staging)
        m_staging->rollBack();
    // The roll-back comes first, so the lock file goes only after the old data is back.
    if (runState != 0 || m_folderLock)
        removeLockFile();
}

QString G90200Ctrl::button(const char* text) const { return tr90200(text); }

// Qt gives row -1 when no row is current. It counts as row 0 here, so the result can be used to
// build a key or a section name.
int G90200Ctrl::currentArea() const { return ls001 ? qMax(0, ls001->currentRow()) : 0; }

int G90200Ctrl::currentDestination() const { return ls002 ? qMax(0, ls002->currentRow()) : 0; }

// ---- data-set fields and sections ---------------------------------------------------------

QString G90200Ctrl::datasetField(const QString& code, int index, int flag) const
{
    if (code.isEmpty())
        return QStringLiteral("");
    // Only the first field asked for with flag 1 is read unresolved. fillTableColumns() needs that
    // form to see a leading star in the source.
    const bool resolve = !(index == 0 && flag == 1);
    auto* self = const_cast<G90200Ctrl*>(this);
    // Codes starting with F are looked up by destination, where row 0 gives 1 and other rows give
    // 0. The others go by area number, which is the list row plus one.
    const QString value = code.startsWith(QLatin1Char('F'))
                              ? self->getFDatasetValue(code, currentDestination() == 0 ? 1 : 0, resolve)
                              : self->getDatasetValue(keyOf(code), currentArea() + 1, resolve);
    return valueField(value, index);
}

void G90200Ctrl::setSectionBase()
{
    // An environment other than 1, 2 or 3 leaves sectionBase as it was.
    switch (getSystemEnv()) {
    case 1: sectionBase = QStringLiteral("DatasetSA"); break;
    case 2: sectionBase = QStringLiteral("DatasetSV"); break;
    case 3: sectionBase = QStringLiteral("DatasetCL"); break;
    default: break;
    }
}

void G90200Ctrl::setAreaSection() { areaSection = areaSectionOf(currentArea() + 1); }

// Base DatasetSA and area 2 give DatasetSA02. The zero is fixed, so the area number has to have
// one digit.
QString G90200Ctrl::areaSectionOf(int area) const { return sectionBase + QStringLiteral("0%1").arg(area); }

void G90200Ctrl::setFrameSection()
{
    // Row 0 gives the ending 1 and other rows 0, the same turn as in datasetField(): DatasetSA
    // with row 0 becomes FDatasetSA1.
    frameSection = QStringLiteral("F") + sectionBase + (currentDestination() == 0 ? QStringLiteral("1") : QStringLiteral("0"));
}

void G90200Ctrl::connectLists()
{
    if (!ls001 || !ls002)
        return;
    // The area version counts from 1 and the list rows from 0, so version 3 selects row 2.
    // Versions outside 1 to 4 end at the first or last row.
    ls001->setCurrentRow(qBound(0, cdAreaVer - 1, 3));
    const int dest = getValue(QStringLiteral("DestKBN"), kEnvSet).toInt();
    // DestKBN 0 selects row 1 and any other number row 0. An empty or non-numeric value converts
    // to 0 and so selects row 1 too.
    ls002->setCurrentRow(dest == 0 ? 1 : 0);
    setSectionBase();
    setAreaSection();
    setFrameSection();
    // Connected only after the rows are set, so the start selection does not run the change
    // handlers before the tables are filled.
    connect(ls001, &QListWidget::currentRowChanged, this, [this] { ChiikiChange(); });
    connect(ls002, &QListWidget::currentRowChanged, this, [this] { ShimukeChange(); });
    // The selection signals go crosswise: a selection in the area list calls ChgLS002(), one in
    // the destination list ChgLS001().
    connect(ls001, &QListWidget::itemSelectionChanged, this, [this] { ChgLS002(); });
    connect(ls002, &QListWidget::itemSelectionChanged, this, [this] { ChgLS001(); });
}

// ---- filling the tables --------------------------------------------------------------------

void G90200Ctrl::appendRow(Table2* table, const QString& code, int at)
{
    // A negative position appends; fillAreaTable() passes 0 to put the satellite row on top.
    const int row = at < 0 ? table->numRows() : at;
    table->insertRow(row);
    for (int c = 0; c < 5; ++c)
        table->setText(row, c, QString());
    for (int c = 0; c < 3; ++c)
        if (QTableWidgetItem* it = table->item(row, c))
            it->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->setText(row, 0, code);
}

void G90200Ctrl::enableRunKeys(bool satellite)
{
    // Reception (F4, item 102) and the set-up run (F10, item 103) exclude each other: one pair is
    // enabled exactly when the other is disabled.
    if (ButtonBar* bar = getButtonBar()) {
        bar->setButtonEnabled(4, satellite);
        bar->setButtonEnabled(10, !satellite);
    }
    if (MenuBar* mb = getMenuBar()) {
        mb->setItemEnabled(menuId(100), itemId(102), satellite);
        mb->setItemEnabled(menuId(100), itemId(103), !satellite);
    }
}

void G90200Ctrl::fillAreaTable()
{
    if (!tbl001)
        return;
    const QString pkg = getValue(QStringLiteral("PkgKBN"), kEnvSet);
    const QString kbn = getValue(QStringLiteral("SystemKBN"), kEnvSet);
    tbl001->setNumRows(0);
    // The satellite row needs PkgKBN 0, SystemKBN 1 or 2 and a first field in its data-set value.
    // It has to stand in row 0, where the test for the run keys below looks for it.
    if (pkg == QLatin1String("0") && (kbn == QLatin1String("1") || kbn == QLatin1String("2"))
        && !datasetField(satelliteCode(), 0, 0).isEmpty())
        appendRow(tbl001, satelliteCode(), 0);
    // A component whose first field is empty for the current area gets no row.
    for (const QString& code : componentCodes(1))
        if (!datasetField(code, 0, 0).isEmpty())
            appendRow(tbl001, code);
    if (!isClient)
        enableRunKeys(tbl001->numRows() > 0 && tbl001->text(0, 0) == satelliteCode());
    MiscUtil::enableIfRows(tbl001);
}

void G90200Ctrl::fillFrameTable()
{
    if (!tbl002)
        return;
    tbl002->setNumRows(0);
    for (const QString& code : componentCodes(2))
        if (!datasetField(code, 0, 0).isEmpty())
            appendRow(tbl002, code);
    MiscUtil::enableIfRows(tbl002);
}

void G90200Ctrl::fillOptionTable()
{
    if (!tbl003)
        return;
    tbl003->setNumRows(0);
    // Option codes that do not start with F are looked up by area, so ChiikiChange() refills this
    // table as well.
    for (const QString& code : componentCodes(isDomesticPackage() ? 3 : 4))
        if (!datasetField(code, 0, 0).isEmpty())
            appendRow(tbl003, code);
    MiscUtil::enableIfRows(tbl003);
}

void G90200Ctrl::fillTableColumns()
{
    for (Table2* t : {tbl001, tbl002, tbl003}) {
        if (!t)
            continue;
        for (int row = 0; row < t->numRows(); ++row) {
            const QString code = t->text(row, 0);
            // The third field is CD or HD; anything else, even an empty field, is shown as the
            // server.
            const QString kind = datasetField(code, 2, 0);
            t->setText(row, 1, kind == QLatin1String("CD")   ? tr90200("CD-ROM")
                               : kind == QLatin1String("HD") ? tr90200("ハードディスク")
                                                             : tr90200("サーバー"));
            const QString source = datasetField(code, 0, 1);
            // A source stored with a leading star is not shown as a path but as the word for a
            // free choice.
            t->setText(row, 2, source.startsWith(QLatin1Char('*')) ? tr90200("任意") : source);
            t->setText(row, 3, datasetField(code, 1, 0));
            QString date = datasetField(code, 3, 0);
            // Without the QZ data set on the server, a client takes the date from the server's
            // settings file, using the same area or destination as for its own value.
            if (isClient && !serverHasQZ && serverSettings) {
                const QString value = code.startsWith(QLatin1Char('F'))
                                          ? serverSettings->getFDatasetValue(code, currentDestination() == 0 ? 1 : 0, true)
                                          : serverSettings->getDatasetValue(keyOf(code), currentArea() + 1, true);
                // value(3) gives an empty text when the list has fewer than four fields, where
                // at(3) would be out of range.
                date = value.split(QLatin1Char(',')).value(3);
            }
            t->setText(row, 4, date);
        }
    }
}

// ---- selection memory ---------------------------------------------------------------------

QStringList G90200Ctrl::entriesOf(const QStringList& entries, const QString& key) const
{
    // An entry is key, table row and code joined by commas: "10,2,B1" means area row 0, table row
    // 2, code B1. Only the key is compared, and the order of the entries is kept.
    QStringList out;
    for (const QString& e : entries)
        if (e.section(QLatin1Char(','), 0, 0) == key)
            out << e;
    return out;
}

void G90200Ctrl::saveSelection(Table2* table, const QString& key)
{
    if (!table)
        return;
    // The old entries of the key go first, so a repeated save replaces them instead of doubling
    // them. The loop runs from the end because removeAt() shifts the entries behind it.
    for (int i = int(selectionEntries.size()) - 1; i >= 0; --i)
        if (selectionEntries.at(i).section(QLatin1Char(','), 0, 0) == key)
            selectionEntries.removeAt(i);
    SpecialTableHandler* h = getSpecialTableHandler(table);
    if (!h)
        return;
    auto entry = [&](int row) { return key + QLatin1Char(',') + QString::number(row) + QLatin1Char(',') + table->text(row, 0); };
    for (int row = 0; row < table->numRows(); ++row) {
        if (!h->isSelected(row))
            continue;
        // The first selected row decides for the whole table. If its code starts with F, the
        // selected rows are stored from the bottom up and the method ends: rows 1 and 3 give the
        // entry of row 3, then that of row 1.
        if (table->text(row, 0).startsWith(QLatin1Char('F'))) {
            // Frame-number data runs from the highest code down.
            for (int r = table->numRows() - 1; r >= 0; --r)
                if (h->isSelected(r))
                    selectionEntries << entry(r);
            return;
        }
        selectionEntries << entry(row);
    }
}

void G90200Ctrl::restoreSelection(Table2* table, const QString& key)
{
    SpecialTableHandler* h = table ? getSpecialTableHandler(table) : nullptr;
    if (!h)
        return;
    for (const QString& e : entriesOf(selectionEntries, key)) {
        // The row number, not the code, finds the row again; a number outside the present rows is
        // passed over.
        const int row = e.section(QLatin1Char(','), 1, 1).toInt();
        if (row >= 0 && row < table->numRows())
            h->selectRow(row);
    }
}

// ---- the lists ----------------------------------------------------------------------------

void G90200Ctrl::ChiikiChange()
{
    pairing.destEcho = false;
    const int i = currentArea();
    const bool changed = i != lastArea;
    // The table still holds the rows of the area being left, so its selection is saved under
    // lastArea now; after the refill those rows are gone.
    if (changed) {
        saveSelection(tbl001, QStringLiteral("1%1").arg(lastArea));
        lastArea = i;
    }
    setAreaSection();
    fillAreaTable();
    fillOptionTable();
    fillTableColumns();
    // Clearing has to come before restoring, or it would wipe out the restored rows. When the area
    // row has not changed, the selection stays cleared.
    if (SpecialTableHandler* h = tbl001 ? getSpecialTableHandler(tbl001) : nullptr)
        h->clearSelection();
    if (changed) {
        restoreSelection(tbl001, QStringLiteral("1%1").arg(i));
        if (ls001)
            ls001->setFocus();
    }
}

void G90200Ctrl::ShimukeChange()
{
    pairing.areaEcho = false;
    const int i = currentDestination();
    const bool changed = i != lastDestination;
    // Works like ChiikiChange(), with keys 20 and 21 for the destination rows. Only the frame
    // table gets new rows, but the columns of all three tables are read again.
    if (changed) {
        saveSelection(tbl002, QStringLiteral("2%1").arg(lastDestination));
        lastDestination = i;
    }
    setFrameSection();
    fillFrameTable();
    fillTableColumns();
    if (SpecialTableHandler* h = tbl002 ? getSpecialTableHandler(tbl002) : nullptr)
        h->clearSelection();
    if (changed) {
        restoreSelection(tbl002, QStringLiteral("2%1").arg(i));
        if (ls002)
            ls002->setFocus();
    }
}

void G90200Ctrl::ChgLS002() { pairing.areaSelected(ls001, ls002); }

void G90200Ctrl::ChgLS001() { pairing.destinationSelected(ls001, ls002); }

bool G90200Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    for (Table2* t : {tbl001, tbl002, tbl003}) {
        if (!t || watched != t)
            continue;
        // Entering a table by focus puts the cursor on its first cell, if it has rows, and the
        // current line is marked only while the table has the focus.
        if (event->type() == QEvent::FocusIn) {
            t->setHighlightCurrentLine(true);
            if (t->numRows() > 0)
                t->setCurrentCell(0, 0);
        } else if (event->type() == QEvent::FocusOut) {
            t->setHighlightCurrentLine(false);
        }
    }
    // The event is not consumed here, so the base class and the table can still handle the focus
    // change.
    return SetupScreenCtrl::eventFilter(watched, event);
}

// ---- keys ---------------------------------------------------------------------------------

void G90200Ctrl::showGuidance(const QString& id) { showMessage(id); }

void G90200Ctrl::fkeyEvent(int key)
{
    showGuidance(QStringLiteral("MG902000"));
    // confirmRun() is called for key 10 alone, so other keys neither change the stored selection
    // nor bring up the question.
    if (key == 2)
        leaveScreen();
    else if (key == 4)
        startReception();
    else if (key == 10 && confirmRun())
        runSetup();
}

void G90200Ctrl::menuEvent(int item)
{
    showGuidance(QStringLiteral("MG902000"));
    if (item == itemId(101) || item == itemId(201))
        leaveScreen();
    else if (item == itemId(102))
        startReception();
    else if (item == itemId(103)) {
        if (confirmRun())
            runSetup();
    } else if (item == itemId(302))
        hardCopy();
    else if (item == itemId(401))
        openHelp();
}

void G90200Ctrl::enterPressed()
{
    // A run that stopped while it waited for a CD goes on.
    if (runState == 1 && !m_inRun)
        runSetup();
}

void G90200Ctrl::escapePressed()
{
    // Esc has three cases: without a run it leaves the screen, during a copy it only asks for a
    // stop, and at other points of a run it resets the screen at once.
    if (runState == 0 && !m_inRun) {
        leaveScreen();
        return;
    }
    if (m_copying) {
        // The copy stops before its next file; the run then puts the old
        // data back and resets the screen once the copy has ended.
        MiscUtil::requestFolderCopyStop(true);
        m_aborted = true;
        return;
    }
    resetScreen();
}

void G90200Ctrl::leaveScreen()
{
    // Opened from the set-up menu the screen goes back there; with any other caller it ends the
    // program.
    if (callerScreen == QLatin1String("G90100"))
        prevscreen(0);
    else
        endProgram();
}

void G90200Ctrl::startReception()
{
    runProgram(ProgramRequest(QStringLiteral("qem_mbox.exe 1"), ProgramRequest::ShowAndWait));
    // Only the columns are read again after the program; the rows stay as they were.
    fillTableColumns();
    if (WindowBase* w = getWindowBase())
        w->retranslateAll(1);
}

// ---- confirming a run ---------------------------------------------------------------------

bool G90200Ctrl::confirmRun()
{
    // A change of list row stores only the selection being left, so the selection on show has to
    // be saved here. Entries of other areas and destinations are already in the list.
    saveSelection(tbl001, QStringLiteral("1%1").arg(currentArea()));
    saveSelection(tbl002, QStringLiteral("2%1").arg(currentDestination()));
    // Starred entries are options collected by an earlier call. They are dropped and gathered
    // again, so options deselected since then do not stay in.
    for (int i = int(selectionEntries.size()) - 1; i >= 0; --i)
        if (selectionEntries.at(i).startsWith(QLatin1Char('*')))
            selectionEntries.removeAt(i);
    if (tbl003)
        if (SpecialTableHandler* h = getSpecialTableHandler(tbl003))
            for (int row = 0; row < tbl003->numRows(); ++row)
                if (h->isSelected(row)) {
                    const QString code = tbl003->text(row, 0);
                    // A selected row 2 with code T1 becomes "*T,2,T1", which optionSummary() finds
                    // by the key "*T".
                    selectionEntries << QStringLiteral("*") + code.left(1) + QLatin1Char(',') + QString::number(row)
                                            + QLatin1Char(',') + code;
                }
    if (selectionEntries.isEmpty())
        return false;
    if (!checkBaseData())
        return false;
    // runEntries takes a copy of the checked selection, so later changes to selectionEntries do
    // not reach it.
    runEntries = selectionEntries;
    const QString summary = areaSummary(ls001, QStringLiteral("1")) + areaSummary(ls002, QStringLiteral("2"))
                            + optionSummary(QStringLiteral("Y")) + optionSummary(QStringLiteral("T"))
                            + optionSummary(QStringLiteral("M"));
    // Answer 1 stops the run; any other answer lets it go ahead.
    return showMessageBox(getScreenTitle(), QStringLiteral("MB902003"), button("OK"), button("キャンセル"), QString(), 0,
                          summary)
           != 1;
}

bool G90200Ctrl::checkBaseData()
{
    // Data with a B code needs base data of the same area: either A1 or A2 is selected along with
    // it, or one of them already has a date in its data-set value.
    for (int i = 0; ls001 && i < ls001->count(); ++i) {
        for (const QString& e : entriesOf(selectionEntries, QStringLiteral("1%1").arg(i))) {
            const QString code = e.section(QLatin1Char(','), 2, 2);
            // This ends the check of one area only. The entries follow the table rows, so the base
            // code is met before a B code only if it stands higher in the table.
            if (code == QLatin1String("A1") || code == QLatin1String("A2"))
                break;
            if (!code.startsWith(QLatin1Char('B')))
                continue;
            const QString a1 = valueField(getDatasetValue(QStringLiteral("A1"), i + 1, true), 3);
            const QString a2 = valueField(getDatasetValue(QStringLiteral("A2"), i + 1, true), 3);
            if (a1.isEmpty() && a2.isEmpty()) {
                // Making the area current shows the user the table that the message is about; a
                // change of row also runs ChiikiChange().
                ls001->setCurrentRow(i);
                showMessageBox(getScreenTitle(), QStringLiteral("MG902005"), button("OK"), QString(), QString(), 0,
                               ls001->item(i)->text());
                return false;
            }
            // One B code is enough, because the dates of A1 and A2 depend on the area alone.
            break;
        }
    }
    return true;
}

QString G90200Ctrl::areaSummary(QListWidget* list, const QString& prefix) const
{
    QString out;
    const int width = const_cast<G90200Ctrl*>(this)->isDomesticPackage() ? 8 : 9;
    for (int i = 0; list && i < list->count(); ++i) {
        const QStringList entries = entriesOf(selectionEntries, prefix + QString::number(i));
        if (entries.isEmpty())
            continue;
        // The heading is written with the first list row that has entries, so a list without a
        // selection adds nothing to the summary.
        if (out.isEmpty())
            out += (prefix == QLatin1String("1") ? tr90200("<カタログ ＣＤ>") : tr90200("<フレームＮｏ ＣＤ>"))
                   + QLatin1Char('\n');
        QString name = list->item(i)->text();
        // Padding goes by byteWidth() and not by the number of characters, so the colons can line
        // up when names mix wide and narrow characters. A name that is already wide enough gets no
        // space.
        while (kaldor::byteWidth(name) < width)
            name += QLatin1Char(' ');
        QStringList codes;
        for (const QString& e : entries)
            codes << e.section(QLatin1Char(','), 2, 2);
        // Selected codes A1 and B1 give a line that ends in ": A1 / B1".
        out += name + QStringLiteral(": ") + codes.join(QStringLiteral(" / ")) + QLatin1Char('\n');
    }
    if (!out.isEmpty())
        out += QLatin1Char('\n');
    return out;
}

QString G90200Ctrl::optionSummary(const QString& letter) const
{
    const QStringList entries = entriesOf(selectionEntries, QStringLiteral("*") + letter);
    if (entries.isEmpty())
        return QString();
    // A letter other than Y or T takes the third heading; confirmRun() passes Y, T and M.
    const QString header = letter == QLatin1String("Y")   ? tr90200("<用品カタログ ＣＤ>")
                           : letter == QLatin1String("T") ? tr90200("<PLOVカタログ ＣＤ>")
                                                          : tr90200("<N-KOV ＣＤ>");
    QStringList codes;
    for (const QString& e : entries)
        codes << e.section(QLatin1Char(','), 2, 2);
    return header + QLatin1Char('\n') + codes.join(QStringLiteral(" / ")) + QStringLiteral("\n\n");
}
