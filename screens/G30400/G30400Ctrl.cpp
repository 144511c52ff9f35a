#include "G30400Ctrl.h"

#include "G30400.h"

#include "BitmapImgCell.h"
#include "ButtonBar.h"
#include "CViewRegistry.h"
#include "CellImageDef.h"
#include "DiagramCanvas.h"
#include "EMKIndexReader.h"
#include "Fonts.h"
#include "IOCASearch.h"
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
#include "DiagramPartNumbers.h"
#include "EnvSettings.h"
#include "EraYear.h"
#include "HinbanInfoSearch.h"
#include "FileSettings.h"
#include "MiscUtil.h"
#include "RegExpValidatorFactory.h"

#include "qem_src2.h"

#include <Codec.h>
#include <Paths.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>

KALDOR_KMAIN_SCREEN(G30400, G30400, G30400Ctrl)

namespace {

enum Menu { FunctionMenu = 7, BackMenu = 8, PrintMenu = 9, HelpMenu = 11 };
enum Item {
    ItemClear = 14, ItemZoomIn = 15, ItemZoomOut = 16, ItemWhole = 17, ItemMapHide = 18, ItemMapShow = 19,
    ItemSwitch = 20, ItemListHide = 21, ItemListShow = 22, ItemPrev = 23, ItemNext = 24, ItemDone = 25,
    ItemConfirm = 26, ItemNames = 27, ItemFilter = 28, ItemVehicle = 29, ItemAbbreviation = 30, ItemPrintKey = 31,
    ItemBack = 34, ItemStart = 35, ItemRoute = 36, ItemPrint = 54, ItemHardCopy = 55
};

// The menu item of an F-key (0 none).
int itemOfKey(int key)
{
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

// "0101" shown as "01-01".
QString figureLabel(const QString& figure)
{
    return figure.left(2) + QLatin1Char('-') + figure.right(2);
}

// A part number with the dashes of the lists: after the tenth and the
// fifth character.
QString dashed(const QString& key)
{
    return CFigureSearch::dashedPartNumber(key);
}

// The kind of a part key that no element of the book names: part-name codes
// have at most six characters, longer keys are part numbers.
int kindOfKey(const QString& key)
{
    return key.size() > 6 ? SVGElement::StandardPart : SVGElement::PartNameCode;
}

QString twoDigits(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

// A quantity of the lists: a number of 1 or more, else 0.
int quantityValue(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

void processPending()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
}

class UpdateControls : public QEvent {
public:
    UpdateControls() : QEvent(QEvent::Type(G30400Ctrl::UpdateControlsEvent)) {}
    const QString text = QStringLiteral("Update Controls");
};

} // namespace

// ============================================================ construction

G30400Ctrl::G30400Ctrl(WindowBase* window) : WindowBaseController(window)
{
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
        figureNos2.clear();
        figureNos3.clear();
    }
    if (figureNos.isEmpty()) {
        prevscreen(0);
        return;
    }
    if (figureNos2.isEmpty())
        figureNos.sort();

    const bool small = Fonts::isSmallScreen();
    rowHeight = QFontMetrics(Fonts::listFont()).height() + 4;
    ui->groupBox1_NOBG->setMinimumWidth(small ? 532 : 561);
    QFont labelFont = ui->Label1_NODC->font();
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
    if (figureSearch->makeFigureWorkFile(figureNos.first()) != -1) {
        if (figureNos3.isEmpty()) {
            QStringList keys;
            figureSearch->writeWorkFile(figureNos, &keys);
        }
        loadFigure(figureNos.first(), 0, 0, true);
    }
    buildThumbnails();
    setUpTables();
    setUpMenus();
    if (!viewOnly)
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
    for (QWidget* w : {static_cast<QWidget*>(ui->table1), static_cast<QWidget*>(ui->table3),
                       static_cast<QWidget*>(ui->splitter1)})
        w->installEventFilter(this);
    if (small)
        ui->widgetStack1->setMinimumSize(206, ui->widgetStack1->height());
    fitListPane();
    ui->splitter1->setChildrenCollapsible(false);
    ui->splitter1->setStretchFactor(0, 1);
    ui->splitter1->setStretchFactor(1, 1);
    ui->splitter1->setSizes({32767, ui->widgetStack1->minimumWidth()});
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
    updateKeys();
    constructed = true;
}

G30400Ctrl::~G30400Ctrl()
{
    delete emkReader;
    if (figureTable)
        figureTable->clearImages();
    delete book;
    delete figureSearch;
}

void G30400Ctrl::readHandOver()
{
    CommonData* data = CommonData::instance();
    const auto first = [](const QStringList& l) { return l.isEmpty() ? QString() : l.first().trimmed(); };
    catalogCode = first(data->catalogCodeList);
    cdNumber = first(data->cdNumberList);
    const QString production = data->productionDateList.isEmpty() ? QString() : data->productionDateList.first();
    prodYear = eraYearToYear(production.left(4).trimmed(), isDomesticPackage());
    prodMonth = production.size() > 4 ? production.mid(4).trimmed() : QString();
    sameAsCurrent = first(data->compareDateList) == first(data->productionDateList);
    modelVariants.clear();
    for (const QString& v : std::as_const(data->modelVariantList))
        if (modelVariants.isEmpty() || modelVariants.last() != v)
            modelVariants << v;
    modelCodeSuffixes = data->modelCodeSuffixList;
    frameModel = data->frameModelList.size() == 1 ? first(data->frameModelList) : QString();
    frameSerial = first(data->frameSerialList);
    colourCode = first(data->colourCodeList);
    trimCode = first(data->trimCodeList);
    frameExtraCode = data->frameExtraCodeList.size() == 1 ? first(data->frameExtraCodeList) : QString();
    frameFlagText = first(data->frameFlagList);
    errorRow = -1;
    defaultFilterMode = !frameExtraCode.isEmpty() && !frameExtraCode.startsWith(QLatin1Char('1')) ? 3 : 2;
    filterMode = savedFilterMode = defaultFilterMode;
}

bool G30400Ctrl::makeView()
{
    CEnvSettings* env = getDOZIroSettings();
    raster = CFigureSearch::rasterPictures(env, cdNumber);
    viewOnly = currentScreenName() == QLatin1String("G50100");
    std::string type = raster ? "IOCA_TYPE_BUNKAIZU" : "SVG_TYPE_BUNKAIZU";
    if (viewOnly)
        type += "_VIEW";
    view = qobject_cast<SVGWidget*>(CViewRegistry::instance()->create(ui->groupBox1_NOBG, type));
    if (!view)
        return false;
    view->setObjectName(QStringLiteral("_NOBG"));
    viewLayout = new QGridLayout(ui->groupBox1_NOBG);
    viewLayout->setContentsMargins(2, 2, 2, 2);
    viewLayout->addWidget(view, 0, 0);
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    book = new SVGBook(view);
    view->setSVGBook(book);
    book->SetOwner(this);
    book->SetLevel(filterMode);

    if (raster)
        figureSearch = new CIOCASearch;
    else
        figureSearch = new CSVGSearch;
    figureSearch->setCatalogueCode(catalogCode);
    figureSearch->setDatasetKey(cdNumber);
    figureSearch->setProdYear(prodYear == QLatin1String("ERR") ? QString() : prodYear);
    figureSearch->setProdMonth(prodMonth);
    figureSearch->setModelList(modelVariants);
    return true;
}

void G30400Ctrl::preselect()
{
    CommonData* data = CommonData::instance();
    const bool fromSection = currentScreenName() == QLatin1String("G30600");
    for (int i = 0; i < data->partNameCodeList.size(); ++i) {
        const QString value = data->partNameCodeList.at(i);
        SelectedElement e;
        e.quantity = std::max(1, quantityValue(data->partQuantityList.value(i).simplified()));
        if (fromSection) {
            e.prefix = value.left(4);
            e.key = value.mid(4).simplified();
        } else {
            e.key = value.simplified();
        }
        e.kind = kindOfKey(e.key);
        for (const SelectedElement& s : std::as_const(data->savedSelection))
            if (s.key.simplified() == e.key)
                e.prefix = s.prefix;
        selection << e;
    }
}

void G30400Ctrl::buildThumbnails()
{
    // The picture archive is named by the index file without its ".IA".
    FileSettings* fs = getFileSettings();
    QString base = fs ? fs->getIDXfilename(QStringLiteral("F064"), catalogCode, cdNumber) : QString();
    if (base.endsWith(QLatin1String(".IA"), Qt::CaseInsensitive))
        base.chop(3);
    if (!base.isEmpty()) {
        emkReader = new CEMKIndexReader(base, QStringLiteral(".ia0"));
        emkReader->readIndexData();
    }
    ui->groupBox0->setMaximumWidth(ui->groupBox0->minimumSize().width() + 10);

    figureTable = new ImgTableWidget(4, 1, 4, ui->groupBox0);
    // One thumbnail is marked: the figure shown.
    figureTable->setSingleSelect(true);
    connect(figureTable, &ImgTableWidget::imageNeeded, this, &G30400Ctrl::imgNeeded);
    connect(figureTable, &ImgTableWidget::clicked, this, &G30400Ctrl::cellClicked);
    connect(figureTable, &ImgTableWidget::fkeyEvent, this, &G30400Ctrl::fkeyEvent);
    connect(figureTable, &ImgTableWidget::escapePressed, this, &G30400Ctrl::escapePressed);
    connect(figureTable, &ImgTableWidget::cellFocusEvent, this, &G30400Ctrl::emokujiFocused);
    figureTable->setExpectedCount(int(figureNos.size()));
    QList<StringQuad> entries;
    QStringList figures = figureNos, keys = figureNos2, names = figureNos3;
    figureSearch->collectParts(&figures, &keys, &names, &entries, false);
    for (const StringQuad& e : std::as_const(entries))
        figureTable->addImage(e.first, e.second, e.third.simplified());
    figureTable->installEventFilter(this);
    for (ImgCellBase* c : figureTable->cells())
        c->installEventFilter(this);
    figureTable->showPage(0);
    figureTable->selectImage(0);
    figureTable->focusCellNum(0);
}

void G30400Ctrl::setUpTables()
{
    const bool small = Fonts::isSmallScreen();
    QRegularExpressionValidator* validator =
        CRegExpValidatorFactory::instance()->validator(QStringLiteral("0[1-9]|[1-9][0-9]|[1-9]"));
    ui->table1->setNumCols(4);
    ui->table1->setNumRows(0);
    const int widths[4] = {130, small ? 40 : 50, 570, 130};
    for (int c = 0; c < 4; ++c) {
        ui->table1->setColumnStretchable(c, false);
        ui->table1->setColumnWidth(c, widths[c]);
    }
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
    const int names = QFontMetrics(t->font()).horizontalAdvance(QString(12, QChar(0x30A2))) + 6;
    const int wanted = 2 * t->frameWidth() + t->columnWidth(0) + t->columnWidth(1) + names
                       + t->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, t);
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
    addSubmenu(QStringLiteral("MN500"), HelpMenu, HelpMenu);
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
    ButtonBar* bar = getButtonBar();
    QPushButton* b = bar ? bar->getButton(key) : nullptr;
    return b && b->isEnabled();
}

void G30400Ctrl::enableItem(int item, bool on)
{
    if (MenuBar* mb = getMenuBar())
        mb->setItemEnabled(item == HelpMenu ? HelpMenu : (item >= ItemBack && item <= ItemRoute ? BackMenu
                                                          : item >= ItemPrint ? PrintMenu : FunctionMenu),
                           item, on);
}

void G30400Ctrl::showItem(int item, bool on)
{
    if (MenuBar* mb = getMenuBar())
        mb->setItemVisible(FunctionMenu, item, on);
}

void G30400Ctrl::setKeyLabel(int key, const char* text)
{
    if (ButtonBar* bar = getButtonBar())
        bar->setButtonText(key, tr30400(text, ":B"), true);
}

bool G30400Ctrl::listShown() const { return ui && ui->widgetStack1->isVisibleTo(ui); }

Table2* G30400Ctrl::listTable() const { return listMode == 0 ? ui->table1 : ui->table3; }

void G30400Ctrl::setKeysBusy(bool on)
{
    const bool enable = !on;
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
    const bool map = view && view->isShowMap();
    showItem(ItemMapHide, enable && map);
    showItem(ItemMapShow, enable && !map);
    showItem(ItemListHide, enable && listShown());
    showItem(ItemListShow, enable && !listShown());
    enableItem(viewOnly ? ItemConfirm : ItemDone, enable);
    enableItem(ItemVehicle, enable);
    enableItem(ItemAbbreviation, enable);
    processPending();
}

void G30400Ctrl::updateKeys()
{
    if (!ui || !book)
        return;
    SVGPage* page = book->GetPage(book->HasHitIndex() ? 0 : book->GetCurrentPage());
    const bool firstHit = book->IsFirstHit();
    const bool prevOnPage = !book->IsFirstSVGInPage();
    const bool prev = !(firstHit && !prevOnPage);
    enableKey(8, prev);
    enableItem(ItemPrev, prev);
    bool next = true;
    if (!figureNos.isEmpty() && pageFigures.contains(figureNos.last()) && book->IsLastHit())
        next = !book->IsLastSVGInPage();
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
    const bool zoomed = view && view->canZoomOut();
    for (int k : {3, 5})
        enableKey(k, zoomed);
    enableItem(ItemZoomOut, zoomed);
    enableItem(ItemMapHide, zoomed);
    enableItem(ItemMapShow, zoomed);
    // Only a canvas that shows its picture offers the keys that need one;
    // "No illust" (no picture, a damaged record) offers none of them.
    const auto* diagram = view ? qobject_cast<const DiagramCanvas*>(view->canvas()) : nullptr;
    const bool drawn = view && !view->isNoData() && diagram && !diagram->fileName().isEmpty()
                       && diagram->showsPicture();
    const bool canZoomIn = drawn && view->canZoomIn();
    enableKey(2, canZoomIn);
    enableItem(ItemZoomIn, canZoomIn);
    enableKey(4, drawn);
    enableItem(ItemWhole, drawn);
    enableKey(1, drawn);
    enableItem(ItemPrintKey, drawn);
    enableItem(ItemPrint, drawn);

    ui->textLabel5_NOBG->setText(filterMode == 1   ? tr30400("条件無効")
                                 : filterMode == 2 ? tr30400("型式有効")
                                                   : tr30400("仕様有効"));
    const SVGItem* item = page ? page->GetSVG(page->GetCurrentSVG()) : nullptr;
    const auto line = [](const QString& t) {
        const QString cut = t.left(75);
        return cut.trimmed().isEmpty() ? QString(75, QLatin1Char(' ')) : cut;
    };
    ui->Label1_NODC->setText(item ? line(item->title1()) : QString(75, QLatin1Char(' ')));
    ui->Label2_NODC->setText(item ? line(item->title2()) : QString(75, QLatin1Char(' ')));
    ui->Label3_NODC->setText(item ? line(item->title3()) : QString(75, QLatin1Char(' ')));
    const QString shownFigure = book->HasHitIndex() ? referenceFigure : figureNos.value(currentPage);
    ui->textLabel4_NOBG->setText(figureLabel(shownFigure)
                                 + (book->HasHitIndex() ? tr30400("(参照)") : QStringLiteral("      ")));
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
    processPending();
    setKeysBusy(false);
    updateKeys();
}

void G30400Ctrl::fkeyEvent(int key)
{
    if (key < 1 || key > 12 || !isKeyEnabled(key) || !book)
        return;
    if (key == 1) {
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
        if (!commitInput()) {
            setKeysBusy(false);
            return;
        }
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
        if (listMode == 0)
            takeOverTables();
        MiscUtil::setWaitCursor(true);
        if (key == 8)
            showPrevPage();
        else
            showNextPage();
        MiscUtil::setWaitCursor(false);
        break;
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
    storeQuantities();
    if (listMode == 0) {
        listMode = 1;
        fillSelectedTable(false);
    } else {
        listMode = 0;
        fillPartTable();
    }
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
    if (figureTable)
        figureTable->focusCellNum(0);
}

void G30400Ctrl::nextFilter()
{
    if (defaultFilterMode == 3)
        filterMode = filterMode == 2 ? 1 : filterMode == 3 ? 2 : 3;
    else
        filterMode = filterMode == 2 ? 1 : 2;
    book->SetLevel(filterMode);
    SVGPage* page = book->GetPage(currentPage);
    if (page) {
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

void G30400Ctrl::leaveToResultList()
{
    if (viewOnly) {
        setKeysBusy(false);
        prevscreen(0);
        return;
    }
    if (!commitInput()) {
        setKeysBusy(false);
        return;
    }
    if (listMode == 0)
        takeOverTables();
    if (!checkQuantities(false)) {
        setKeysBusy(false);
        return;
    }
    storeQuantities();
    if (!figureSearch->hasFigure(QStringLiteral("F033"))) {
        setKeysBusy(false);
        return;
    }
    if (selection.isEmpty()) {
        showMessage(QStringLiteral("ME304001"));
        finishKey();
        return;
    }
    if (CEnvSettings* env = getDOZIroSettings())
        env->setListMode(listHidden, false);
    CommonData* data = CommonData::instance();
    data->partNameCodeList.clear();
    data->partQuantityList.clear();
    data->figureKeyList.clear();
    data->figureNameList.clear();
    for (const SelectedElement& e : std::as_const(selection)) {
        data->partNameCodeList << e.key;
        data->partQuantityList << twoDigits(std::max(1, e.quantity));
    }
    splitterSizes = ui->splitter1->sizes();
    setKeysBusy(false);
    openKmainScreen(this, QStringLiteral("G50100"), 1, 0);
}

void G30400Ctrl::leaveToPartNameInput()
{
    CommonData* data = CommonData::instance();
    data->figureNameList.clear();
    data->figureKeyList.clear();
    storeQuantities();
    data->savedSelection = selection;
    // The part-name input reads the picks as its own rows, part-name codes
    // (kind 3) and standard parts alike.
    data->diagramSelection.clear();
    for (const SelectedElement& e : std::as_const(selection))
        data->diagramSelection << DiagramSelectionRow{e.prefix, e.key, e.name, e.quantity, e.kind};
    setKeysBusy(false);
    updateKeys();
    deleteScreen(QStringLiteral("G30700"));
    openKmainScreen(this, QStringLiteral("G30700"), 1, 0);
}

void G30400Ctrl::menuEvent(int itemId)
{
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
    if (refFigureKeys.contains(key))
        openReference(key);
}

void G30400Ctrl::tableClicked(QTable& table, int row, int, int, const QPoint&)
{
    if (&table != ui->table1 || !ui->table1->hasFocus())
        return;
    const QString key = rowKey(row);
    if (refFigureKeys.contains(key))
        openReference(key);
}

void G30400Ctrl::tableDoubleClicked(QTable& table, int row, int col, int button, const QPoint& pos)
{
    tableClicked(table, row, col, button, pos);
}

// ============================================================ figures and pages

bool G30400Ctrl::hasFile(const char* id) const
{
    return figureSearch && figureSearch->hasFigure(QLatin1String(id));
}

void G30400Ctrl::loadFigure(const QString& figure, int page, int drawing, bool newPage)
{
    if (newPage) {
        if (pages.isEmpty()) {
            pages << page;
            book->SetHitPages(pages);
        } else if (pages.size() < figureNos.size()) {
            for (int i = int(pages.size()); i < figureNos.size(); ++i) {
                pages << i;
                figureSearch->appendPage(figureNos.at(i), book, i, 1);
            }
            book->SetHitPages(pages);
        }
        pageFigures << figure;
    }
    // The first page is made by the first load.
    const int hit = book->pageCount() <= page ? -1 : drawing;
    figureSearch->loadHit(figure, QStringLiteral("1"), book, page, hit, nullptr);
    currentFigure = figure;
    currentPage = page;
    for (const SelectedElement& e : std::as_const(selection))
        book->AddSelection(e.key.simplified(), twoDigits(std::max(1, e.quantity)));
}

// A drawing of the page shown, through the loader outside a reference and
// through the figure search inside one; the current drawing stays current.
void G30400Ctrl::loadDrawing(int page, int position)
{
    SVGPage* p = book->GetPage(page);
    const int number = p ? p->GetCurrentSVGNo() : -1;
    if (book->HasHitIndex())
        figureSearch->loadHit(referenceFigure, QStringLiteral("1"), book, page, position, nullptr);
    else
        loadFigure(figureNos.value(page, currentFigure), page, position, false);
    p = book->GetPage(page);
    if (p && number >= 0)
        for (int i = 0; i < p->shownCount(); ++i)
            if (p->shownItems().at(i).number() == number)
                book->ShowPage(i);
}

void G30400Ctrl::takeOverPage()
{
    currentPage = book->HasHitIndex() ? currentPage : std::max(0, book->GetCurrentPage());
    atPageEnd = book->IsLastSVGInPage();
}

void G30400Ctrl::leaveReference()
{
    const int restore = savedFilterMode;
    book->PopHit();
    if (restore != filterMode || book->GetLevel() != restore) {
        filterMode = restore;
        book->SetLevel(filterMode);
    }
    if (book->HasHitIndex())
        book->ShowPage(book->TopHit());
    if (!filterStack.empty())
        filterStack.pop_back();
    savedFilterMode = filterStack.empty() ? defaultFilterMode : filterStack.back();
    referenceFigure = referenceStack.isEmpty() ? QString() : referenceStack.takeLast();
}

void G30400Ctrl::showNextPage()
{
    if (atPageEnd && book->HasHitIndex()) {
        leaveReference();
        book->update();
    } else if (atPageEnd) {
        if (currentPage >= figureNos.size() - 1) {
            book->update();
        } else {
            const int next = currentPage + 1;
            const QString figure = QString(figureNos.at(next)).remove(QLatin1Char('-'));
            if (!pageFigures.contains(figure)) {
                const int rc = figureSearch->makeFigureWorkFile(figure);
                if (rc == -1 || (rc == 0 && !hasFile("F034")))
                    return;
                loadFigure(figure, next, 0, true);
                currentPage = next - 1;
            } else {
                currentFigure = figure;
            }
            book->NextHit();
        }
    } else {
        SVGPage* page = book->GetPage(currentPage);
        if (page) {
            int position = page->GetCurrentSVGNo() + 1;
            if (page->FindNext(true, position, book->GetLevel(), page->recordCount()) && !page->HasKey(position)) {
                if (!hasFile("F034"))
                    return;
                loadDrawing(currentPage, position);
            }
        }
        book->NextHit();
    }
    takeOverPage();
    if (!book->HasHitIndex())
        currentFigure = figureNos.value(currentPage, currentFigure);
    fillPartTable();
}

void G30400Ctrl::showPrevPage()
{
    if (!book->IsFirstSVGInPage()) {
        SVGPage* page = book->GetPage(currentPage);
        if (page) {
            int position = page->GetCurrentSVGNo() - 1;
            if (page->FindNext(false, position, book->GetLevel(), page->recordCount()) && !page->HasKey(position)) {
                if (!hasFile("F034"))
                    return;
                loadDrawing(currentPage, position);
            }
        }
        book->PrevHit();
    } else if (book->HasHitIndex()) {
        leaveReference();
        book->update();
    } else if (currentPage == 0) {
        book->update();
    } else {
        const int prev = currentPage - 1;
        const QString figure = QString(figureNos.at(prev)).remove(QLatin1Char('-'));
        if (!pageFigures.contains(figure)) {
            const int rc = figureSearch->makeFigureWorkFile(figure);
            if (rc == -1 || (rc == 0 && !hasFile("F034")))
                return;
            loadFigure(figure, prev, -9, true);
        } else if (SVGPage* page = book->GetPage(prev)) {
            int position = page->recordCount() - 1;
            if (page->FindNext(false, position, book->GetLevel(), page->recordCount()) && !page->HasKey(position)) {
                if (!hasFile("F034"))
                    return;
                loadFigure(figure, prev, position, false);
            }
        }
        currentPage = prev + 1;
        book->PrevHit();
    }
    takeOverPage();
    if (!book->HasHitIndex())
        currentFigure = figureNos.value(currentPage, currentFigure);
    fillPartTable();
}

void G30400Ctrl::openReference(const QString& key)
{
    if (hasFile("F034"))
        book->OpenSubPage(key);
    else if (SpecialTableHandler* h = getSpecialTableHandler(ui->table1)) {
        const QScopedValueRollback<bool> quiet(busy, true);
        h->unselectRow(rowOfKey(key));
    }
}

void G30400Ctrl::figureReference(const QString& key) { openReference(key); }

void G30400Ctrl::subPageRequested(const QString& key, const SVGKeySet& subKeys)
{
    savedFilterMode = filterMode;
    filterStack.push_back(savedFilterMode);
    referenceStack << referenceFigure;
    referenceFigure = key;
    if (figureSearch->makeFigureWorkFile(key) != -1) {
        QMap<QString, QString> wanted;
        for (const QString& k : subKeys)
            wanted.insert(k, k);
        figureSearch->loadHit(key, QStringLiteral("1"), book, currentPage, -1, wanted.isEmpty() ? nullptr : &wanted);
        if (!subKeys.empty())
            showFirstPageWithKeys(subKeys, key);
    }
    filterMode = book->GetLevel();
    book->update();
    atPageEnd = book->IsLastSVGInPage();
    fillPartTable();
    updateKeys();
}

// Walks the drawings of the first page (a reference shows its figure there
// too) from the current one until one shows a key of the set, loading them
// as it goes.
void G30400Ctrl::showFirstPageWithKeys(const SVGKeySet& keys, const QString& figure)
{
    SVGPage* page = book->GetPage(0);
    if (!page)
        return;
    const auto hit = [&](const SVGItem* item) {
        if (!item)
            return false;
        for (const QString& k : item->keys())
            if (!k.isEmpty() && book->FindElement(k) && keys.count(k))
                return true;
        return false;
    };
    const int count = page->recordCount();
    for (int position = 0; position < count; ++position) {
        if (!page->HasKey(position)) {
            if (book->HasHitIndex())
                figureSearch->loadHit(figure, QStringLiteral("1"), book, currentPage, position, nullptr);
            else
                loadFigure(figure, 0, position, false);
            page = book->GetPage(0);
        }
        for (int i = 0; i < page->shownCount(); ++i) {
            if (page->shownItems().at(i).number() == position && hit(page->GetSVG(i))) {
                book->ShowPage(i);
                return;
            }
        }
    }
}

void G30400Ctrl::showFirstSelectedPage()
{
    SVGKeySet keys;
    for (const SelectedElement& e : std::as_const(selection))
        keys.insert(e.key.simplified());
    showFirstPageWithKeys(keys, currentFigure);
    book->update();
}

void G30400Ctrl::focusFirstSelectedThumbnail()
{
    if (!figureTable)
        return;
    const int first = figureTable->firstSelected();
    figureTable->focusCellNum(std::clamp(first - figureTable->firstVisibleIndex(), 0, 3));
}

// ============================================================ thumbnails

void G30400Ctrl::imgNeeded(ImgCellBase* cell, CCellImageDef* def)
{
    auto* bitmap = dynamic_cast<BitmapImgCell*>(cell);
    if (!bitmap || !def)
        return;
    QImage* image = emkReader ? emkReader->getPixmap(def->imageKey) : nullptr;
    if (image && !image->isNull()) {
        const QSize box = Fonts::isSmallScreen() ? QSize(125, 78) : QSize(160, 100);
        bitmap->setPixmap(image->scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        bitmap->setText(tr30400("<No illust>"));
    }
    delete image;
}

void G30400Ctrl::cellClicked(CCellImageDef* def)
{
    if (!def || !book)
        return;
    MiscUtil::setWaitCursor(true);
    const QString oldFigure = currentFigure;
    const int oldPage = currentPage;
    if (!commitInput()) {
        MiscUtil::setWaitCursor(false);
        return;
    }
    if (listMode == 0)
        takeOverTables();
    const QString figure = QString(def->text1).remove(QLatin1Char('-'));
    const int position = int(figureNos.indexOf(figure));
    bool allowed = position >= 0;
    SVGPage* page = allowed && book->pageCount() > position && !book->HasHitIndex() ? book->GetPage(position) : nullptr;
    if (allowed && !pageFigures.contains(figure)) {
        allowed = hasFile("F033");
    } else if (allowed && page) {
        int first = 0;
        if (page->recordCount() > 0 && page->FindNext(true, first, filterMode, page->recordCount()) && !page->HasKey(first))
            allowed = hasFile("F034");
    }
    if (allowed) {
        if (book->HasHitIndex()) {
            book->ClearHitIndex();
            if (filterMode != savedFilterMode) {
                filterMode = savedFilterMode;
                book->SetLevel(filterMode);
            }
            filterStack.clear();
            referenceStack.clear();
            referenceFigure.clear();
            savedFilterMode = defaultFilterMode;
        }
        if (!pageFigures.contains(figure)) {
            if (figureSearch->makeFigureWorkFile(figure) == -1) {
                allowed = false;
            } else {
                loadFigure(figure, position, 0, true);
            }
        } else {
            currentFigure = figure;
            SVGPage* p = book->GetPage(position);
            int first = 0;
            if (p && p->recordCount() > 0 && p->FindNext(true, first, filterMode, p->recordCount()) && !p->HasKey(first))
                loadFigure(figure, position, first, false);
        }
    }
    if (allowed) {
        currentPage = position;
        currentFigure = figure;
        book->SetCurrentPage(position);
        book->ShowPage(0);
        book->update();
        QCoreApplication::postEvent(this, new UpdateControls);
        thumbPage = figureTable->currentImage();
        fillPartTable();
        atPageEnd = book->IsLastSVGInPage();
    } else {
        currentFigure = oldFigure;
        currentPage = oldPage;
        figureTable->clearSelection();
        figureTable->selectImage(currentPage);
        focusFirstSelectedThumbnail();
    }
    // One figure is the one shown.
    figureTable->clearSelection();
    figureTable->selectImage(currentPage);
    MiscUtil::setWaitCursor(false);
    updateKeys();
}

void G30400Ctrl::emokujiFocused(ImgCellBase*, CCellImageDef*, bool in)
{
    if (!in || !ui)
        return;
    for (Table2* t : {ui->table1, ui->table3}) {
        SpecialTableHandler* h = getSpecialTableHandler(t);
        if (h && h->editing) {
            const int row = t->currentRow();
            h->endInput(true);
            if (row >= 0)
                quantityEdited(t, row, false);
        }
    }
}

void G30400Ctrl::pageChanged(int page)
{
    if (figureTable) {
        figureTable->clearSelection();
        figureTable->selectImage(page);
        if (page < thumbPage)
            figureTable->selectPreviousEntry(false);
        thumbPage = page;
    }
    updateKeys();
}

void G30400Ctrl::interactionDone()
{
    if (!listShown())
        focusFirstSelectedThumbnail();
}

int G30400Ctrl::confirm(int code, const QString&, int count)
{
    if (code == 1 && count > 998) {
        showMessage(QStringLiteral("ME304002"));
        return -1;
    }
    if (code == 2 && refreshPending)
        updateKeys();
    return 0;
}

// The part numbers that fit the vehicle, on the part-name codes drawn for
// the first time: column 3 of the part list and the drawing's marks.
void G30400Ctrl::elementsShown(const QList<SVGElement*>& elements)
{
    QStringList codes;
    for (SVGElement* e : elements)
        if (e && e->kind() == SVGElement::PartNameCode)
            codes << e->key();
    if (codes.isEmpty())
        return;
    QEM_PartNoInfoList result;
    const QString mode = getDaiChoSearch().isEmpty() ? QStringLiteral("0") : getDaiChoSearch();
    searchHinbanInfo(catalogCode, cdNumber, frameModel, frameSerial, prodYear, prodMonth, colourCode, trimCode,
                     frameExtraCode, frameFlagText, getHanbaiCode(), getDistributorNo(), mode,
                     isDomesticPackage() ? 1 : 0, modelVariants, modelCodeSuffixes, &codes, QStringList(),
                     QStringList(), &result, sameAsCurrent ? 1 : 0, CommonData::instance()->hinbanSearchFlag, 0);
    markValidPartNumbers(elements, result);
}

// ============================================================ selection on the illustration

void G30400Ctrl::selectionChanged(bool selected, SVGElement* element)
{
    if (!element || busy)
        return;
    const QString key = element->key();
    if (!listShown()) {
        if (selected)
            addSelectedElement(key);
        else
            removeSelectedElement(key);
        return;
    }
    Table2* table = listTable();
    table->setHighlightCurrentLine(false);
    takeOverTables();
    const int row = rowOfKey(key);
    if (selected) {
        if (!viewOnly)
            showMessage(QStringLiteral("MG304000"));
        if (listMode == 0) {
            SpecialTableHandler* h = getSpecialTableHandler(ui->table1);
            if (row < 0) {
                addSelectedElement(key);
            } else if (h && !h->isSelected(row)) {
                followIllustration(row, true);
                ui->table1->setCurrentCell(row, 1);
            }
        } else {
            addSelectedElement(key);
            fillSelectedTable(true);
        }
    } else {
        if (listMode == 0) {
            SpecialTableHandler* h = getSpecialTableHandler(ui->table1);
            if (row < 0)
                removeSelectedElement(key);
            else if (h && h->isSelected(row))
                followIllustration(row, false);
        } else {
            removeSelectedElement(key);
            fillSelectedTable(true);
        }
    }
    commitInput();
    table->setHighlightCurrentLine(true);
}

void G30400Ctrl::keysSelected(int selected, const QStringList& keys)
{
    if (!listShown()) {
        for (const QString& k : keys) {
            if (selected)
                addSelectedElement(k);
            else
                removeSelectedElement(k);
        }
        return;
    }
    takeOverTables();
    if (!viewOnly && selected)
        showMessage(QStringLiteral("MG304000"));
    table3EditOK = false;
    SpecialTableHandler* h = getSpecialTableHandler(ui->table1);
    for (const QString& k : keys) {
        const int row = rowOfKey(k);
        if (selected) {
            if (listMode == 0 && row >= 0 && h && !h->isSelected(row)) {
                followIllustration(row, true);
                ui->table1->setCurrentCell(row, 1);
            } else if (listMode == 1 || row < 0) {
                addSelectedElement(k);
            }
        } else if (listMode == 0 && row >= 0 && h && h->isSelected(row)) {
            followIllustration(row, false);
        } else {
            // Removed as one unselected element is: the result list must
            // not get parts that the clerk took off the illustration.
            removeSelectedElement(k);
        }
    }
    if (listMode == 1)
        fillSelectedTable(true);
    table3EditOK = true;
    commitInput();
}

// The row of a part picked or let go on the illustration follows it. The
// row is selected with the row handler kept quiet: the illustration has
// already asked whether the part may be picked, and the part joins or
// leaves the selection here, not through the clerk's row click.
void G30400Ctrl::followIllustration(int row, bool selected)
{
    SpecialTableHandler* h = getSpecialTableHandler(ui->table1);
    if (!h)
        return;
    {
        const QScopedValueRollback<bool> quiet(busy, true);
        if (selected)
            h->selectRow(row);
        else
            h->unselectRow(row);
    }
    if (h->isSelected(row) == selected)
        followRow(row, selected);
}

// ============================================================ part lists

QString G30400Ctrl::rowKey(int row) const { return rowKeys.value(row); }

int G30400Ctrl::rowOfKey(const QString& key) const { return int(rowKeys.indexOf(key)); }

void G30400Ctrl::refillList()
{
    if (listMode == 0)
        fillPartTable();
    else
        fillSelectedTable(true);
}

void G30400Ctrl::setTableHighlight(bool on) { listTable()->setHighlightCurrentLine(on); }

void G30400Ctrl::fillPartTable()
{
    if (!ui || !book)
        return;
    Table2* t = ui->table1;
    SpecialTableHandler* h = getSpecialTableHandler(t);
    if (listMode == 1) {
        if (ui->table3->numRows() > 0)
            ui->table3->setFocus();
        return;
    }
    busy = true;
    if (h)
        h->clearSelection();
    busy = false;
    t->setHighlightCurrentLine(false);
    t->setNumRows(0);
    selectedRows = QStringLiteral("@");
    filterMode = book->GetLevel();
    rowKeys.clear();
    refFigureKeys.clear();
    SVGPage* page = book->GetPage(book->HasHitIndex() ? 0 : currentPage);
    const SVGItem* item = page ? page->GetSVG(page->GetCurrentSVG()) : nullptr;
    if (item) {
        fillingRow = true;
        t->setNumRows(int(item->keys().size()));
        int row = 0;
        for (const QString& key : item->keys()) {
            SVGElement* e = book->FindElement(key);
            if (!e || e->kind() == SVGElement::Note)
                continue;
            const int kind = e->kind();
            if (kind != SVGElement::PartNameCode && kind != SVGElement::StandardPart && kind != SVGElement::FigureReference)
                continue;
            for (int c = 0; c < 4; ++c)
                t->setItem(row, c, new QTableWidgetItem);
            t->setText(row, 0, key);
            t->setText(row, 1, kind == SVGElement::FigureReference ? QString() : e->attr(1));
            t->setRowHeight(row, rowHeight);
            rowKeys << key;
            if (kind == SVGElement::FigureReference) {
                t->setRowReadOnly(row, true);
                refFigureKeys << key;
                t->setText(row, 0, figureLabel(key));
                t->setText(row, 2, tr30400("** Refer Fig", "G30400"));
            } else if (kind == SVGElement::StandardPart) {
                // A standard part: its number with the dashes.
                t->setRowReadOnly(row, false);
                t->setText(row, 0, dashed(key));
                t->setText(row, 2, tr30400("** Std Part", "G30400"));
            } else {
                // A part-name code: its name, and with the vehicle-feature
                // filter the part numbers valid for it.
                t->setRowReadOnly(row, false);
                QString name = e->attr(2);
                if (name.isEmpty()) {
                    QEM_GetHinmei(key, name);
                    name = name.simplified();
                    e->setAttr(2, name);
                }
                t->setText(row, 2, name);
                if (filterMode == 3) {
                    QStringList numbers;
                    for (int a = 3; a < 3 + 20; ++a)
                        if (!e->attr(a).trimmed().isEmpty())
                            numbers << dashed(e->attr(a).trimmed());
                    if (!numbers.isEmpty()) {
                        t->setText(row, 3, numbers.join(QLatin1Char('\n')));
                        t->setRowHeight(row, rowHeight * int(numbers.size()));
                    }
                }
            }
            if (kind != SVGElement::FigureReference && book->GetSelectionMap().count(key)) {
                busy = true;
                if (viewOnly && h)
                    h->setRowEnabled(row, true);
                if (h)
                    h->selectRow(row);
                if (viewOnly && h)
                    h->setRowEnabled(row, false);
                busy = false;
                selectedRows += QString::number(row) + QLatin1Char('@');
            }
            ++row;
        }
        t->setNumRows(row);
        fillingRow = false;
    }
    MiscUtil::enableIfRows(t);
    if (!listShown())
        t->setEnabled(false);
    if (listShown() && t->numRows() > 0)
        t->setFocus();
    else
        focusFirstSelectedThumbnail();
    t->setHighlightCurrentLine(true);
}

void G30400Ctrl::fillSelectedTable(bool)
{
    Table2* t = ui->table3;
    table3EditOK = false;
    t->setHighlightCurrentLine(false);
    t->setNumRows(0);
    t->setNumRows(int(selection.size()));
    for (int row = 0; row < selection.size(); ++row) {
        const SelectedElement& e = selection.at(row);
        t->setItem(row, 0, new QTableWidgetItem);
        t->setItem(row, 1, new QTableWidgetItem);
        t->setText(row, 0, e.kind == SVGElement::StandardPart ? dashed(e.key) : e.key);
        t->setText(row, 1, e.quantity > 0 ? twoDigits(e.quantity) : QString());
        t->setRowHeight(row, rowHeight);
    }
    t->setHighlightCurrentLine(true);
    if (!selection.isEmpty()) {
        if (listShown()) {
            t->setEnabled(true);
            t->setFocus();
        }
        t->setCurrentCell(int(selection.size()) - 1, 1);
    } else {
        focusFirstSelectedThumbnail();
    }
    checkQuantities(false);
    table3EditOK = true;
}

void G30400Ctrl::addSelectedElement(const QString& key, int quantity)
{
    SVGElement* e = book ? book->FindElement(key) : nullptr;
    SelectedElement s;
    s.prefix = book && book->HasHitIndex() ? referenceFigure : currentFigure;
    s.key = key;
    s.kind = e ? e->kind() : kindOfKey(key);
    s.name = e && s.kind == SVGElement::PartNameCode ? e->attr(2).simplified() : QString();
    s.quantity = quantity;
    selection << s;
}

void G30400Ctrl::removeSelectedElement(const QString& key)
{
    for (int i = 0; i < selection.size(); ++i) {
        if (selection.at(i).key == key) {
            selection.removeAt(i);
            return;
        }
    }
}

void G30400Ctrl::tableLineSelection(QTable& table, int row, bool selected)
{
    if (busy || !ui || !book)
        return;
    if (&table == ui->table3) {
        if (row >= 0 && row < ui->table3->numRows() && quantityValue(quantityText(ui->table3, row)) == 0) {
            showMessage(QStringLiteral("ME304003"));
            setQuantity(ui->table3, row, QString());
            ui->table3->setCurrentCell(row, 1);
        }
        return;
    }
    if (&table != ui->table1)
        return;
    SVGElement* e = book->FindElement(rowKey(row));
    if (!e || e->kind() == SVGElement::FigureReference)
        return;
    if (selected && e->kind() == SVGElement::PartNameCode && book->GetSelectCount() >= 999 && !fillingRow) {
        {
            const QScopedValueRollback<bool> quiet(busy, true);
            if (SpecialTableHandler* h = getSpecialTableHandler(ui->table1))
                h->unselectRow(row);
        }
        selectedRows.replace(QLatin1Char('@') + QString::number(row) + QLatin1Char('@'), QStringLiteral("@"));
        showMessage(QStringLiteral("ME304002"));
        redrawSelection();
        checkQuantities(true);
        return;
    }
    followRow(row, selected);
}

// The part of a selected or unselected row of the part list joins or
// leaves the book's selection and the screen's.
void G30400Ctrl::followRow(int row, bool selected)
{
    const QString key = rowKey(row);
    const QString rowMark = QString::number(row) + QLatin1Char('@');
    selectedRows.replace(QLatin1Char('@') + rowMark, QStringLiteral("@"));
    if (selected) {
        selectedRows += rowMark;
        book->SelectElement(key, true);
        addSelectedElement(key, std::max(1, quantityValue(quantityText(ui->table1, row))));
    } else {
        {
            const QScopedValueRollback<bool> quiet(busy, true);
            book->DeselectElement(key);
        }
        removeSelectedElement(key);
        if (quantityValue(quantityText(ui->table1, row)) == 0)
            setQuantity(ui->table1, row, QStringLiteral("01"));
    }
    redrawSelection();
    checkQuantities(false);
}

void G30400Ctrl::redrawSelection()
{
    if (view) {
        view->applySelectionMarks();
        if (view->canvas())
            view->canvas()->refreshView();
    }
}

QString G30400Ctrl::quantityText(Table2* table, int row) const
{
    SpecialTableHandler* h = getSpecialTableHandler(table);
    if (h && h->editing && h->currentEditor && table->currentRow() == row)
        return h->currentEditor->text();
    return table->text(row, 1);
}

void G30400Ctrl::setQuantity(Table2* table, int row, const QString& text)
{
    if (row < 0 || row >= table->numRows())
        return;
    SpecialTableHandler* h = getSpecialTableHandler(table);
    if (h && h->editing && h->currentEditor && table->currentRow() == row)
        h->currentEditor->setText(text);
    table->setText(row, 1, text);
}

void G30400Ctrl::quantityEdited(Table2* table, int row, bool fromEnter)
{
    const int n = quantityValue(quantityText(table, row));
    if (table == ui->table3) {
        if (!table3EditOK)
            return;
        if (n > 0) {
            setQuantity(table, row, twoDigits(n));
            showMessage(QStringLiteral("MG304000"));
            errorRow = -1;
        } else {
            showMessage(QStringLiteral("ME304003"));
            setQuantity(table, row, QString());
            errorRow = row;
        }
        return;
    }
    SpecialTableHandler* h = getSpecialTableHandler(table);
    if (n > 0) {
        if (!viewOnly)
            showMessage(QStringLiteral("MG304000"));
        setQuantity(table, row, twoDigits(n));
        errorRow = -1;
    } else if (h && h->isSelected(row)) {
        showMessage(QStringLiteral("ME304003"));
        setQuantity(table, row, QString());
        if (fromKeyFlag)
            errorRow = row;
    } else {
        if (fromEnter) {
            showMessage(QStringLiteral("ME304003"));
            setQuantity(table, row, QString());
        } else {
            setQuantity(table, row, QStringLiteral("01"));
        }
        errorRow = -1;
    }
}

void G30400Ctrl::valueChanged(int row, int col)
{
    auto* table = qobject_cast<Table2*>(sender());
    if (!table || col != 1 || row < 0)
        return;
    quantityEdited(table, row, inValueChange);
}

void G30400Ctrl::changeSuryo1(int row, int col, const QString text)
{
    if (col != 1 || row < 0 || row >= ui->table1->numRows())
        return;
    QString q = (QStringLiteral("00") + text.trimmed()).right(2);
    if (q.toInt() == 0) {
        showMessage(QStringLiteral("ME304003"));
        q.clear();
    } else if (!viewOnly) {
        showMessage(QStringLiteral("MG304000"));
    }
    // The editor writes its text into the cell as it closes.
    if (SpecialTableHandler* h = getSpecialTableHandler(ui->table1))
        if (h->currentEditor)
            h->currentEditor->setText(q);
    ui->table1->setText(row, 1, q);
}

void G30400Ctrl::changeSuryo2(int row, int col, const QString text)
{
    if (col != 1 || row < 0 || row >= ui->table3->numRows())
        return;
    QString q = (QStringLiteral("00") + text.trimmed()).right(2);
    if (q.toInt() == 0) {
        showMessage(QStringLiteral("ME304003"));
        q.clear();
    } else if (!viewOnly) {
        showMessage(QStringLiteral("MG304000"));
    }
    // The editor writes its text into the cell as it closes.
    if (SpecialTableHandler* h = getSpecialTableHandler(ui->table3))
        if (h->currentEditor)
            h->currentEditor->setText(q);
    ui->table3->setText(row, 1, q);
}

void G30400Ctrl::tblInputstart(QLineEdit* editor)
{
    if (editor)
        editor->installEventFilter(this);
}

void G30400Ctrl::stepQuantity(int step)
{
    Table2* t = listTable();
    const int row = t->currentRow();
    if (row < 0)
        return;
    const int n = quantityValue(quantityText(t, row)) + step;
    if (n >= 1 && n <= 99)
        setQuantity(t, row, twoDigits(n));
}

// The open quantity editor is closed and its row checked; false when a
// quantity was refused.
bool G30400Ctrl::commitInput()
{
    if (!ui)
        return false;
    Table2* t = listTable();
    SpecialTableHandler* h = getSpecialTableHandler(t);
    if (h && h->editing) {
        const int row = t->currentRow();
        h->endInput(true);
        if (row >= 0) {
            fromKeyFlag = true;
            errorRow = -1;
            quantityEdited(t, row, false);
            fromKeyFlag = false;
            if (errorRow != -1)
                return false;
        }
    }
    return checkQuantities(true);
}

// The quantities of the selected rows go to their elements and records.
void G30400Ctrl::takeOverTables() { storeQuantities(); }

bool G30400Ctrl::checkQuantities(bool quiet)
{
    if (!listShown())
        return true;
    if (listMode == 0) {
        SpecialTableHandler* h = getSpecialTableHandler(ui->table1);
        for (int row = 0; row < ui->table1->numRows(); ++row) {
            if (!h || !h->isSelected(row))
                continue;
            if (quantityValue(quantityText(ui->table1, row)) == 0) {
                ui->table1->setCurrentCell(row, 1);
                showMessage(QStringLiteral("ME304003"));
                return false;
            }
        }
    } else {
        for (int row = 0; row < ui->table3->numRows(); ++row) {
            if (QString(ui->table3->text(row, 0)).remove(QLatin1Char('-')).size() < 5)
                continue;
            if (quantityValue(quantityText(ui->table3, row)) == 0) {
                ui->table3->setCurrentCell(row, 1);
                showMessage(QStringLiteral("ME304003"));
                return false;
            }
        }
    }
    if (!quiet && !viewOnly)
        showMessage(QStringLiteral("MG304000"));
    return true;
}

void G30400Ctrl::storeQuantities()
{
    if (!ui || !book)
        return;
    const auto store = [this](const QString& key, int n, int* from) {
        if (SVGElement* e = book->FindElement(key))
            e->setAttr(1, twoDigits(n));
        for (int i = *from; i < selection.size(); ++i) {
            if (selection.at(i).key == key) {
                selection[i].quantity = n;
                *from = i + 1;
                return;
            }
        }
        *from = 0;
    };
    int from = 0;
    if (listMode == 0) {
        SpecialTableHandler* h = getSpecialTableHandler(ui->table1);
        for (int row = 0; row < ui->table1->numRows(); ++row) {
            const int n = quantityValue(quantityText(ui->table1, row));
            if (h && h->isSelected(row) && n > 0) {
                from = 0;
                store(rowKey(row), n, &from);
            }
        }
    } else {
        for (int row = 0; row < ui->table3->numRows() && row < selection.size(); ++row) {
            const int n = quantityValue(quantityText(ui->table3, row));
            if (n > 0) {
                selection[row].quantity = n;
                if (SVGElement* e = book->FindElement(selection.at(row).key))
                    e->setAttr(1, twoDigits(n));
            }
        }
    }
}

void G30400Ctrl::clearAllSelections()
{
    for (int row = 0; row < ui->table1->numRows(); ++row) {
        if (refFigureKeys.contains(rowKey(row)))
            continue;
        setQuantity(ui->table1, row, QStringLiteral("01"));
        if (SVGElement* e = book->FindElement(rowKey(row)))
            e->setAttr(1, QStringLiteral("01"));
    }
    busy = true;
    for (Table2* t : {ui->table1, ui->table3})
        if (SpecialTableHandler* h = getSpecialTableHandler(t))
            h->clearSelection();
    busy = false;
    ui->table3->setNumRows(0);
    book->ClearSelection();
    selection.clear();
    selectedRows = QStringLiteral("@");
    MiscUtil::enableIfRows(ui->table1);
    MiscUtil::enableIfRows(ui->table3);
    updateKeys();
}

// ============================================================ print

void G30400Ctrl::printBitmap()
{
    const QString bitmap = kaldor::resolvePath(QStringLiteral("../TEMP/G30400.BMP"));
    const QString job = kaldor::resolvePath(QStringLiteral("../TEMP/G30400.PRN"));
    const auto refuse = [this]() { showMessage(QStringLiteral("ME304004")); };
    if (QFileInfo::exists(bitmap) && !QFile::remove(bitmap)) {
        refuse();
        return;
    }
    if (!book || !book->CanvasCall(bitmap) || !QFileInfo::exists(bitmap)) {
        refuse();
        return;
    }
    QByteArray content;
    if (getScreenLang() == QLatin1String("02") || getPrintLang() == QLatin1String("02"))
        content += "encoding=Shift-JIS\n";
    int code = 2;
    if (getPrinter()) {
        const QImage image(bitmap);
        code = image.height() <= image.width() ? 1 : 0;
    }
    content += "printsize=" + QByteArray::number(code) + "\n";
    content += "<list>\n";
    content += "</list>";
    QFile f(job);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size() || !f.flush()) {
        f.close();
        QFile::remove(job);
        refuse();
        return;
    }
    f.close();
    runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 2 %1"), ProgramRequest::StartAndGoOn,
                              {QStringLiteral("G30400")}));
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
    widget->removeEventFilter(this);
    widget->installEventFilter(this);
    if (auto* t = qobject_cast<Table2*>(widget)) {
        SpecialTableHandler* h = getSpecialTableHandler(t);
        if (h && !viewOnly && t->currentRow() >= 0 && !t->isRowReadOnly(t->currentRow()))
            h->startInput(t->currentRow());
    }
}

void G30400Ctrl::altArrowPressed(QKeyEvent* event)
{
    if (!event || !view)
        return;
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
        const bool onThumb = watched == figureTable || (figureTable && figureTable->isAncestorOf(qobject_cast<QWidget*>(watched)));
        if (key->modifiers() & Qt::AltModifier) {
            if (k == Qt::Key_Left || k == Qt::Key_Up || k == Qt::Key_Right || k == Qt::Key_Down) {
                altArrowPressed(key);
                return true;
            }
            return false;
        }
        if (k == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)) {
            if (onThumb) {
                Table2* t = listTable();
                if (!listShown() || t->numRows() == 0)
                    return false;
                t->setFocus();
                return true;
            }
            if (editor || (watched == ui->table1 && ui->table1->isRowReadOnly(ui->table1->currentRow()))) {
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
            view->scrollStep(1, k == Qt::Key_End ? 2 : k == Qt::Key_PageUp ? 1 : 3);
            return true;
        }
        if (editor && (k == Qt::Key_Up || k == Qt::Key_Down)) {
            Table2* t = listTable();
            const int row = t->currentRow();
            if (row >= 0) {
                fromKeyFlag = true;
                errorRow = -1;
                quantityEdited(t, row, false);
                fromKeyFlag = false;
                if (errorRow != -1)
                    return true;
            }
        }
        if (key->modifiers() & Qt::ShiftModifier)
            shiftPressed(true);
        return false;
    }
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift)
            shiftPressed(false);
        return false;
    case QEvent::MouseButtonPress:
        if (qobject_cast<QLineEdit*>(watched) && !viewOnly) {
            const auto b = static_cast<QMouseEvent*>(event)->button();
            if (b == Qt::LeftButton)
                stepQuantity(1);
            else if (b == Qt::RightButton)
                stepQuantity(-1);
        }
        return false;
    case QEvent::Paint:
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
        if (watched == ui->table1 && ui->table1->isRowReadOnly(ui->table1->currentRow()))
            ui->table1->setHighlightCurrentLine(false);
        return false;
    default:
        return false;
    }
}
