/*
 * Offers the figures of four category tabs in two views, a list of numbers and names and a table
 * of pictures, and lets the user pick figures in either. The constructor reads the entries of all
 * four tabs but fills only the first one; tabChanged and F6 fill the others when they are needed.
 * A pick in the list runs through pickRow, a pick on a picture through toggleFigure, and both keep
 * list, pictures, tab filter and selectedFigures in step. F10 puts the picks into the common data
 * and opens G30400.
 */
#include "G30300Ctrl.h"

#include "G30300.h"

#include "ButtonBar.h"
#include "CellEmokuji.h"
#include "EmokujiTable.h"
#include "Fonts.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "ProgramRunner.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "QemException.h"

#include "Codec.h"
#include "qem_src0.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

KALDOR_KMAIN_SCREEN(G30300, G30300, G30300Ctrl)

namespace {

const char kSource[] = "..\\screens\\G30300\\G30300Ctrl";

enum Menu { FunctionMenu = 7, BackMenu = 8, PrintMenu = 9, HelpMenu = 11 };
// menuEvent switches on these numbers, and setWorking uses them to enable single entries, so they
// must stay distinct across all menus.
enum Item {
    ItemClear = 14, ItemView = 15, ItemPrevious = 16, ItemNext = 17, ItemDone = 18, ItemVehicle = 19,
    ItemBack = 34, ItemStart = 35, ItemHardCopy = 55, ItemHelp = 94
};

// "1101" is shown as "11-01"; pickRow takes the hyphen out again to get back to the figure number.
QString figureLabel(const QString& figure) { return figure.left(2) + QLatin1Char('-') + figure.mid(2); }

} // namespace

// -1 means the list of that tab has not been filled yet, 0 that it has. The array is static and
// outlives a controller, so the constructor has to reset it, or a new screen would take its empty
// lists for filled ones.
int G30300Ctrl::tabListFilled[4] = {-1, -1, -1, -1};

G30300Ctrl::G30300Ctrl(WindowBase* window) : WindowBaseController(window)
{
    for (int& filled : tabListFilled)
        filled = -1;
    tabFilter = new EmokujiTabFilter;

    addMenu(QStringLiteral("MN100"), FunctionMenu);
    addSubmenu(QStringLiteral("MN101"), FunctionMenu, ItemClear);
    addSubmenu(QStringLiteral("MN102"), FunctionMenu, ItemView);
    addSubmenu(QStringLiteral("MN103"), FunctionMenu, ItemPrevious);
    addSubmenu(QStringLiteral("MN104"), FunctionMenu, ItemNext);
    addSubmenu(QStringLiteral("MN105"), FunctionMenu, ItemDone);
    addSubmenu(QStringLiteral("MN106"), FunctionMenu, ItemVehicle);
    addMenu(QStringLiteral("MN200"), BackMenu);
    addSubmenu(QStringLiteral("MN201"), BackMenu, ItemBack);
    addSubmenu(QStringLiteral("MN202"), BackMenu, ItemStart);
    addMenu(QStringLiteral("MN300"), PrintMenu);
    addSubmenu(QStringLiteral("MN302"), PrintMenu, ItemHardCopy);
    addMenu(QStringLiteral("MN500"), HelpMenu);
    addSubmenu(QStringLiteral("MN500"), HelpMenu, ItemHelp);

    CommonData* data = CommonData::instance();
    tabCategories = data->pictureIndexTabOrder;
    // The loops below read exactly four categories, so an order of any other length is replaced by
    // the plain order 1 to 4.
    if (tabCategories.size() != 4)
        tabCategories = QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    catalogCode = data->catalogCodeList.value(0);
    cdNumber = data->cdNumberList.value(0);

    QTabWidget* tw = tabs();
    if (!tw)
        throw QEM_Exception(6001, __LINE__, QString::fromLatin1(kSource), QStringLiteral("tabWidget1"));
    // The filter goes on the tab widget and on every child it has at this point. Picture tables
    // come later, so makePictureTable installs it on their children itself.
    tw->installEventFilter(this);
    for (QWidget* w : tw->findChildren<QWidget*>())
        w->installEventFilter(this);

    // The caption follows the category, not the position: with the order 3, 1, 2, 4 the first tab
    // gets the caption of category 3. Whatever is not 1, 2 or 3 gets the last caption.
    for (int t = 0; t < 4; ++t) {
        const QString c = tabCategories.at(t);
        QString caption;
        if (c == QLatin1String("1"))
            caption = tr("ツール・エンジン・フューエル");
        else if (c == QLatin1String("2"))
            caption = tr("駆動・シャシー");
        else if (c == QLatin1String("3"))
            caption = tr("ボディー");
        else
            caption = tr("エレクトリカル");
        tw->setTabText(t, caption);
    }

    // The list tables are numbered from 1 in the form, while the stacks and group boxes are
    // numbered from 0: tab 0 owns table1, Stack0 and groupBox0.
    for (int t = 0; t < 4; ++t) {
        Table2* table = form()->findChild<Table2*>(QStringLiteral("table%1").arg(t + 1));
        if (!table)
            throw QEM_Exception(6001, __LINE__, QString::fromLatin1(kSource), QStringLiteral("table%1").arg(t + 1));
        figureTables[t] = table;
        createSpecialTableHandler(table, 1);
        table->setNumRows(0);
        table->setNumCols(2);
        table->setColumnLabels({tr("FIGNo."), tr("FIG名称")});
        table->setColumnWidth(0, 80);
        table->setColumnStretchable(0, false);
        table->setColumnStretchable(1, true);
        table->setColumnReadOnly(0, true);
        table->setColumnReadOnly(1, true);
        table->installEventFilter(this);
    }

    // Without entries there is nothing to show, so the screen goes back at once. This return and
    // the next one leave before the tab signal is connected, so tabChanged does not run on a
    // half-built screen.
    const bool read = QEM_GetEmokujiFigNoMeisyoHanshita(tabCategories, catalogCode, cdNumber, tabEntries);
    if (QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == QEM_NOT_AVAILABLE || !read) {
        escapePressed();
        return;
    }
    currentTab = 0;
    fillFigureTable();

    QStringList files;
    const bool listed = QEM_GetEmokujiImageIndex(pictureKind, catalogCode, cdNumber, &files);
    if (QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == QEM_NOT_AVAILABLE || !listed || files.isEmpty()) {
        prevscreen(0);
        return;
    }
    pictureBasePath = files.first();
    // The picture tables take the path without its extension and with forward slashes: "D\ABC.DAT"
    // becomes "D/ABC". This must be done before the first makePictureTable, which passes the path
    // on.
    if (pictureBasePath.endsWith(QLatin1String(".DAT"), Qt::CaseInsensitive))
        pictureBasePath.chop(4);
    pictureBasePath.replace(QLatin1Char('\\'), QLatin1Char('/'));

    EmokujiTable* first = makePictureTable(0);
    first->refresh();
    // Any state other than "UNDISP" marks the pictures of a tab as built. Without this call a
    // return to the first tab could build a second table over the first.
    tabFilter->setState(tabEntries[0].isEmpty() ? QString() : tabEntries[0].first().figureNo, 0);

    showMessage(QStringLiteral("MG303000"));
    // Connected only after the first tab is complete, so nothing done to the tab widget above runs
    // tabChanged.
    connect(tw, &QTabWidget::currentChanged, this, [this](int i) { tabChanged(tabs()->widget(i)); });
    connect(first, &EmokujiTable::clicked, this, &G30300Ctrl::imageClicked1);
    tabListFilled[0] = 0;

    // Keys: F1 ... F12, the first picture, the tab bar, back to F1.
    if (ButtonBar* bar = getButtonBar()) {
        QWidget* previous = nullptr;
        for (int k = 1; k <= 12; ++k)
            if (QPushButton* b = bar->getButton(k)) {
                if (previous)
                    QWidget::setTabOrder(previous, b);
                previous = b;
            }
        if (CellEmokuji* cell = first->getCell(0)) {
            if (previous)
                QWidget::setTabOrder(previous, cell);
            previous = cell;
        }
        if (previous && tw->tabBar()) {
            QWidget::setTabOrder(previous, tw->tabBar());
            if (QPushButton* f1 = bar->getButton(1))
                QWidget::setTabOrder(tw->tabBar(), f1);
        }
    }

    // The raised page and viewMode must change together: page 1 with viewMode 1 is the picture
    // view, page 0 with viewMode 0 the list.
    raiseAll(1);
    viewMode = 1;
}

G30300Ctrl::~G30300Ctrl()
{
    delete tabFilter;
    // A tab without a picture table holds null here, which delete accepts.
    for (EmokujiTable*& t : pictureTables) {
        delete t;
        t = nullptr;
    }
}

QTabWidget* G30300Ctrl::tabs() const
{
    return form() ? form()->findChild<QTabWidget*>(QStringLiteral("tabWidget1")) : nullptr;
}

// Turns the stacks of all four tabs, not just the visible one, so that a change of tab stays in
// the same view.
void G30300Ctrl::raiseAll(int page)
{
    for (int t = 0; t < 4; ++t)
        if (auto* stack = form()->findChild<QStackedWidget*>(QStringLiteral("Stack%1").arg(t)))
            stack->setCurrentIndex(page);
}

// Creates the picture table of one tab from its entries and stores it in pictureTables. Connecting
// the clicks and setting the tab's state are left to the caller, and each tab may come here only
// once, since an earlier pointer would be overwritten.
EmokujiTable* G30300Ctrl::makePictureTable(int t)
{
    QGroupBox* frame = form()->findChild<QGroupBox*>(QStringLiteral("groupBox%1").arg(t));
    EmokujiTable* table = frame ? new EmokujiTable(pictureBasePath, 5, 3, frame, pictureKind, catalogCode, cdNumber)
                                : nullptr;
    if (!table)
        throw QEM_Exception(5035, __LINE__, QString::fromLatin1(kSource), QString());
    pictureTables[t] = table;
    table->setCaptionStyle(true, Qt::AlignTop | Qt::AlignLeft, 40);
    table->setImageDir(QStringLiteral("../TEMP/"));
    for (const PictureIndexEntry& e : qAsConst(tabEntries[t]))
        table->addImage(e.figureNo, e.imageKey, e.figureName, e.figureName2);
    table->setExpectedCount(tabEntries[t].size());
    table->showPage(0);
    for (QWidget* w : table->findChildren<QWidget*>())
        w->installEventFilter(this);
    // A tab is built when it is first shown, inside a visible frame.
    table->show();
    return table;
}

// ---- the two views ---------------------------------------------------------------------------

QString G30300Ctrl::wrapFigureName(const QString& name, int byteLimit, int columnWidth, const QFont& font,
                                   bool blankBreaks)
{
    // Each source line is filled character by character until the next one would exceed the pixel
    // width or the byte limit; a negative limit switches the byte check off. With blankBreaks the
    // line is cut at its last blank and the rest is carried over: if "&" no longer fits behind
    // "FUEL TANK", "FUEL" is put out and "TANK&" goes on. Without it, or without a blank, the cut
    // falls right before the character.
    const QFontMetrics metrics(font);
    const int usable = columnWidth - 10;
    QStringList out;
    for (const QString& source : name.split(QLatin1Char('\n'))) {
        // A line that fits as a whole is not broken: measured once, not
        // once for each of its characters (a text grows no narrower by a
        // character more).
        if (metrics.horizontalAdvance(source) <= usable && (byteLimit < 0 || kaldor::byteWidth(source) <= byteLimit)) {
            out << source;
            continue;
        }
        QString line;
        for (const QChar c : source) {
            const QString longer = line + c;
            const bool tooWide = metrics.horizontalAdvance(longer) > usable;
            const bool tooLong = byteLimit >= 0 && kaldor::byteWidth(longer) > byteLimit;
            // The check for an empty line lets a single character through even if it is wider than
            // the column; otherwise an empty line would be put out ahead of it.
            if ((tooWide || tooLong) && !line.isEmpty()) {
                const int blank = blankBreaks ? line.lastIndexOf(QLatin1Char(' ')) : -1;
                if (blank >= 0) {
                    out << line.left(blank);
                    line = line.mid(blank + 1) + c;
                } else {
                    out << line;
                    line = QString(c);
                }
            } else {
                line = longer;
            }
        }
        out << line;
    }
    QString joined = out.join(QLatin1Char('\n'));
    // An empty line inside a name is dropped, "A\n\nB" becoming "A\nB", because the row height is
    // counted from the breaks.
    joined.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    return joined;
}

// Works on currentTab, so the caller must set that first. The tab is marked as filled at the
// start, which keeps tabChanged from filling it again.
void G30300Ctrl::fillFigureTable()
{
    const int t = currentTab;
    tabListFilled[t] = 0;
    Table2* table = figureTables[t];
    const QList<PictureIndexEntry>& entries = tabEntries[t];
    table->setNumRows(entries.size());
    const bool domestic = isDomesticPackage();
    // The names are wrapped to a fixed width for each screen size, not to the present width of the
    // stretching column. If the form's layout changes, these two numbers have to follow.
    const int width = Fonts::isSmallScreen() ? 703 : 900;
    const int lineHeight = table->verticalHeader()->defaultSectionSize();
    for (int r = 0; r < entries.size(); ++r) {
        const PictureIndexEntry& e = entries.at(r);
        // The byte limit applies only outside the domestic package, and only to names with more
        // bytes than characters, that is, with multi-byte text. Other names are wrapped by pixel
        // width alone.
        int limit = -1;
        if (!domestic && kaldor::byteWidth(e.figureName) > e.figureName.size())
            limit = 100;
        const QString name = wrapFigureName(e.figureName, limit, width, table->font(), !domestic);
        // Each cell made once, with its text.
        const int align = Qt::AlignTop | Qt::AlignLeft;
        table->setItem(r, 0, new FormattedTableItem(table, QTableItem::Never, figureLabel(e.figureNo), align));
        table->setItem(r, 1, new FormattedTableItem(table, QTableItem::Never, name, align));
        // A name with two breaks takes three lines, so its row becomes three default heights tall.
        table->setRowHeight(r, lineHeight * int(name.count(QLatin1Char('\n')) + 1));
    }
}

// Builds the pictures of currentTab on their first showing, either from tabChanged or from F6.
// Repainting is held back until the table is scaled, raised and marked, so the steps in between do
// not show.
void G30300Ctrl::buildPictureTab()
{
    const int t = currentTab;
    EmokujiTable* table = makePictureTable(t);
    void (G30300Ctrl::*const handlers[4])(QString, bool) = {&G30300Ctrl::imageClicked1, &G30300Ctrl::imageClicked2,
                                                        &G30300Ctrl::imageClicked3, &G30300Ctrl::imageClicked4};
    connect(table, &EmokujiTable::clicked, this, handlers[t]);
    // Replaces "UNDISP", so that neither tabChanged nor F6 builds this tab again. A tab without
    // entries is given a state too.
    tabFilter->setState(tabEntries[t].isEmpty() ? QString() : tabEntries[t].first().figureNo, t);
    form()->setUpdatesEnabled(false);
    if (Fonts::isSmallScreen() && getWindowBase())
        if (QGroupBox* frame = form()->findChild<QGroupBox*>(QStringLiteral("groupBox%1").arg(t)))
            getWindowBase()->scaleToSmallScreen(frame);
    raiseAll(1);
    // Figures picked in the list before this table existed are known only to the filter, the list
    // and selectedFigures; here they are marked on the pictures as well.
    for (const QString& figure : tabFilter->figNos(t))
        table->selectFigno(figure, true, true);
    form()->setUpdatesEnabled(true);
}

// The view counts as available if the file table names an F033 file for this catalog and CD; the
// file itself is not opened here. tabChanged and handOver both depend on the answer.
bool G30300Ctrl::isExplodedViewAvailable()
{
    QString name;
    file_settings_getmstfilename(&name, QStringLiteral("F033"), catalogCode, cdNumber);
    return !name.isEmpty();
}

// Locks the keys and menus while a tab is being filled and releases them afterwards. The release
// reads currentTab, so that must already hold the new tab: on tab 0 F7 stays off, on tab 3 F8
// stays off, and the matching menu entries follow.
void G30300Ctrl::setWorking(bool working)
{
    ButtonBar* bar = getButtonBar();
    MenuBar* mb = getMenuBar();
    if (working) {
        for (int k : {1, 6, 7, 8, 10})
            if (bar)
                bar->setButtonEnabled(k, false);
        if (mb) {
            mb->setItemEnabled(FunctionMenu, ItemPrevious, false);
            mb->setItemEnabled(FunctionMenu, ItemNext, false);
            for (int id : mb->ids())
                if (QMenu* menu = mb->popup(id))
                    menu->setEnabled(false);
        }
        return;
    }
    if (mb)
        for (int id : mb->ids())
            if (QMenu* menu = mb->popup(id))
                menu->setEnabled(true);
    for (int k : {1, 6, 10})
        if (bar)
            bar->setButtonEnabled(k, true);
    if (bar) {
        bar->setButtonEnabled(7, currentTab != 0);
        bar->setButtonEnabled(8, currentTab != 3);
    }
    if (mb) {
        mb->setItemEnabled(FunctionMenu, ItemPrevious, currentTab != 0);
        mb->setItemEnabled(FunctionMenu, ItemNext, currentTab != 3);
    }
}

void G30300Ctrl::tabChanged(QWidget* page)
{
    // Setting the index back further down sends the same signal again; changingTab makes that
    // nested call return at once.
    QTabWidget* tw = tabs();
    if (!tw || changingTab)
        return;
    const int t = tw->indexOf(page);
    if (t < 0)
        return;
    // A tab not visited before is refused if there is no exploded view, and the tab widget returns
    // to currentTab, which has not been changed yet. Tabs already filled can still be reached.
    if (tabListFilled[t] == -1 && !isExplodedViewAvailable()) {
        changingTab = true;
        tw->setCurrentIndex(currentTab);
        changingTab = false;
        return;
    }
    setWorking(true);
    currentTab = t;
    if (tabListFilled[t] == -1)
        fillFigureTable();
    // Pictures are built only while the picture view is up. A tab first opened in the list view
    // keeps "UNDISP", and F6 builds it later.
    if (tabFilter->state(t) == QLatin1String("UNDISP") && viewMode == 1)
        buildPictureTab();
    // refreshOnTabChange is set in eventFilter: a mouse press turns the refresh on, the left and
    // right arrow keys turn it off.
    if (refreshOnTabChange && viewMode == 1 && pictureTables[t])
        pictureTables[t]->refresh();
    setWorking(false);
}

void G30300Ctrl::showTab(int t)
{
    QTabWidget* tw = tabs();
    if (!tw || t < 0 || t > 3)
        return;
    // This runs tabChanged before it returns, and tabChanged may refuse the tab. The comparison
    // below notices that and leaves the focus alone. Stepping past either end, such as F7 on tab 0
    // asking for -1, has already been turned away above.
    tw->setCurrentIndex(t);
    if (tw->currentIndex() != t)
        return;
    if (viewMode == 0)
        figureTables[t]->setFocus();
    else if (pictureTables[t])
        pictureTables[t]->focusFirstCell();
}

// ---- picking ---------------------------------------------------------------------------------

void G30300Ctrl::pickRow(int t, int row, bool showGuidance)
{
    // Takes over the state the handler already holds for the row and does not change it there. The
    // picture table, the filter and selectedFigures are then brought in line with it.
    Table2* table = figureTables[t];
    SpecialTableHandler* handler = getSpecialTableHandler(table);
    if (!handler || row < 0 || row >= table->rowCount())
        return;
    const QString figure = table->text(row, 0).remove(QLatin1Char('-'));
    // The tab digit at the end keeps equal figure numbers on different tabs apart: figure 1101 on
    // tab 2 is kept as "11012". handOver takes the entry apart again.
    const QString entry = figure + QString::number(t);
    if (handler->isSelected(row)) {
        if (pictureTables[t])
            pictureTables[t]->selectFigno(figure, true, true);
        if (!tabFilter->figNos(t).contains(figure))
            tabFilter->addFigNo(figure, t);
        if (!selectedFigures.contains(entry))
            selectedFigures << entry;
    } else {
        if (pictureTables[t])
            pictureTables[t]->selectFigno(figure, false, true);
        tabFilter->removeFigNo(figure, t);
        selectedFigures.removeAll(entry);
    }
    if (showGuidance)
        showMessage(QStringLiteral("MG303000"));
}

void G30300Ctrl::tableClicked(QTable& table, int row, int, int, const QPoint&)
{
    for (int t = 0; t < 4; ++t)
        if (&table == figureTables[t])
            pickRow(t, row, true);
}

void G30300Ctrl::enterPressed()
{
    // Enter picks only in the list view and only while the list has the focus; unlike a click it
    // leaves the message line as it is.
    if (viewMode != 0)
        return;
    Table2* table = figureTables[currentTab];
    if (table && table->hasFocus())
        pickRow(currentTab, table->currentRow(), false);
}

// The counterpart of pickRow for a click on a picture: here the new state comes in as an argument,
// and the row in the list has to be found and set to match.
void G30300Ctrl::toggleFigure(int tab, const QString& figure, bool picked)
{
    const QList<PictureIndexEntry>& entries = tabEntries[tab];
    int row = -1;
    const int middle = entries.size() / 2;
    if (middle < entries.size() && entries.at(middle).figureNo == figure) {
        row = middle;
    } else {
        // The search starts at the middle entry, which needs the entries in ascending order of
        // figure number. With 1101, 1102, 1201, 1301 and 1401 the middle is 1201, so 1301 is
        // looked for from index 3 and 1102 from index 0. If nothing matches, or the tab is empty,
        // row stays -1 and the list is not touched.
        const int from = middle < entries.size() && figure > entries.at(middle).figureNo ? middle + 1 : 0;
        for (int i = from; i < entries.size(); ++i)
            if (entries.at(i).figureNo == figure) {
                row = i;
                break;
            }
    }
    SpecialTableHandler* handler = getSpecialTableHandler(figureTables[tab]);
    const QString entry = figure + QString::number(tab);
    if (picked) {
        if (!tabFilter->figNos(tab).contains(figure))
            tabFilter->addFigNo(figure, tab);
        if (pictureTables[tab])
            pictureTables[tab]->selectFigno(figure, true, true);
        if (handler && row >= 0)
            handler->selectRow(row);
        if (!selectedFigures.contains(entry))
            selectedFigures << entry;
    } else {
        if (pictureTables[tab])
            pictureTables[tab]->selectFigno(figure, false, true);
        tabFilter->removeFigNo(figure, tab);
        if (handler && row >= 0)
            handler->unselectRow(row);
        selectedFigures.removeAll(entry);
    }
}

void G30300Ctrl::imageClicked1(QString figure, bool picked)
{
    // All four picture slots end here and use currentTab, not a number of their own. That fits
    // because only the pictures of the visible tab can be clicked.
    toggleFigure(currentTab, figure, picked);
    showMessage(QStringLiteral("MG303000"));
}
void G30300Ctrl::imageClicked2(QString figure, bool picked) { imageClicked1(figure, picked); }
void G30300Ctrl::imageClicked3(QString figure, bool picked) { imageClicked1(figure, picked); }
void G30300Ctrl::imageClicked4(QString figure, bool picked) { imageClicked1(figure, picked); }

QString G30300Ctrl::lookupFigure(const QString& figure, int tab) const
{
    if (tab < 0 || tab > 3)
        return QString();
    for (const PictureIndexEntry& e : tabEntries[tab])
        if (e.figureNo == figure)
            return e.imageKey.leftJustified(7, QLatin1Char(' ')) + e.figureName;
    return QString();
}

void G30300Ctrl::clearPicks()
{
    tabFilter->clearAll();
    // Picks are dropped on all four tabs, not just the visible one. Every entry is unmarked
    // whether it was picked or not, and tabs without a picture table are skipped.
    for (int t = 0; t < 4; ++t) {
        if (SpecialTableHandler* handler = getSpecialTableHandler(figureTables[t]))
            handler->clearSelection();
        if (pictureTables[t])
            for (const PictureIndexEntry& e : qAsConst(tabEntries[t]))
                pictureTables[t]->selectFigno(e.figureNo, false, true);
    }
    selectedFigures.clear();
    showMessage(QStringLiteral("MG303000"));
}

void G30300Ctrl::handOver()
{
    if (selectedFigures.isEmpty()) {
        showMessage(QStringLiteral("ME303001"));
        return;
    }
    if (!isExplodedViewAvailable())
        return;
    // The three lists run in parallel: one index stands for the same figure in each, in the order
    // of picking. An entry that lookupFigure does not find still adds an empty key and name, so
    // the lists stay equally long.
    QStringList figures, keys, names;
    for (const QString& e : qAsConst(selectedFigures)) {
        // Relies on figure numbers of exactly four characters followed by one tab digit: "11012"
        // gives figure 1101 and tab 2.
        const QString figure = e.left(4);
        const QString s = lookupFigure(figure, e.right(1).toInt());
        figures << figure;
        keys << s.left(7);
        names << s.mid(7).trimmed();
    }
    CommonData* data = CommonData::instance();
    data->figureNoList = figures;
    data->figureNameList = names;
    data->figureKeyList = keys;
    // Emptied so that part-name codes left in the common data by an earlier route do not go along
    // with these figures.
    data->partNameCodeList.clear();
    openKmainScreen(this, QStringLiteral("G30400"), 1, 0);
}

// ---- keys and menus ------------------------------------------------------------------------------

void G30300Ctrl::fkeyEvent(int key)
{
    switch (key) {
    case 1:
        clearPicks();
        break;
    case 6:
        if (viewMode == 0) {
            // The tab may have been opened in the list view only, in which case its pictures are
            // built now; buildPictureTab raises the page itself.
            if (tabFilter->state(currentTab) == QLatin1String("UNDISP"))
                buildPictureTab();
            else
                raiseAll(1);
            viewMode = 1;
            if (pictureTables[currentTab])
                pictureTables[currentTab]->refresh();
        } else {
            raiseAll(0);
            viewMode = 0;
            // enterPressed works only while the list has the focus, so the focus is moved there
            // with the change of view.
            figureTables[currentTab]->setFocus();
        }
        break;
    case 7:
        showTab(currentTab - 1);
        break;
    case 8:
        showTab(currentTab + 1);
        break;
    case 10:
        handOver();
        break;
    default:
        break;
    }
}

void G30300Ctrl::menuEvent(int itemId)
{
    // Entries that have a function key go through fkeyEvent, so menu and key cannot drift apart.
    switch (itemId) {
    case ItemClear: fkeyEvent(1); break;
    case ItemView: fkeyEvent(6); break;
    case ItemPrevious: fkeyEvent(7); break;
    case ItemNext: fkeyEvent(8); break;
    case ItemDone: fkeyEvent(10); break;
    case ItemVehicle: openKmainScreen(this, QStringLiteral("G80200"), 0, 0); break;
    case ItemBack: escapePressed(); break;
    case ItemStart: gotoStartScreen(); break;
    case ItemHardCopy:
        runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 3"), ProgramRequest::StartAndGoOn));
        break;
    case ItemHelp: openKmainScreen(this, QStringLiteral("G80400"), 0, 0); break;
    default: break;
    }
}

void G30300Ctrl::escapePressed()
{
    // The form does not repaint while the screen changes; it repaints
    // again when it is shown the next time.
    QPointer<QWidget> f = form();
    if (f)
        f->setUpdatesEnabled(false);
    prevscreen(0);
    // The QPointer turns null if the form was deleted during the change of screen, so it has to be
    // tested again here.
    if (f)
        f->setUpdatesEnabled(true);
}

void G30300Ctrl::homePressed() { menuEvent(ItemStart); }

bool G30300Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    // Remembers how the user is moving, for the refresh in tabChanged. Other keys leave the last
    // setting as it is, and no event is swallowed here; each one goes on to the base class.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        refreshOnTabChange = true;
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right)
            refreshOnTabChange = false;
        break;
    }
    default:
        break;
    }
    for (int t = 0; t < 4; ++t)
        if (watched == figureTables[t]) {
            // Any event of a list, not just a focus event, makes it the remembered one; the line
            // edit case below needs it to know which highlight to take away.
            focusedTable = t;
            if (event->type() == QEvent::FocusIn)
                figureTables[focusedTable]->setHighlightCurrentLine(true);
            else if (event->type() == QEvent::FocusOut)
                figureTables[focusedTable]->setHighlightCurrentLine(false);
        }
    if (event->type() == QEvent::FocusOut && qobject_cast<QLineEdit*>(watched) && figureTables[focusedTable])
        figureTables[focusedTable]->setHighlightCurrentLine(false);
    return WindowBaseController::eventFilter(watched, event);
}
