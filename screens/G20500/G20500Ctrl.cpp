/*
 * Lists the saved look-ups from the management file, deletes chosen ones and recalls a single one
 * into the common data. savedEntries holds the raw records and table row r stands for
 * savedEntries.at(r), so after loadList() the table must be refilled before a selection is used
 * again. saveControl does the file work on whichever entry was last set through its header
 * setters. The calling screen matters: from the two vehicle input screens deletion is blocked and
 * a recall goes back to the caller, otherwise it opens G50100.
 */
#include "G20500Ctrl.h"

#include "G20500.h"

#include "ButtonBar.h"
#include "KmainMenus.h"
#include "KmainScreens.h"
#include "PartListCommon.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "FileSettings.h"
#include "QemException.h"
#include "SavedFiles.h"

#include "Codec.h"
#include "Paths.h"
#include "qem_src1.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QPushButton>

KALDOR_KMAIN_SCREEN(G20500, G20500, G20500Ctrl)

namespace {

enum Menu { FunctionMenu = 0, BackMenu = 1, PrintMenu = 2, HelpMenu = 4 };
enum Item { ItemClear = 14, ItemDelete = 15, ItemRecall = 16, ItemBack = 34, ItemStart = 35, ItemHardCopy = 55,
            ItemHelp = 94 };
enum { Columns = 9 };


using namespace savedfiles;

} // namespace

// Builds menus and table, then loads the list. With nothing saved it goes straight back to the
// previous screen, before the event filters are installed and the table is filled.
G20500Ctrl::G20500Ctrl(WindowBase* window) : WindowBaseController(window)
{
    // Kept for the life of the screen, since deletion and recall later depend on where it was
    // opened from.
    callerScreen = previousScreenName();
    showMessage(QStringLiteral("MG205000"));
    // Reset at the start, so that leaving without a recall is not taken for one; recallSelected()
    // sets it.
    CommonData::instance()->savedDataRecalled = false;

    addMenu(QStringLiteral("MN100"), FunctionMenu);
    addSubmenu(QStringLiteral("MN101"), FunctionMenu, ItemClear);
    addSubmenu(QStringLiteral("MN102"), FunctionMenu, ItemDelete);
    addSubmenu(QStringLiteral("MN103"), FunctionMenu, ItemRecall);
    addMenu(QStringLiteral("MN200"), BackMenu);
    addSubmenu(QStringLiteral("MN201"), BackMenu, ItemBack);
    addSubmenu(QStringLiteral("MN202"), BackMenu, ItemStart);
    addMenu(QStringLiteral("MN300"), PrintMenu);
    addSubmenu(QStringLiteral("MN302"), PrintMenu, ItemHardCopy);
    addMenu(QStringLiteral("MN500"), HelpMenu);
    addSubmenu(QStringLiteral("MN501"), HelpMenu, ItemHelp);

    // Button 9 stands for deletion, which deleteSelected() refuses for these callers.
    if (openedFromVehicleInput())
        if (ButtonBar* bar = getButtonBar())
            bar->setButtonText(9, QString(), false);

    table = form() ? form()->findChild<Table2*>(QStringLiteral("table1")) : nullptr;
    // The other methods use table without a check, so construction must not go on without it.
    if (!table)
        throw QEM_Exception(6001, __LINE__, QStringLiteral("G20500Ctrl"), QStringLiteral("table1"));
    createSpecialTableHandler(table, 1);
    table->setNumRows(0);
    table->setNumCols(Columns);
    // -1 marks the memo column, which has no fixed width and stretches instead.
    static const int widths[Columns] = {30, 130, 44, 94, 84, 148, 136, -1, 94};
    for (int c = 0; c < Columns; ++c) {
        table->setColumnStretchable(c, c == 7);
        if (widths[c] > 0)
            table->setColumnWidth(c, widths[c]);
        table->setColumnReadOnly(c, true);
    }
    table->setColumnLabels({tr("No"), tr("ファイルID"), tr("連番"), tr("保存ﾃﾞｰﾀNO"), tr("ｶﾀﾛｸﾞｺｰﾄﾞ"), tr("VIN"),
                            tr("フレームNo."), tr("メモ"), tr("保存日時")});

    loadList();
    if (savedEntries.isEmpty()) {
        CommonData::instance()->savedDataAvailable = false;
        prevscreen(0);
        return;
    }
    CommonData::instance()->savedDataAvailable = true;

    // eventFilter() has no case of its own for these buttons; their events go on to the base
    // class.
    if (ButtonBar* bar = getButtonBar())
        for (int k : {1, 9, 10})
            if (QPushButton* b = bar->getButton(k))
                b->installEventFilter(this);
    table->installEventFilter(this);
    installEventFilter(this);

    fillTable();
    if (table->rowCount() > 0) {
        table->setCurrentCell(0, 0);
        table->setFocus();
    }
    table->setEnabled(table->rowCount() > 0);
}

G20500Ctrl::~G20500Ctrl() = default;

// Both screens are treated alike: no deletion, and a recall hands its data back to them.
bool G20500Ctrl::openedFromVehicleInput() const
{
    return callerScreen == QLatin1String("G30100") || callerScreen == QLatin1String("G30101");
}

// Replaces savedEntries with the file's present content. Row numbers taken earlier may then mean
// other records, so callers refill the table afterwards.
void G20500Ctrl::loadList()
{
    saveControl.setDefaultSaveDir();
    savedEntries = saveControl.loadKanri();
}

// Rebuilds the table from savedEntries. The old selection is dropped first, because its row
// numbers need not fit the new list.
void G20500Ctrl::fillTable()
{
    SpecialTableHandler* handler = getSpecialTableHandler(table);
    if (handler)
        handler->clearSelection();
    table->setHighlightCurrentLine(false);
    table->setNumRows(savedEntries.size());
    static const int align[Columns] = {Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignRight, Qt::AlignLeft, Qt::AlignLeft,
                                       Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft};
    for (int r = 0; r < savedEntries.size(); ++r) {
        // Fields are cut from the raw bytes by offset and length; cutting decoded text would go
        // wrong as soon as a multi-byte character comes before the field.
        const QByteArray& line = savedEntries.at(r);
        // Stored without separators: "20240315" is shown as "2024/03/15".
        const QString date = kanriField(line, KanriDateOffset, KanriDateBytes);
        const QString texts[Columns] = {
            partlists::rowNumberText(r),
            kanriField(line, KanriIdOffset, KanriIdBytes),
            kanriField(line, KanriNumberOffset, KanriNumberBytes),
            kanriField(line, KanriExportOffset, KanriExportBytes),
            kanriField(line, KanriCatalogOffset, KanriCatalogBytes),
            kanriField(line, KanriVinOffset, KanriVinBytes),
            kanriField(line, KanriFrameKOffset, KanriFrameKBytes) + QLatin1Char('-')
                + kanriField(line, KanriFrameOffset, KanriFrameBytes),
            saveControl.memoOf(line),
            date.left(4) + QLatin1Char('/') + date.mid(4, 2) + QLatin1Char('/') + date.mid(6)};
        for (int c = 0; c < Columns; ++c) {
            table->setItem(r, c, new FormattedTableItem(table, QTableItem::Never, QString(), align[c] | Qt::AlignVCenter));
            table->setText(r, c, texts[c]);
        }
    }
}

// Gives the selected rows in ascending order, and an empty list when the table has no handler.
QList<int> G20500Ctrl::selectedRows() const
{
    QList<int> rows;
    if (SpecialTableHandler* handler = getSpecialTableHandler(table))
        for (int r = 0; r < table->rowCount(); ++r)
            if (handler->isSelected(r))
                rows << r;
    return rows;
}

// ---- screen slots ----------------------------------------------------------------------

void G20500Ctrl::escapePressed() { prevscreen(0); }
void G20500Ctrl::homePressed() { gotoStartScreen(); }

void G20500Ctrl::fkeyEvent(int key)
{
    // The standard guidance comes first, so that a message shown by the action below replaces it
    // and stays visible.
    showMessage(QStringLiteral("MG205000"));
    switch (key) {
    case 1:
        if (SpecialTableHandler* handler = getSpecialTableHandler(table))
            handler->clearSelection();
        break;
    case 9:
        deleteSelected();
        // Once the last entry is gone there is nothing left to choose, so the screen is left for
        // the start screen.
        if (savedEntries.isEmpty())
            gotoStartScreen();
        break;
    case 10:
        recallSelected();
        break;
    default:
        break;
    }
}

void G20500Ctrl::menuEvent(int itemId)
{
    showMessage(QStringLiteral("MG205000"));
    // The key numbers are those of fkeyEvent(), so menu and keys run the same actions.
    kmainmenus::screenItem(*this, itemId, {{ItemClear, 1}, {ItemDelete, 9}, {ItemRecall, 10}});
}

// Deletes the chosen saved look-ups. The management file is read again
// just before it is rewritten, so that saves made since the list was shown
// (from another window or a dealer call) survive; only the chosen records
// leave it, and only their own files are removed.
void G20500Ctrl::deleteSelected()
{
    // Needed although the button is blanked, because key 9 and the menu item still lead here.
    if (openedFromVehicleInput())
        return;
    const QList<int> rows = selectedRows();
    if (rows.isEmpty() || table->rowCount() == 0) {
        showMessage(QStringLiteral("ME205001"));
    } else if (showMessageBox(getScreenTitle(), QStringLiteral("MB205001"), tr("はい"), tr("いいえ")) == 0) {
        // The records are copied before loadList() replaces savedEntries, as the row numbers are
        // valid for the displayed list only.
        QList<QByteArray> chosen;
        for (int r : rows)
            chosen << savedEntries.at(r);
        loadList();
        QList<QByteArray> kept;
        for (const QByteArray& line : savedEntries) {
            bool drop = false;
            // Matched by key and not by position, since the reloaded list may have gained or lost
            // records.
            for (const QByteArray& c : chosen)
                drop = drop || kanriKey(c) == kanriKey(line);
            if (!drop)
                kept << line;
        }
        bool written = false;
        // An exception and a false result are handled alike: the message appears, and no entry
        // files are removed.
        try {
            written = saveControl.saveKanri(kept);
        } catch (const QEM_Exception&) {
            written = false;
        }
        if (!written) {
            showMessage(QStringLiteral("ME205005"));
        } else {
            // The files go only after the management file has been rewritten. In the other order,
            // a failed write would leave records whose files are gone.
            savedEntries = kept;
            for (const QByteArray& c : chosen) {
                // These three values tell saveControl which entry is meant, so they must be set
                // anew for each record before removeEntryFiles().
                saveControl.setHeader3(kanriField(c, KanriIdOffset, KanriIdBytes));
                saveControl.setHeader4(kanriField(c, KanriNumberOffset, KanriNumberBytes));
                saveControl.setSavedDataNumber(kanriField(c, KanriExportOffset, KanriExportBytes));
                saveControl.removeEntryFiles();
            }
        }
        // Also needed after a failed write, because savedEntries was reloaded above and may differ
        // from the rows on display.
        fillTable();
    }
    table->setEnabled(table->rowCount() > 0);
}

// Splits the stored car name into name, start and end of the period. The name ends at the first
// character that brings it to 20 bytes, so n is 20 for single-byte text but 10 for ten two-byte
// characters. One separator is skipped, six characters are the start, another is skipped and six
// more are the end: with n = 20 these begin at 21 and 28. A shorter value leaves both empty.
void G20500Ctrl::splitCarName(const QString& value, QString* carName, QString* from, QString* to)
{
    int n = 0;
    while (n < value.size() && kaldor::byteWidth(value.left(n)) < 20)
        ++n;
    *carName = value.left(n).trimmed();
    *from = value.mid(n + 1, 6).trimmed();
    *to = value.mid(n + 8, 6).trimmed();
}

// Recalls the chosen saved look-up. Everything that can stop the recall is
// checked before the common data is touched: a recall either fills the
// whole look-up or leaves the common data as it was and says why.
void G20500Ctrl::recallSelected()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty() || table->rowCount() == 0) {
        showMessage(QStringLiteral("ME205001"));
        return;
    }
    // Several rows can be selected for deletion, but the common data is filled from one entry.
    if (rows.size() > 1) {
        showMessage(QStringLiteral("ME205002"));
        return;
    }
    // A reference into savedEntries, not to be used once the list has been reloaded; fileId and
    // serial are copies and remain valid.
    const QByteArray& line = savedEntries.at(rows.first());
    const QString fileId = kaldor::decode8(line.left(KanriIdBytes));
    const QString serial = kaldor::decode8(line.mid(KanriNumberOffset, KanriNumberBytes));
    // Id and number must be set before makeVehicleFilePath(), which derives the path from the
    // entry set here.
    saveControl.setHeader3(fileId);
    saveControl.setHeader4(serial);
    saveControl.makeVehicleFilePath();
    // The file can have gone on any system: removed by another window or,
    // on a shared save folder, by another client.
    if (saveControl.vehicleFilePath().isEmpty()
        || !QFileInfo(kaldor::resolvePath(saveControl.vehicleFilePath())).isFile()) {
        // Reloads the list so that it shows the present state. The message follows, so that it is
        // the last thing shown.
        screenRestored(QString());
        showMessage(QStringLiteral("ME205003"));
        return;
    }
    if (!saveControl.loadSyaryo()) {
        showMessage(QStringLiteral("ME205004"));
        return;
    }
    const SavedVehicleInfo& v = saveControl.vehicle();

    QString cdNo;
    QEM_GetCdNo(kaldor::encode8(v.CatalogCD).constData(), cdNo);
    // Read directly after QEM_GetCdNo(), before another library call can change the status.
    const int status = QEM_GetErrorStatus(nullptr, nullptr, nullptr);
    FileSettings* files = getFileSettings();
    // Missing file settings give an empty name, which the check below refuses in the same way as a
    // file that does not exist.
    const QString featureFile =
        files ? files->getmstfilename(QStringLiteral("F038"), v.CatalogCD, cdNo, QString()) : QString();
    if (status == 1000 || featureFile.isEmpty() || !QFileInfo(kaldor::resolvePath(featureFile)).isFile()) {
        showMessage(QStringLiteral("ME205006"), v.CatalogCD.trimmed());
        return;
    }

    CommonData* data = CommonData::instance();
    // From here on nothing refuses the recall. The lists are emptied first, as the lines below
    // append, and savedDataRecalled is set only after that.
    data->clear();
    data->savedDataRecalled = true;
    data->frameModelList << v.FrameNoK;
    data->frameSerialList << v.FrameNo;
    data->vinList << v.VIN;
    data->catalogCDList << v.CatalogCD;
    data->cdNoList << cdNo;
    QString carName, from, to;
    splitCarName(v.CarName, &carName, &from, &to);
    data->carNameList << carName;
    data->periodFromList << from;
    data->periodToList << to;
    data->modelCodeList << v.Model;
    data->colourCodeList << v.Color;
    data->trimCodeList << v.Trim;
    data->memoList << v.Memo;
    data->fromList << v.From;
    data->toList << v.To;
    // When year and month are both empty no entry is added, so the list stays empty instead of
    // holding a blank date.
    const QString yearMonth = v.Year + v.Month;
    if (!yearMonth.isEmpty())
        data->productionDateList << yearMonth;
    // value(i) gives an empty text past the end, so featureCodeList gets exactly 2 + 21 = 23
    // entries and each code keeps its position.
    for (int i = 0; i < 2; ++i)
        data->featureCodeList << saveControl.characteristics10().value(i);
    for (int i = 0; i < 21; ++i)
        data->featureCodeList << saveControl.characteristics5().value(i);
    data->carCDList << saveControl.carCodes();
    data->paternList << v.Patern;
    data->modelNoList << saveControl.modelNumbers();
    data->tokuKbnList << v.TokuKbn;

    // The vehicle input screens take over here: the name, number and state of the saved data are
    // not set, and write() is not called.
    if (openedFromVehicleInput()) {
        escapePressed();
        return;
    }
    data->savedDataName = fileId;
    // A serial such as "012" gives 12; one that is not a number gives 0.
    bool numeric = false;
    const int number = serial.toInt(&numeric);
    data->savedDataNumber = numeric ? number : 0;
    data->savedDataState = 1;
    // Comes after the last change to the common data and before the next screen opens.
    data->write();
    openKmainScreen(this, QStringLiteral("G50100"), 1, 0);
}

bool G20500Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table) {
        if (event->type() == QEvent::FocusIn) {
            // An empty table has no line to highlight, so the focus is passed on to button 1.
            if (table->rowCount() > 0) {
                table->setHighlightCurrentLine(true);
            } else if (ButtonBar* bar = getButtonBar()) {
                if (QPushButton* b = bar->getButton(1))
                    b->setFocus();
            }
        } else if (event->type() == QEvent::FocusOut && table->rowCount() > 0) {
            table->setHighlightCurrentLine(false);
        }
    }
    return WindowBaseController::eventFilter(watched, event);
}

// Reads the file again, as entries may have changed while another screen was open.
// recallSelected() also calls it when an entry's file has vanished. The selection is lost in the
// refill.
void G20500Ctrl::screenRestored(QString)
{
    loadList();
    fillTable();
    table->setEnabled(table->rowCount() > 0);
}
