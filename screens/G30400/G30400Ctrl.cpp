// The exploded-diagram screen: its construction, its keys, menus and
// labels, and the events it handles. The other files of the screen are
// named in G30400Ctrl.h.
#include "G30400Ctrl.h"
#include "G30400Shared.h"

#include "G30400.h"

#include "ButtonBar.h"
#include "DiagramCanvas.h"
#include "EMKIndexReader.h"
#include "Fonts.h"
#include "ImgTableWidget.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "ProgramRunner.h"
#include "SVGCanvas.h"
#include "SVGSearch.h"
#include "SVGWidget.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "EnvSettings.h"
#include "EraYear.h"
#include "MiscUtil.h"
#include "RegExpValidatorFactory.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>

KALDOR_KMAIN_SCREEN(G30400, G30400, G30400Ctrl)

using namespace g30400;

namespace {

// The menu item of an F-key (0 none).
int itemOfKey(int key)
{
    // F5, F7 and F10 have no single item: two are show/hide pairs and the third is Done or
    // Confirm. setKeysBusy treats those items itself, and the 0 makes its loop pass over them.
    switch (key) {
    case 1: return ItemPrintKey;
    case 2: return ItemZoomIn;
    case 3: return ItemZoomOut;
    case 4: return ItemWhole;
    case 6: return ItemSwitch;
    case 8: return ItemPrev;
    case 9: return ItemNext;
    case 11: return ItemNames;
    case 12: return ItemFilter;
    default: return 0;
    }
}

QString tr30400(const char* text, const char* comment = nullptr)
{
    return QCoreApplication::translate("G30400Ctrl", text, comment);
}

void processPending()
{
    // Runs waiting events for at most 100 ms, so that key states just set get painted. Other
    // handlers can therefore run in the middle of a caller.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
}

} // namespace

// ============================================================ construction

G30400Ctrl::G30400Ctrl(WindowBase* window) : WindowBaseController(window)
{
    // An early return from here on leaves the screen partly built, which is why the handlers below
    // test ui or book before they use them.
    ui = qobject_cast<G30400*>(form());
    if (!ui)
        return;
    CommonData* data = CommonData::instance();
    figureNos = data->figureNoList;
    figureNos2 = data->figureKeyList;
    figureNos3 = data->figureNameList;
    // The picture index hands keys and names in step with the figures; the
    // other senders hand figures alone.
    if (figureNos2.size() != figureNos.size()) {
        // The three lists are read by position, so lists of unequal length cannot be paired; keys
        // and names are then dropped together and the figures stand alone.
        figureNos2.clear();
        figureNos3.clear();
    }
    // The code below takes figureNos.first() without a further test, so an empty list has to end
    // here.
    if (figureNos.isEmpty()) {
        prevscreen(0);
        return;
    }
    // Sorting would break the pairing by position with the keys and names, so only figures handed
    // over alone are sorted.
    if (figureNos2.isEmpty())
        figureNos.sort();

    const bool small = Fonts::isSmallScreen();
    rowHeight = QFontMetrics(Fonts::listFont()).height() + 4;
    ui->groupBox1_NOBG->setMinimumWidth(small ? 532 : 561);
    QFont labelFont = ui->Label1_NODC->font();
    // A 12 point label becomes 10 points in the domestic package and 11 otherwise. The floor of 6
    // also covers a font sized in pixels, for which Qt reports a point size of -1.
    if (isDomesticPackage()) {
        labelFont.setPointSize(std::max(6, labelFont.pointSize() - 2));
    } else {
        labelFont.setFamily(QStringLiteral("Courier New"));
        labelFont.setPointSize(std::max(6, labelFont.pointSize() - 1));
        labelFont.setWeight(QFont::Bold);
    }
    for (QLabel* l : {ui->Label1_NODC, ui->Label2_NODC, ui->Label3_NODC})
        l->setFont(labelFont);

    readHandOver();
    if (!makeView()) {
        prevscreen(0);
        return;
    }
    preselect();

    // The first figure, the picture-index pictures and the thumbnails.
    const int firstFigure = figureSearch->makeFigureWorkFile(figureNos.first());
    // Both failure values skip the first drawing but not the rest of the construction. An
    // unwritten work file is reported only after thumbnails, tables and menus are set up, in place
    // of the opening message.
    if (firstFigure != -1 && firstFigure != CFigureSearch::WorkFileNotWritten) {
        if (figureNos3.isEmpty()) {
            QStringList keys;
            figureSearch->writeWorkFile(figureNos, &keys);
        }
        loadFigure(figureNos.first(), 0, 0, true);
    }
    buildThumbnails();
    setUpTables();
    setUpMenus();
    if (firstFigure == CFigureSearch::WorkFileNotWritten)
        showWorkFileFailure(figureNos.first());
    else if (!viewOnly)
        showMessage(QStringLiteral("MG304000"));

    if (book->GetPage(0)) {
        book->SetCurrentPage(0);
        if (selection.isEmpty())
            book->update();
        else
            showFirstSelectedPage();
    }
    fillPartTable();
    refreshPending = false;
    ui->textLabel4_NOBG->setText(figureLabel(figureNos.first()) + QStringLiteral("      "));
    for (QLabel* l : {ui->Label1_NODC, ui->Label2_NODC, ui->Label3_NODC})
        l->setText(QString(75, QLatin1Char(' ')));
    if (viewOnly) {
        enableItem(ItemClear, false);
        for (int k : {6, 11, 12})
            enableKey(k, false);
    }

    // Keys and focus.
    if (ButtonBar* bar = getButtonBar())
        for (int k = 1; k <= 12; ++k)
            if (QPushButton* b = bar->getButton(k))
                b->installEventFilter(this);
    // The tables are watched for keys and focus changes, the splitter for its Paint events;
    // eventFilter tells them apart by the watched object.
    for (QWidget* w : {static_cast<QWidget*>(ui->table1), static_cast<QWidget*>(ui->table3),
                       static_cast<QWidget*>(ui->splitter1)})
        w->installEventFilter(this);
    if (small)
        ui->widgetStack1->setMinimumSize(206, ui->widgetStack1->height());
    // Must follow setUpTables, whose column widths it adds up, and the small-screen minimum just
    // set. It must also precede setSizes below, which reads the pane's new minimum width.
    fitListPane();
    ui->splitter1->setChildrenCollapsible(false);
    ui->splitter1->setStretchFactor(0, 1);
    ui->splitter1->setStretchFactor(1, 1);
    // QSplitter scales these figures to the real width, so the huge first one gives the
    // illustration nearly everything and the list pane is held at its minimum, which it cannot go
    // below as collapsing is off.
    ui->splitter1->setSizes({32767, ui->widgetStack1->minimumWidth()});
    // The handlers were created in setUpTables and are only fetched here. Both tables share the
    // slots for scrolling, Shift and input start, but each has its own slot for a finished
    // quantity.
    if (SpecialTableHandler* h = getSpecialTableHandler(ui->table1)) {
        connect(h, &SpecialTableHandler::altArrow, this, &G30400Ctrl::altArrowPressed);
        connect(h, &SpecialTableHandler::shiftPressed, this, &G30400Ctrl::shiftPressed);
        connect(h, &SpecialTableHandler::inputDone, this, &G30400Ctrl::changeSuryo1);
        connect(h, &SpecialTableHandler::inputStart, this, &G30400Ctrl::tblInputstart);
    }
    if (SpecialTableHandler* h = getSpecialTableHandler(ui->table3)) {
        connect(h, &SpecialTableHandler::altArrow, this, &G30400Ctrl::altArrowPressed);
        connect(h, &SpecialTableHandler::shiftPressed, this, &G30400Ctrl::shiftPressed);
        connect(h, &SpecialTableHandler::inputDone, this, &G30400Ctrl::changeSuryo2);
        connect(h, &SpecialTableHandler::inputStart, this, &G30400Ctrl::tblInputstart);
    }

    // Posted rather than called, so customEvent receives it from the event loop. The setKeysBusy
    // call below runs that loop through processPending and can deliver it before the constructor
    // ends.
    QCoreApplication::postEvent(this, new UpdateControls);
    atPageEnd = book->IsLastSVGInPage();
    ui->table1->setEnabled(false);
    ui->table3->setEnabled(false);
    ui->widgetStack1->hide();
    setKeyLabel(7, "F7リスト表示");
    if (figureTable)
        figureTable->focusCellNum(0);
    setKeysBusy(false);
    if (currentScreenName() == QLatin1String("G30600"))
        setKeyLabel(6, "F6一覧切替");

    CEnvSettings* env = getDOZIroSettings();
    // listHidden uses the same coding as the setting: "0" means the list is shown, "1" that it is
    // hidden. Without settings, or with another value, the list stays hidden as prepared above.
    if (env && env->getListMode() == QLatin1String("0")) {
        ui->table1->setEnabled(true);
        ui->table3->setEnabled(true);
        ui->widgetStack1->show();
        enableKey(6, !viewOnly);
        setKeyLabel(7, "F7リスト非表示");
        enableItem(ItemSwitch, !viewOnly);
        showItem(ItemListHide, true);
        showItem(ItemListShow, false);
        MiscUtil::enableIfRows(ui->table1);
        MiscUtil::enableIfRows(ui->table3);
        listHidden = QStringLiteral("0");
    } else {
        listHidden = QStringLiteral("1");
        showItem(ItemListHide, false);
        showItem(ItemListShow, true);
    }
    // Comes last because setKeysBusy(false) has enabled keys without regard to the page and zoom;
    // this takes back those that do not apply.
    updateKeys();
    // Up to here eventFilter ignores the splitter's Paint events, which could otherwise zoom a
    // view still being set up.
    constructed = true;
}

G30400Ctrl::~G30400Ctrl()
{
    // The reader, the book and the figure search belong to the controller. The thumbnail table is
    // only emptied of its images here, not deleted.
    delete emkReader;
    if (figureTable)
        figureTable->clearImages();
    delete book;
    delete figureSearch;
}

void G30400Ctrl::readHandOver()
{
    CommonData* data = CommonData::instance();
    // Gives the trimmed first entry, or an empty string for an empty list, so a missing hand-over
    // value reads as blank.
    const auto first = [](const QStringList& l) { return l.isEmpty() ? QString() : l.first().trimmed(); };
    catalogCode = first(data->catalogCodeList);
    cdNumber = first(data->cdNumberList);
    const QString production = data->productionDateList.isEmpty() ? QString() : data->productionDateList.first();
    // The first four characters are the year and the rest the month: "200504" passes "2005" to
    // eraYearToYear and leaves "04" as the month. Four characters or fewer give an empty month.
    prodYear = eraYearToYear(production.left(4).trimmed(), isDomesticPackage());
    prodMonth = production.size() > 4 ? production.mid(4).trimmed() : QString();
    // Two missing dates also compare equal, since both read as an empty string.
    sameAsCurrent = first(data->compareDateList) == first(data->productionDateList);
    modelVariants.clear();
    // Drops only neighbouring repeats and keeps the order: A, A, B, A becomes A, B, A.
    for (const QString& v : std::as_const(data->modelVariantList))
        if (modelVariants.isEmpty() || modelVariants.last() != v)
            modelVariants << v;
    modelCodeSuffixes = data->modelCodeSuffixList;
    // The frame model, like the extra code below, counts only when exactly one was handed over;
    // with several entries it stays empty instead of taking the first.
    frameModel = data->frameModelList.size() == 1 ? first(data->frameModelList) : QString();
    frameSerial = first(data->frameSerialList);
    colourCode = first(data->colourCodeList);
    trimCode = first(data->trimCodeList);
    frameExtraCode = data->frameExtraCodeList.size() == 1 ? first(data->frameExtraCodeList) : QString();
    frameFlagText = first(data->frameFlagList);
    errorRow = -1;
    // Mode 3 needs an extra code that does not start with "1": "0AB" gives 3, while "1AB" or no
    // code gives 2. nextFilter offers mode 3 only when it is the default.
    defaultFilterMode = !frameExtraCode.isEmpty() && !frameExtraCode.startsWith(QLatin1Char('1')) ? 3 : 2;
    filterMode = savedFilterMode = defaultFilterMode;
}

void G30400Ctrl::setUpTables()
{
    const bool small = Fonts::isSmallScreen();
    // Accepts 1 to 99, with an optional leading zero below ten: "7", "07" and "42" are complete
    // entries, "0", "00" and "100" are not.
    QRegularExpressionValidator* validator =
        CRegExpValidatorFactory::instance()->validator(QStringLiteral("0[1-9]|[1-9][0-9]|[1-9]"));
    ui->table1->setNumCols(4);
    ui->table1->setNumRows(0);
    const int widths[4] = {130, small ? 40 : 50, 570, 130};
    for (int c = 0; c < 4; ++c) {
        ui->table1->setColumnStretchable(c, false);
        ui->table1->setColumnWidth(c, widths[c]);
    }
    // Leaves the quantity in column 1 as the only column of the part list that can be edited.
    for (int c : {0, 2, 3})
        ui->table1->setColumnReadOnly(c, true);
    ui->table1->setColumnLabels({tr30400("品名C/品番/FIG"), tr30400("数量"), tr30400("品名"), tr30400("品番")});
    // The name column is wider than the pane: its caption stands where its
    // names begin.
    if (QTableWidgetItem* h = ui->table1->horizontalHeaderItem(2))
        h->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (SpecialTableHandler* h = createSpecialTableHandler(ui->table1, SpecialTableHandler::ToggleSelection))
        h->setInputColumn(1, 2, validator, QStringLiteral("ME304003"));
    connect(ui->table1, &Table2::valueChanged, this, &G30400Ctrl::valueChanged);
    if (raster)
        ui->table1->hideColumn(3);

    ui->table3->setNumCols(2);
    ui->table3->setNumRows(0);
    ui->table3->setColumnWidth(0, 130);
    ui->table3->setColumnWidth(1, small ? 40 : 50);
    ui->table3->setColumnReadOnly(0, true);
    ui->table3->setColumnLabels({tr30400("品名C/品番/FIG"), tr30400("数量")});
    if (SpecialTableHandler* h = createSpecialTableHandler(ui->table3, SpecialTableHandler::NoSelection))
        h->setInputColumn(1, 2, validator, QStringLiteral("ME304003"));
    connect(ui->table3, &Table2::valueChanged, this, &G30400Ctrl::valueChanged);
    // Closes the one editable column of each table as well, so a view-only screen takes no
    // quantities.
    if (viewOnly) {
        ui->table1->setColumnReadOnly(1, true);
        ui->table3->setColumnReadOnly(1, true);
    }
}

// The list pane is at least as wide as the code and quantity columns of the
// part list and a part name of twelve characters beside them, so that the
// clerk reads the names as the screen opens. The width it needs beyond its
// own minimum comes out of the illustration's minimum: the screen's width
// is shared as before, and the illustration fits its drawing to the rest.
void G30400Ctrl::fitListPane()
{
    Table2* t = ui->table1;
    // Measures twelve full-width katakana in the table's own font, plus 6 pixels of margin, so the
    // result follows the font size.
    const int names = QFontMetrics(t->font()).horizontalAdvance(QString(12, QChar(0x30A2))) + 6;
    const int wanted = 2 * t->frameWidth() + t->columnWidth(0) + t->columnWidth(1) + names
                       + t->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, t);
    // On a small screen with a wanted width of 380, extra is 380 - 206 = 174: the pane's minimum
    // rises to 380 and the illustration's falls from 532 to 358, their sum unchanged. A pane
    // already wide enough gives 0 and changes nothing.
    const int extra = std::max(0, wanted - ui->widgetStack1->minimumWidth());
    ui->widgetStack1->setMinimumWidth(ui->widgetStack1->minimumWidth() + extra);
    ui->groupBox1_NOBG->setMinimumWidth(ui->groupBox1_NOBG->minimumWidth() - extra);
}

void G30400Ctrl::setUpMenus()
{
    addMenu(QStringLiteral("MN100"), FunctionMenu);
    addMenu(QStringLiteral("MN200"), BackMenu);
    addMenu(QStringLiteral("MN300"), PrintMenu);
    addMenu(QStringLiteral("MN500"), HelpMenu);
    addSubmenu(QStringLiteral("MN118"), FunctionMenu, ItemPrintKey);
    // Caption numbers are derived from the item ids: ItemZoomIn gives MN102, the next id MN103,
    // and so on to ItemNext. The ids in this range must therefore stay in the order of the
    // captions.
    for (int item = ItemZoomIn; item <= ItemNext; ++item)
        addSubmenu(QStringLiteral("MN1%1").arg(item - ItemZoomIn + 2, 2, 10, QLatin1Char('0')), FunctionMenu, item);
    if (viewOnly)
        addSubmenu(QStringLiteral("MN113"), FunctionMenu, ItemConfirm);
    else
        addSubmenu(QStringLiteral("MN112"), FunctionMenu, ItemDone);
    addSubmenu(QStringLiteral("MN114"), FunctionMenu, ItemNames);
    addSubmenu(QStringLiteral("MN115"), FunctionMenu, ItemFilter);
    addSubmenu(QStringLiteral("MN101"), FunctionMenu, ItemClear);
    addSubmenu(QStringLiteral("MN116"), FunctionMenu, ItemVehicle);
    addSubmenu(QStringLiteral("MN117"), FunctionMenu, ItemAbbreviation);
    addSubmenu(QStringLiteral("MN201"), BackMenu, ItemBack);
    addSubmenu(QStringLiteral("MN202"), BackMenu, ItemStart);
    addSubmenu(QStringLiteral("MN203"), BackMenu, ItemRoute);
    addSubmenu(QStringLiteral("MN301"), PrintMenu, ItemPrint);
    addSubmenu(QStringLiteral("MN302"), PrintMenu, ItemHardCopy);
    // Help has one entry, whose item id equals its menu id; enableItem tests for that id first for
    // this reason.
    addSubmenu(QStringLiteral("MN500"), HelpMenu, HelpMenu);
    // The map and the list each have a show and a hide item, swapped by visibility. The
    // constructor settles the list pair later, once the list setting is known.
    enableItem(ItemMapHide, false);
    showItem(ItemMapHide, false);
    showItem(ItemMapShow, true);
    showItem(ItemListShow, false);
    if (viewOnly)
        for (int item : {ItemClear, ItemSwitch, ItemNames, ItemFilter})
            enableItem(item, false);
}

// ============================================================ keys and labels

void G30400Ctrl::enableKey(int key, bool on)
{
    if (ButtonBar* bar = getButtonBar())
        bar->setButtonEnabled(key, on);
}

bool G30400Ctrl::isKeyEnabled(int key) const
{
    // Without a button bar, or without that button, the key counts as disabled, and fkeyEvent then
    // refuses it.
    ButtonBar* bar = getButtonBar();
    QPushButton* b = bar ? bar->getButton(key) : nullptr;
    return b && b->isEnabled();
}

void G30400Ctrl::enableItem(int item, bool on)
{
    // Derives the menu from the item's id: Help first, then the range ItemBack to ItemRoute, then
    // everything from ItemPrint up, and the function menu for the rest. A new item needs an id in
    // the range of its menu, or the wrong menu is addressed.
    if (MenuBar* mb = getMenuBar())
        mb->setItemEnabled(item == HelpMenu ? HelpMenu : (item >= ItemBack && item <= ItemRoute ? BackMenu
                                                          : item >= ItemPrint ? PrintMenu : FunctionMenu),
                           item, on);
}

void G30400Ctrl::showItem(int item, bool on)
{
    // Addresses the function menu only, so it serves the map and list pairs but not items of the
    // other menus.
    if (MenuBar* mb = getMenuBar())
        mb->setItemVisible(FunctionMenu, item, on);
}

void G30400Ctrl::setKeyLabel(int key, const char* text)
{
    if (ButtonBar* bar = getButtonBar())
        bar->setButtonText(key, tr30400(text, ":B"), true);
}

void G30400Ctrl::setKeysBusy(bool on)
{
    // Locks the keys and items while a command runs and releases them afterwards. The release
    // looks at the view-only state and the list, not at paging or zoom, so updateKeys has to
    // refine it.
    const bool enable = !on;
    // In a view-only screen these were switched off during construction; leaving them alone here
    // keeps the release from switching them on.
    if (!viewOnly) {
        enableItem(ItemClear, enable);
        const bool shown = listShown();
        enableKey(6, enable && shown);
        enableItem(ItemSwitch, enable && shown);
        enableKey(12, enable);
        enableItem(ItemFilter, enable);
        enableKey(11, enable);
        enableItem(ItemNames, enable);
    }
    for (int k : {1, 2, 3, 4, 5, 7, 8, 9, 10}) {
        enableKey(k, enable);
        if (int item = itemOfKey(k))
            enableItem(item, enable);
    }
    // While busy both items of each pair are hidden; afterwards the one that fits the present
    // state returns.
    const bool map = view && view->isShowMap();
    showItem(ItemMapHide, enable && map);
    showItem(ItemMapShow, enable && !map);
    showItem(ItemListHide, enable && listShown());
    showItem(ItemListShow, enable && !listShown());
    enableItem(viewOnly ? ItemConfirm : ItemDone, enable);
    enableItem(ItemVehicle, enable);
    enableItem(ItemAbbreviation, enable);
    // Shows the new states at once. An F-key that arrives while the keys are locked finds its
    // button disabled and is dropped by fkeyEvent.
    processPending();
}

void G30400Ctrl::updateKeys()
{
    // Derives the paging, zoom and print keys, the filter text and the title lines from the
    // current state of book and view. It keeps no state of its own, so it can be called again
    // after any change.
    if (!ui || !book)
        return;
    // While a reference is open its drawing is on page 0, whatever the current page is.
    SVGPage* page = book->GetPage(book->HasHitIndex() ? 0 : book->GetCurrentPage());
    const bool firstHit = book->IsFirstHit();
    const bool prevOnPage = !book->IsFirstSVGInPage();
    // F8 goes off only when both hold: the first hit is reached and the page shows its first
    // drawing. An earlier drawing on the same page still keeps it on.
    const bool prev = !(firstHit && !prevOnPage);
    enableKey(8, prev);
    enableItem(ItemPrev, prev);
    bool next = true;
    if (!figureNos.isEmpty() && pageFigures.contains(figureNos.last()) && book->IsLastHit())
        next = !book->IsLastSVGInPage();
    // Without an open reference, currentPage runs along figureNos: with five figures, page 4 is
    // the last, and F9 goes off there once the page's last drawing is shown.
    if (!book->HasHitIndex() && currentPage >= figureNos.size() - 1 && book->IsLastSVGInPage())
        next = false;
    enableKey(9, next);
    enableItem(ItemNext, next);

    const bool map = view && view->isShowMap();
    if (map)
        setKeyLabel(5, "F5マップ非表示");
    else
        setKeyLabel(5, "F5マップ表示");
    showItem(ItemMapHide, map);
    showItem(ItemMapShow, !map);
    // Zooming out and the map make sense only for an enlarged picture, so F3, F5 and their items
    // go together. Without a view they are off.
    const bool zoomed = view && view->canZoomOut();
    for (int k : {3, 5})
        enableKey(k, zoomed);
    enableItem(ItemZoomOut, zoomed);
    enableItem(ItemMapHide, zoomed);
    enableItem(ItemMapShow, zoomed);
    // Only a canvas that shows its picture offers the keys that need one;
    // "No illust" (no picture, a damaged record) offers none of them.
    const bool drawn = DiagramCanvas::drawsPicture(view);
    const bool canZoomIn = drawn && view->canZoomIn();
    enableKey(2, canZoomIn);
    enableItem(ItemZoomIn, canZoomIn);
    enableKey(4, drawn);
    enableItem(ItemWhole, drawn);
    enableKey(1, drawn);
    enableItem(ItemPrintKey, drawn);
    enableItem(ItemPrint, drawn);

    // Mode 1 reads as no condition, mode 2 as valid for the model type, and any other value, in
    // practice 3, as valid for the specification.
    ui->textLabel5_NOBG->setText(filterMode == 1   ? tr30400("条件無効")
                                 : filterMode == 2 ? tr30400("型式有効")
                                                   : tr30400("仕様有効"));
    const SVGItem* item = page ? page->GetSVG(page->GetCurrentSVG()) : nullptr;
    const auto line = [](const QString& t) {
        // Cuts a title to 75 characters. A blank one becomes 75 blanks, the same text the
        // constructor starts with; a shorter title is not padded.
        const QString cut = t.left(75);
        return cut.trimmed().isEmpty() ? QString(75, QLatin1Char(' ')) : cut;
    };
    ui->Label1_NODC->setText(item ? line(item->title1()) : QString(75, QLatin1Char(' ')));
    ui->Label2_NODC->setText(item ? line(item->title2()) : QString(75, QLatin1Char(' ')));
    ui->Label3_NODC->setText(item ? line(item->title3()) : QString(75, QLatin1Char(' ')));
    // value() gives an empty string for a page outside the list, where at() would not be allowed.
    const QString shownFigure = book->HasHitIndex() ? referenceFigure : figureNos.value(currentPage);
    // The reference mark takes six half-width columns, two brackets and two full-width characters,
    // and the six blanks stand in for it when no reference is open.
    ui->textLabel4_NOBG->setText(figureLabel(shownFigure)
                                 + (book->HasHitIndex() ? tr30400("(参照)") : QStringLiteral("      ")));
    // Overrides the figure number and filter text set above: with no thumbnail selected both are
    // blanked and F12 goes off. Without an item the state of F12 stays as it was.
    if (item) {
        if (!figureTable || figureTable->firstSelected() < 0) {
            ui->textLabel4_NOBG->setText(QString(8, QLatin1Char(' ')));
            ui->textLabel5_NOBG->setText(QString(8, QLatin1Char(' ')));
            enableKey(12, false);
            enableItem(ItemFilter, false);
        } else {
            enableKey(12, !viewOnly);
            enableItem(ItemFilter, !viewOnly);
        }
    }
}

// The end of F2 to F9, F12 and a refused F10.
void G30400Ctrl::finishKey()
{
    // The order matters: setKeysBusy(false) enables keys such as F8 and F9 freely, and updateKeys
    // then disables those the page or zoom rules out.
    processPending();
    setKeysBusy(false);
    updateKeys();
}

void G30400Ctrl::fkeyEvent(int key)
{
    // Menu commands come through here too, so a command whose key is disabled is refused whichever
    // way it was given.
    if (key < 1 || key > 12 || !isKeyEnabled(key) || !book)
        return;
    if (key == 1) {
        // Answer 0 is the first button, yes. F1 never locks the keys, so it returns without
        // finishKey.
        const int answer = showMessageBox(getScreenTitle(), QStringLiteral("MB304001"),
                                          tr30400("はい", "G30400"), tr30400("いいえ", "G30400"));
        if (answer == 0)
            printBitmap();
        return;
    }
    setKeysBusy(true);
    switch (key) {
    case 2:
        view->zoomIn();
        break;
    case 3:
        // When this step leaves nothing more to zoom out of, the picture is fitted to the view
        // instead of staying at the size the step produced.
        view->zoomOut();
        if (!view->canZoomOut())
            view->zoomFit();
        break;
    case 4:
        view->zoomFit();
        break;
    case 5:
        view->onChangeShowMap();
        if (view->canvas())
            view->canvas()->redrawView();
        break;
    case 6:
        // A quantity entry that cannot be committed cancels the command: the keys are released and
        // the list stays as it is.
        if (!commitInput()) {
            setKeysBusy(false);
            return;
        }
        // Takes the focus out of the table before switchList swaps the stack to the other one.
        if (ButtonBar* bar = getButtonBar())
            if (QPushButton* b = bar->getButton(1))
                b->setFocus();
        switchList();
        break;
    case 7:
        toggleList();
        if (!listShown() && errorRow != -1) {
            setKeysBusy(false);
            return;
        }
        break;
    case 8:
    case 9:
        if (!commitInput()) {
            setKeysBusy(false);
            return;
        }
        // Has to run before the page changes, while the part list still holds the rows of the page
        // being left. The selected list needs no such step.
        if (listMode == 0)
            takeOverTables();
        MiscUtil::setWaitCursor(true);
        if (key == 8)
            showPrevPage();
        else
            showNextPage();
        MiscUtil::setWaitCursor(false);
        break;
    // F10 and F11 lead to other screens and skip the common end, so they do not release the keys
    // here; screenRestored does that on the way back.
    case 10:
        leaveToResultList();
        return;
    case 11:
        leaveToPartNameInput();
        return;
    case 12:
        if (!commitInput()) {
            setKeysBusy(false);
            return;
        }
        if (listMode == 0)
            takeOverTables();
        nextFilter();
        break;
    default:
        break;
    }
    if ((key == 6 || key == 8 || key == 9 || key == 12) && listMode == 1) {
        processPending();
        ui->widgetStack1->setMaximumWidth(std::max(ui->widgetStack1->minimumSize().width(), 32767));
    }
    finishKey();
}

void G30400Ctrl::switchList()
{
    if (!checkQuantities(false))
        return;
    // Quantities are checked and stored before the other table is filled; a failed check leaves
    // the present list in front.
    storeQuantities();
    if (listMode == 0) {
        listMode = 1;
        fillSelectedTable(false);
    } else {
        listMode = 0;
        fillPartTable();
    }
    // The stack's page number equals listMode: 0 is the part list, 1 the list of selected parts.
    ui->widgetStack1->setCurrentIndex(listMode);
}

void G30400Ctrl::toggleList()
{
    if (!listShown()) {
        ui->widgetStack1->show();
        listHidden = QStringLiteral("0");
        ui->table1->setEnabled(true);
        ui->table3->setEnabled(true);
        setKeyLabel(7, "F7リスト非表示");
        showItem(ItemListHide, true);
        showItem(ItemListShow, false);
        MiscUtil::enableIfRows(ui->table1);
        MiscUtil::enableIfRows(ui->table3);
        refillList();
        return;
    }
    // Hiding can be refused: while an entry cannot be committed the list stays visible with it.
    if (!commitInput())
        return;
    if (listMode == 0)
        takeOverTables();
    listHidden = QStringLiteral("1");
    ui->table1->setEnabled(false);
    ui->table3->setEnabled(false);
    ui->widgetStack1->hide();
    setKeyLabel(7, "F7リスト表示");
    showItem(ItemListShow, true);
    showItem(ItemListHide, false);
    // The table that may have had the focus is now hidden, so the focus goes to the first
    // thumbnail.
    if (figureTable)
        figureTable->focusCellNum(0);
}

void G30400Ctrl::nextFilter()
{
    // With default mode 3 the cycle is 3, 2, 1 and back to 3; otherwise it switches between 2 and
    // 1.
    if (defaultFilterMode == 3)
        filterMode = filterMode == 2 ? 1 : filterMode == 3 ? 2 : 3;
    else
        filterMode = filterMode == 2 ? 1 : 2;
    book->SetLevel(filterMode);
    SVGPage* page = book->GetPage(currentPage);
    if (page) {
        // The new level can lead to a record whose drawing the page has not loaded yet. It is
        // loaded here, before ShowPage and the update below.
        int position = 0;
        if (page->recordCount() > 0 && page->FindNext(true, position, filterMode, page->recordCount())
            && !page->HasKey(position))
            loadDrawing(currentPage, position);
    }
    book->ShowPage(0);
    book->update();
    atPageEnd = book->IsLastSVGInPage();
    refillList();
    if (!viewOnly)
        enableItem(ItemClear, true);
}

void G30400Ctrl::menuEvent(int itemId)
{
    // Commands that have an F-key go through fkeyEvent, so they share its enabled test and its
    // locking. Both items of a show/hide pair map to the same key, because that key toggles.
    switch (itemId) {
    case ItemClear:
        clearAllSelections();
        break;
    case ItemPrintKey:
    case ItemPrint:
        fkeyEvent(1);
        break;
    case ItemZoomIn: fkeyEvent(2); break;
    case ItemZoomOut: fkeyEvent(3); break;
    case ItemWhole: fkeyEvent(4); break;
    case ItemMapHide:
    case ItemMapShow: fkeyEvent(5); break;
    case ItemSwitch: fkeyEvent(6); break;
    case ItemListHide:
    case ItemListShow: fkeyEvent(7); break;
    case ItemPrev: fkeyEvent(8); break;
    case ItemNext: fkeyEvent(9); break;
    case ItemDone:
    case ItemConfirm: fkeyEvent(10); break;
    case ItemNames: fkeyEvent(11); break;
    case ItemFilter: fkeyEvent(12); break;
    case ItemVehicle: openKmainScreen(this, QStringLiteral("G80200"), 0, 0); break;
    case ItemAbbreviation: openKmainScreen(this, QStringLiteral("G80100"), 0, 0); break;
    case ItemBack: escapePressed(); break;
    case ItemStart: gotoStartScreen(); break;
    case ItemRoute: openKmainScreen(this, QStringLiteral("G30200"), 1, 0); break;
    case ItemHardCopy: runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 3"), ProgramRequest::HideAndWait)); break;
    case HelpMenu: openKmainScreen(this, QStringLiteral("G80400"), 0, 0); break;
    default: break;
    }
}

void G30400Ctrl::escapePressed()
{
    if (!book)
        return;
    // With a reference open, Esc only closes it and goes back to the figure's own page; a further
    // Esc leaves the screen.
    if (book->HasHitIndex()) {
        leaveReference();
        book->update();
        takeOverPage();
        fillPartTable();
        updateKeys();
        enableKey(2, true);
        return;
    }
    CommonData* data = CommonData::instance();
    // Keys and names left behind could match the length of a later list of figures handed over
    // alone, and the constructor would then pair them with the wrong figures.
    data->figureKeyList.clear();
    data->figureNameList.clear();
    if (!data->routePartNameSearch)
        deleteScreen(QStringLiteral("G30700"));
    prevscreen(0);
}

void G30400Ctrl::enterPressed()
{
    if (!ui)
        return;
    // A cell editor, not the table, has the focus during input, so Enter then finishes the
    // quantity of the current row. With the focus on the part list itself it opens a reference
    // below.
    if (!ui->table1->hasFocus()) {
        inValueChange = true;
        Table2* t = listTable();
        if (t->currentRow() >= 0)
            quantityEdited(t, t->currentRow(), true);
        inValueChange = false;
        return;
    }
    const int row = ui->table1->currentRow();
    const QString key = rowKey(row);
    // Only rows whose key is a known figure reference react; on other rows Enter does nothing.
    if (refFigureKeys.contains(key))
        openReference(key);
}

// ============================================================ events

void G30400Ctrl::customEvent(QEvent* event)
{
    if (int(event->type()) != UpdateControlsEvent) {
        WindowBaseController::customEvent(event);
        return;
    }
    refreshPending = true;
    updateKeys();
    if (view && !view->canZoomOut()) {
        // The first event only sets the flag. Later ones fit a picture that is not enlarged after
        // 800 ms; the QPointer covers a view deleted in the meantime, and the context object
        // cancels the call if the controller goes.
        if (!firstUpdateSeen) {
            firstUpdateSeen = true;
            return;
        }
        QPointer<SVGWidget> v = view;
        QTimer::singleShot(800, this, [v]() {
            if (v)
                v->zoomFit();
        });
    }
}

void G30400Ctrl::screenRestored(QString)
{
    if (!ui || !book)
        return;
    // The saved sizes serve for one return only; clearing them keeps a later return from undoing a
    // splitter position chosen since.
    if (!splitterSizes.isEmpty()) {
        ui->splitter1->setSizes(splitterSizes);
        splitterSizes.clear();
    }
    setKeysBusy(false);
    updateKeys();
    if (Fonts::isSmallScreen())
        QTimer::singleShot(500, this, &G30400Ctrl::lateRedraw);
    else
        lateRedraw();
}

void G30400Ctrl::lateRedraw()
{
    if (book)
        book->update();
}

void G30400Ctrl::focusChanged(QWidget* widget, bool in)
{
    if (!widget || !in)
        return;
    // Qt calls the most recently installed filter first, so installing again puts this one in
    // front. It also brings a cell editor that gains the focus under eventFilter.
    widget->removeEventFilter(this);
    widget->installEventFilter(this);
    if (auto* t = qobject_cast<Table2*>(widget)) {
        SpecialTableHandler* h = getSpecialTableHandler(t);
        // A table that gains the focus opens the input in its current row at once, unless the
        // screen is view-only, no row is current or the row is read-only.
        if (h && !viewOnly && t->currentRow() >= 0 && !t->isRowReadOnly(t->currentRow()))
            h->startInput(t->currentRow());
    }
}

void G30400Ctrl::altArrowPressed(QKeyEvent* event)
{
    if (!event || !view)
        return;
    // Directions are numbered 0 left, 1 up, 2 right, 3 down; the End and Page keys in eventFilter
    // use the same numbers.
    switch (event->key()) {
    case Qt::Key_Left: view->scrollStep(0, 0); break;
    case Qt::Key_Up: view->scrollStep(0, 1); break;
    case Qt::Key_Right: view->scrollStep(0, 2); break;
    case Qt::Key_Down: view->scrollStep(0, 3); break;
    default: break;
    }
}

void G30400Ctrl::shiftPressed(bool pressed)
{
    if (view && view->canvas())
        view->canvas()->setFlag(pressed);
}

bool G30400Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps an event from the watched widget, false lets it through. The
    // constructor may have ended without a form, hence the test.
    if (!ui)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const int k = key->key();
        ButtonBar* bar = getButtonBar();
        QPushButton* f1 = bar ? bar->getButton(1) : nullptr;
        QPushButton* f12 = bar ? bar->getButton(12) : nullptr;
        auto* editor = qobject_cast<QLineEdit*>(watched);
        // The focus may be on a child of the thumbnail table instead of the table itself; both
        // count as the thumbnails.
        const bool onThumb = watched == figureTable || (figureTable && figureTable->isAncestorOf(qobject_cast<QWidget*>(watched)));
        // Tested first, so that Alt with any key other than an arrow passes through and does not
        // trigger the commands below, such as Home.
        if (key->modifiers() & Qt::AltModifier) {
            if (k == Qt::Key_Left || k == Qt::Key_Up || k == Qt::Key_Right || k == Qt::Key_Down) {
                altArrowPressed(key);
                return true;
            }
            return false;
        }
        // Closes the Tab ring: thumbnails, list, F1, and from F12 back to the thumbnails. The list
        // is left out when hidden or empty; the steps between the buttons are left to Qt.
        if (k == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)) {
            if (onThumb) {
                Table2* t = listTable();
                if (!listShown() || t->numRows() == 0)
                    return false;
                t->setFocus();
                return true;
            }
            if (editor || (watched == ui->table1 && ui->table1->isRowReadOnly(ui->table1->currentRow()))) {
                // Ends the input before the focus moves to F1, so the editor is not left open
                // behind it.
                if (SpecialTableHandler* h = getSpecialTableHandler(listTable()))
                    h->endInput(true);
                if (f1)
                    f1->setFocus();
                return true;
            }
            if (watched == f12) {
                if (figureTable)
                    figureTable->focusCellNum(0);
                return true;
            }
        }
        // Qt reports Shift+Tab as its own key, Backtab. This runs the ring the other way: list to
        // thumbnails, thumbnails to F12, and F1 to the list or, without one, the thumbnails.
        if (k == Qt::Key_Backtab) {
            if (editor || (watched == ui->table1 && ui->table1->isRowReadOnly(ui->table1->currentRow()))) {
                if (SpecialTableHandler* h = getSpecialTableHandler(listTable()))
                    h->endInput(true);
                if (figureTable)
                    figureTable->focusCellNum(0);
                return true;
            }
            if (watched == f1) {
                Table2* t = listTable();
                if (listShown() && t->numRows() > 0)
                    t->setFocus();
                else if (figureTable)
                    figureTable->focusCellNum(0);
                return true;
            }
            if (onThumb && f12) {
                f12->setFocus();
                return true;
            }
        }
        if (k == Qt::Key_Home) {
            menuEvent(ItemStart);
            return true;
        }
        if (view && (k == Qt::Key_End || k == Qt::Key_PageUp || k == Qt::Key_PageDown)) {
            // Same directions as the Alt arrows, but with 1 as the first argument: End goes right,
            // Page Up up, Page Down down. Home is already taken by the start screen.
            view->scrollStep(1, k == Qt::Key_End ? 2 : k == Qt::Key_PageUp ? 1 : 3);
            return true;
        }
        // Up and Down would leave the row, so its quantity is taken first; when it is refused the
        // key is swallowed and the cursor stays on the row.
        if (editor && (k == Qt::Key_Up || k == Qt::Key_Down)) {
            Table2* t = listTable();
            const int row = t->currentRow();
            if (row >= 0 && !takeQuantityByKey(t, row))
                return true;
        }
        // Tells the canvas about Shift but still passes the key on to the widget.
        if (key->modifiers() & Qt::ShiftModifier)
            shiftPressed(true);
        return false;
    }
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift)
            shiftPressed(false);
        return false;
    case QEvent::MouseButtonPress:
        // A left click in the quantity editor adds one and a right click takes one away; the click
        // itself still reaches the editor.
        if (qobject_cast<QLineEdit*>(watched) && !viewOnly) {
            const auto b = static_cast<QMouseEvent*>(event)->button();
            if (b == Qt::LeftButton)
                stepQuantity(1);
            else if (b == Qt::RightButton)
                stepQuantity(-1);
        }
        return false;
    case QEvent::Paint:
        // A picture that is not enlarged is fitted again whenever the splitter repaints, so it
        // follows a change of the pane widths. An enlarged one keeps its scale.
        if (watched == ui->splitter1 && view && !view->canZoomOut() && constructed)
            view->zoomFit();
        return false;
    case QEvent::FocusIn:
        if (watched == ui->table1 || watched == ui->table3) {
            Table2* t = listTable();
            t->setHighlightCurrentLine(true);
        }
        return false;
    case QEvent::FocusOut:
        // In an editable row the focus may only have moved into the cell editor, so the line stays
        // highlighted there; a read-only row has no editor and loses the highlight.
        if (watched == ui->table1 && ui->table1->isRowReadOnly(ui->table1->currentRow()))
            ui->table1->setHighlightCurrentLine(false);
        return false;
    default:
        return false;
    }
}
