/*
 * Runs the section diagram: it lists the figures of each section and layer handed over, shows the
 * picked figures in the diagram view and gathers the parts picked there. The constructor makes one
 * Section with its own book of pages per section and layer; m_current and m_book name the one
 * shown and have to change together. A click in the figure table loads that figure into the book,
 * and the book reports picks, page turns and references back to this controller as its owner.
 * Function keys and their menu items meet in fkeyEvent, and updateKeys then works out the control
 * states anew. Picked figures and parts are shared by the sections and leave through CommonData.
 */
#include "G30600Ctrl.h"

#include "G30600.h"

#include "ButtonBar.h"
#include "Fonts.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "ProgramRunner.h"
#include "WindowBase.h"
#include "AppController.h"
#include "PooledWindowFactory.h"

#include "CommonData.h"
#include "DiagramPartNumbers.h"
#include "EraYear.h"
#include "FileSettings.h"
#include "HinbanInfoSearch.h"

#include "BitmapImgCell.h"
#include "CViewRegistry.h"
#include "CellImageDef.h"
#include "EMKIndexReader.h"
#include "EmokujiRecords.h"
#include "ImgCellBase.h"
#include "ImgTableWidget.h"
#include "DiagramCanvas.h"
#include "FigureSearch.h"
#include "SVGMapCanvas.h"
#include "SVGWidget.h"

#include "qem_src7.h"

#include "Codec.h"
#include "Dialogs.h"
#include "Paths.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <new>

KALDOR_KMAIN_SCREEN(G30600, G30600, G30600Ctrl)

namespace {

enum Menu { FunctionMenu = 7, BackMenu = 8, PrintMenu = 9, HelpMenu = 11 };
// These are the ids menuEvent switches on. ItemHelp has the same number as HelpMenu, the menu it
// is added to.
enum Item {
    ItemClear = 14,
    ItemZoomIn = 15,
    ItemZoomOut = 16,
    ItemWhole = 17,
    ItemMapOff = 18,
    ItemMapOn = 19,
    ItemPreviousSection = 20,
    ItemNextSection = 21,
    ItemPreviousPage = 22,
    ItemNextPage = 23,
    ItemDone = 24,
    ItemDiagram = 25,
    ItemLevel = 26,
    ItemVehicle = 27,
    ItemFullOn = 28,
    ItemFullOff = 29,
    ItemPrintDiagram = 30,
    ItemBack = 34,
    ItemBusinessMenu = 35,
    ItemRoute = 36,
    ItemPrint = 54,
    ItemHardCopy = 55,
    ItemHelp = 11
};

// The controller posts both events to itself, so the work runs from customEvent after the handler
// that posted it has returned.
constexpr QEvent::Type kUpdateControls = QEvent::Type(10001);
constexpr QEvent::Type kConvert = QEvent::Type(10002);
constexpr int kMaxPicked = 998;   // a pick beyond this many is refused

// The text is just a label on the event; customEvent goes by the type alone.
class TextEvent : public QEvent {
public:
    TextEvent(QEvent::Type type, const QString& text) : QEvent(type), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// A vehicle value is taken only when the list holds exactly one. With none or several it is not
// settled, and the part-number search gets an empty text.
QString only(const QStringList& list) { return list.size() == 1 ? list.first() : QString(); }
QString blanks() { return QString(8, QLatin1Char(' ')); }
QString noIllustration() { return QStringLiteral("<No illust>"); }
// Free functions have no tr() of their own, so the context is named here. It has to match the
// class name, or these texts and those of the class's tr() would be looked up in different places.
QString tr6(const char* text) { return QCoreApplication::translate("G30600Ctrl", text); }

// The condition level's caption.
QString levelText(int level)
{
    switch (level) {
    case 1: return tr6("条件無効");
    case 2: return tr6("型式有効");
    case 3: return tr6("仕様有効");
    default: return blanks();
    }
}

} // namespace

// One layer of one chosen section: a section with three marks gives three of these, each with its
// own book and figure list. Mind the names: classCode is filled from the selection's name, while
// its code goes into text0.
struct G30600Ctrl::Section {
    QString text0;
    QString classCode;
    QString text2, text3;
    QString layer;
    QString bvgFile;
    QString pngFile;
    QString name;
    // Set once createSVGTree has read the picture index and the figure records, so that returning
    // to the section does not read them again.
    bool indexLoaded = false;
    // Owned by the controller, whose destructor deletes it just before the Section.
    SVGBook* book = nullptr;
    QList<StringQuad> figureRecords;
    // The first four characters of each entry of figureList, in the same order. The position of a
    // figure here is also its page number in the book.
    QStringList figureNumbers;
    QStringList figureList;
    CEMKIndexReader pictures;
    // Figures whose hits are already in the book; picking one of them again skips the work file
    // and the search.
    QStringList searchedFigures;
};

// ---- rules -------------------------------------------------------------------------------------

int G30600Ctrl::defaultLevel(const QString& pattern, const QString& featureKind)
{
    // The condition binds as (empty or starts with 1) ? 2 : 3. So pattern "AB" with kind "0"
    // starts at level 3, while "AB" with "12", or an empty pattern with whatever kind, starts at
    // level 2.
    return pattern.isEmpty() || featureKind.startsWith(QLatin1Char('1')) ? 2 : 3;
}

int G30600Ctrl::nextLevel(int level, int defaultLevel)
{
    // The starting level fixes the cycle. From a default of 3 the levels go 3, 2, 1 and back to 3;
    // from a default of 2 they alternate between 2 and 1, and level 3 is not reached.
    if (defaultLevel == 3)
        return level == 3 ? 2 : level == 2 ? 1 : 3;
    return level == 1 ? 2 : level == 2 ? 1 : 2;
}

QStringList G30600Ctrl::narrowedList(const QStringList& list)
{
    // Only neighbours are compared, so A, A, B, A becomes A, B, A. As the comparison starts from
    // an empty text, empty entries at the head of the list are dropped too, while one after a
    // filled entry is kept.
    QStringList out;
    QString last = QStringLiteral("");
    for (const QString& e : list) {
        if (e != last) {
            out << e;
            last = e;
        }
    }
    return out;
}

QString G30600Ctrl::pngFileName(const QString& bvgFile, const QString& layer)
{
    // For example "../TEMP/x.bvg" with layer "1-2" gives "../TEMP/x_1_2.png". The layer is part of
    // the name because several layers of one section share the same drawing.
    QString stem = bvgFile;
    if (stem.endsWith(QStringLiteral(".bvg"), Qt::CaseInsensitive))
        stem.chop(4);
    // The layer comes from the catalogue data.
    QString safe;
    // Everything but ASCII letters and digits turns into an underscore, so that a path separator
    // or a wildcard in the data cannot end up in the file name.
    for (const QChar c : layer.trimmed())
        safe += (c.isLetterOrNumber() && c.unicode() < 128) ? c : QLatin1Char('_');
    const QString png = stem + QLatin1Char('_') + safe + QStringLiteral(".png");
    // An empty name means there is no thumbnail file to make; convertToPng and imgNeededSVG both
    // test for it.
    if (stem.isEmpty() || png.compare(bvgFile, Qt::CaseInsensitive) == 0)
        return QString();
    return png;
}

// ---- construction ----------------------------------------------------------------------------

G30600Ctrl::G30600Ctrl(WindowBase* window) : WindowBaseController(window)
{
    CViewRegistry* registry = CViewRegistry::instance();
    // Thumbnails are drawn in a static view inside this hidden widget, apart from the visible
    // diagram. The widget has no parent, so the destructor has to delete it.
    m_conversionWidget = new QWidget();
    m_conversionWidget->hide();
    m_conversionView = static_cast<SVGWidget*>(registry->create(m_conversionWidget, "SVG_TYPE_STATIC"));
    installEventFilter(this);

    // The vehicle's conditions, in the order of the part-number search.
    CommonData* data = CommonData::instance();
    // The positions in m_texts are fixed, as elementsShown passes them on by number: 0 catalogue,
    // 1 data set, 2 frame model, 3 serial number, 4 year, 5 month, 6 colour, 7 trim, 8 pattern, 9
    // tokuKbn. An empty list gives an empty text through value(0).
    m_texts[0] = data->catalogCodeList.value(0);
    m_texts[1] = data->cdNumberList.value(0);
    m_listA = narrowedList(data->narrowingListA);
    const QString production = data->productionList.value(0);
    // The first four characters are the year and the rest the month, so "198504" gives "1985" and
    // "04". A text of four characters or fewer leaves the month empty.
    m_texts[4] = production.left(4);
    m_texts[5] = production.size() > 4 ? production.mid(4) : QString();
    // Compares the whole production text as it came in, not the year converted below. It is true
    // only when both lists have an entry and the first ones agree apart from outer blanks; the
    // part-number search gets it as 1 or 0.
    m_narrowingOption = !data->productionList.isEmpty() && !data->compareDateList.isEmpty()
                        && production.trimmed() == data->compareDateList.value(0).trimmed();
    m_texts[4] = eraYearToYear(m_texts[4], isDomesticPackage());
    m_listB = data->narrowingListB;
    m_texts[2] = only(data->frameModelList).trimmed();
    m_texts[3] = data->frameSerialList.value(0).trimmed();
    m_texts[6] = data->colourCodeList.value(0).trimmed();
    m_texts[7] = data->trimCodeList.value(0).trimmed();
    m_texts[8] = only(data->paternList).trimmed();
    m_texts[9] = data->tokuKbnList.value(0).trimmed();

    // Needs the pattern and the kind in m_texts, so it cannot move above them. m_savedLevel starts
    // at the same value because no reference is open yet.
    m_defaultLevel = defaultLevel(m_texts[8], m_texts[9]);
    m_level = m_savedLevel = m_defaultLevel;

    // The diagram of the data set's kind of pictures: vector drawings on the
    // vector canvas, raster drawings on the raster one, each with its search.
    const bool raster = CFigureSearch::rasterPictures(getDOZIroSettings(), m_texts[1]);
    QWidget* frame = child<QWidget>("groupBox1_NOBG");
    // m_view stays null when the frame is missing or the registry returns another type of widget,
    // which is why calls through it are guarded in the rest of the code.
    m_view = frame ? qobject_cast<SVGWidget*>(registry->create(frame, CFigureSearch::diagramViewType(raster, false)))
                   : nullptr;
    if (frame && m_view) {
        m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_layout = new QGridLayout(frame);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(1);
        m_layout->addWidget(m_view, 0, 0);
    }
    m_search = CFigureSearch::create(raster);

    for (const SectionEntry& selection : std::as_const(data->sectionSelection)) {
        // One Section per layer: an entry with two layers and one with a single layer give three
        // Sections in that order. An entry without layers adds nothing.
        for (const QString& layer : selection.keys) {
            auto* s = new Section;
            s->text0 = selection.code;
            s->classCode = selection.name;
            s->text2 = selection.file;
            s->text3 = selection.key;
            s->layer = layer;
            s->bvgFile = selection.extra;
            s->pngFile = pngFileName(selection.extra, layer);
            s->book = new SVGBook(m_view);
            s->book->SetOwner(this);
            s->book->SetLevel(m_level);
            loadSectionFigure(s);
            m_sections.append(s);
        }
    }
    // Without sections the constructor ends here, before the tables and menus are made. Handlers
    // that can still be reached afterwards, such as fkeyEvent, therefore test for an empty list
    // first.
    if (m_sections.isEmpty()) {
        qWarning("########## ERROR: G30500からのデータ取得に失敗しました。##########");
        return;
    }

    m_book = m_sections.first()->book;
    if (m_view)
        m_view->setSVGBook(m_book);
    // The search has to know the catalogue and the vehicle before createSVGTree below calls it for
    // the first time.
    m_search->setCatalogueCode(m_texts[0]);
    m_search->setDatasetKey(m_texts[1]);
    m_search->setProdYear(m_texts[4]);
    m_search->setProdMonth(m_texts[5]);
    m_search->setModelList(m_listA);

    QWidget* figures = child<QWidget>("groupBox2");
    m_figureTable = new ImgTableWidget(4, 2, 4, figures);
    m_figureTable->setCellTextLayout(1, int(Qt::AlignHCenter | Qt::AlignVCenter), 14);
    connect(m_figureTable, &ImgTableWidget::imageNeeded, this, &G30600Ctrl::imgNeededEMK);
    connect(m_figureTable, &ImgTableWidget::clicked, this, &G30600Ctrl::cellClickedEMK);
    connect(m_figureTable, &ImgTableWidget::fkeyEvent, this, &G30600Ctrl::fkeyEvent);
    connect(m_figureTable, &ImgTableWidget::escapePressed, this, &G30600Ctrl::escapePressed);
    connect(m_figureTable, &ImgTableWidget::cellFocusEvent, this, &G30600Ctrl::cellFocusEvent);
    // Comes after the connections, so that a picture request made while the table fills finds
    // imgNeededEMK listening.
    createSVGTree();

    QWidget* sectionFrame = child<QWidget>("groupBox0");
    m_sectionTable = new ImgTableWidget(1, 4, 3, sectionFrame);
    // cellClickedSVG clears the selection and marks the section shown by itself.
    m_sectionTable->setSingleSelect(false);
    if (!isDomesticPackage())
        m_sectionTable->setCellTextLayout(1, int(Qt::AlignHCenter | Qt::AlignVCenter), 16);
    else
        m_sectionTable->setCellTextLayout(0, int(Qt::AlignHCenter | Qt::AlignVCenter),
                                          getDataLang() == QLatin1String("02") ? 14 : 16);
    connect(m_sectionTable, &ImgTableWidget::imageNeeded, this, &G30600Ctrl::imgNeededSVG);
    connect(m_sectionTable, &ImgTableWidget::clicked, this, &G30600Ctrl::cellClickedSVG);
    connect(m_sectionTable, &ImgTableWidget::fkeyEvent, this, &G30600Ctrl::fkeyEvent);
    connect(m_sectionTable, &ImgTableWidget::escapePressed, this, &G30600Ctrl::escapePressed);

    // Page -1 stands for no figure shown; it stays so until the user picks one.
    m_book->SetCurrentPage(-1);
    if (m_view && m_view->canvas())
        m_view->canvas()->refreshView();
    m_book->update();

    addMenu(QStringLiteral("MN100"), FunctionMenu);
    // Submenus appear in the order of this list. menuEvent goes by the id in each pair, so the
    // order can change without touching it.
    const QList<QPair<const char*, int>> functions = {
        {"MN117", ItemPrintDiagram}, {"MN102", ItemZoomIn},       {"MN103", ItemZoomOut},   {"MN104", ItemWhole},
        {"MN105", ItemMapOff},       {"MN106", ItemMapOn},        {"MN115", ItemFullOn},    {"MN116", ItemFullOff},
        {"MN109", ItemPreviousPage}, {"MN110", ItemNextPage},     {"MN111", ItemDone},      {"MN112", ItemDiagram},
        {"MN113", ItemLevel},        {"MN101", ItemClear},        {"MN114", ItemVehicle},   {"MN107", ItemPreviousSection},
        {"MN108", ItemNextSection}};
    for (const auto& f : functions)
        addSubmenu(QLatin1String(f.first), FunctionMenu, f.second);
    addMenu(QStringLiteral("MN200"), BackMenu);
    addSubmenu(QStringLiteral("MN201"), BackMenu, ItemBack);
    addSubmenu(QStringLiteral("MN202"), BackMenu, ItemBusinessMenu);
    addSubmenu(QStringLiteral("MN203"), BackMenu, ItemRoute);
    addMenu(QStringLiteral("MN300"), PrintMenu);
    addSubmenu(QStringLiteral("MN301"), PrintMenu, ItemPrint);
    addSubmenu(QStringLiteral("MN302"), PrintMenu, ItemHardCopy);
    addMenu(QStringLiteral("MN500"), HelpMenu);
    addSubmenu(QStringLiteral("MN500"), HelpMenu, ItemHelp);
    if (MenuBar* mb = getMenuBar()) {
        // Both map items are hidden at first; updateKeys just below shows the one that fits the
        // state of the map. It can do so only after the menus have been added.
        mb->setItemEnabled(FunctionMenu, ItemMapOff, false);
        mb->setItemVisible(FunctionMenu, ItemMapOn, false);
        mb->setItemVisible(FunctionMenu, ItemMapOff, false);
    }
    updateKeys(false);

    if (ButtonBar* keys = getButtonBar()) {
        // The buttons are filtered as well, so that the scrolling keys in eventFilter also work
        // while a button has the focus.
        for (int k = 1; k <= 12; ++k)
            if (QPushButton* b = keys->getButton(k))
                b->installEventFilter(this);
        // The chain ends up as first section cell, first figure cell, then F1 through F12. Each
        // link is made only when both ends exist, and cellFocusEvent lays the chain again when the
        // focus moves to another figure cell.
        if (keys->getButton(11) && !m_sectionTable->cells().isEmpty())
            QWidget::setTabOrder(keys->getButton(11), m_sectionTable->cell(0));
        if (!m_sectionTable->cells().isEmpty() && !m_figureTable->cells().isEmpty())
            QWidget::setTabOrder(m_sectionTable->cell(0), m_figureTable->cell(0));
        if (!m_figureTable->cells().isEmpty() && keys->getButton(1))
            QWidget::setTabOrder(m_figureTable->cell(0), keys->getButton(1));
        for (int k = 1; k < 12; ++k)
            if (keys->getButton(k) && keys->getButton(k + 1))
                QWidget::setTabOrder(keys->getButton(k), keys->getButton(k + 1));
    }
    // Names longer than a cell's text width go on two lines, as the picture
    // index shows them, rather than being cut.
    for (ImgTableWidget* t : {m_sectionTable, m_figureTable}) {
        t->installEventFilter(this);
        for (ImgCellBase* c : t->cells()) {
            c->installEventFilter(this);
            c->setWrap(true);
        }
        t->refresh(true);
    }
    // Once more after the window has fitted its widgets to a small screen,
    // so that the wrapped labels keep the height of their lines.
    QTimer::singleShot(0, this, [this] {
        for (ImgTableWidget* t : {m_sectionTable, m_figureTable})
            if (t)
                t->refresh(true);
    });

    showMessage(QStringLiteral("MG306000"));
    if (ImgCellBase* c = m_sectionTable->cell(0)) {
        QPalette p = c->palette();
        p.setColor(QPalette::Window, Qt::red);
        c->setPalette(p);
    }
    // Drawing thumbnails takes time, so it is put off until the constructor has returned and the
    // event loop runs.
    QCoreApplication::postEvent(this, new TextEvent(kConvert, QStringLiteral("SVG to PNG CONVERT")));
    connect(m_sectionTable, &ImgTableWidget::cellFocusEvent, this, &G30600Ctrl::cellFocusEventSVG);
}

G30600Ctrl::~G30600Ctrl()
{
    // The view has to let go of its book before the books are deleted below, or it would be left
    // pointing at a deleted one.
    if (m_view)
        m_view->setSVGBook(nullptr);
    for (Section* s : std::as_const(m_sections)) {
        delete s->book;
        delete s;
    }
    // It was made without a parent, so nothing else deletes it.
    delete m_conversionWidget;
    delete m_search;
    if (m_figureTable)
        m_figureTable->clearImages();
    delete m_figureTable;
}

// Fills the name and figure list of one section. The first query yields the sub class that the
// name query needs, so these two cannot change places. Both figure lists are replaced together to
// keep their positions equal.
void G30600Ctrl::loadSectionFigure(Section* s)
{
    QString subClass;
    QEM_GetChuChuBunCode(s->classCode, s->layer, m_texts[0], m_texts[1], subClass);
    QStringList figures;
    QEM_GetFigHansitalist(s->classCode, s->layer, m_texts[0], m_texts[1], figures);
    QString name;
    QEM_DaibunruiName(getDataLang(), subClass, name);
    // Runs of blanks become single ones, so the name wraps cleanly in a table cell.
    s->name = name.simplified();
    s->figureList = figures;
    s->figureNumbers.clear();
    for (const QString& f : std::as_const(figures))
        s->figureNumbers << f.left(4);
}

// ---- the figure table -------------------------------------------------------------------------

bool G30600Ctrl::createSVGTree()
{
    // Fills the figure table for the section m_current names, so callers set that index first. A
    // bad index or a missing table gives false and leaves the table as it was.
    if (m_current < 0 || m_current >= m_sections.size()) {
        qWarning("ERROR: G30600Ctrl::createSVGTree invalid Index.");
        return false;
    }
    if (!m_figureTable)
        return false;
    Section* s = m_sections.at(m_current);
    m_figureTable->clearImages();
    // The files are read on the first visit only; later visits fill the table from the lists kept
    // in the Section.
    if (!s->indexLoaded) {
        s->pictures.clear();
        s->figureRecords.clear();
        FileSettings files;
        QString index = files.getIDXfilename(QStringLiteral("F064"), m_texts[0], m_texts[1], QString());
        // setFiles takes the stem and the extension apart, so a name ending in ".IA", in whatever
        // case, loses it here and ".ia0" goes in separately.
        index.remove(QRegularExpression(QStringLiteral("\\.IA$"), QRegularExpression::CaseInsensitiveOption));
        s->pictures.setFiles(index, QStringLiteral(".ia0"));
        s->pictures.readIndexData();
        m_search->readWorkFile(&s->figureList, &s->figureRecords, true);
        s->indexLoaded = true;
    }
    m_figureTable->setExpectedCount(int(s->figureList.size()));
    for (int i = 0; i < s->figureRecords.size(); ++i) {
        const StringQuad& q = s->figureRecords.at(i);
        m_figureTable->addImage(q.first, q.second, q.third.simplified(), QString::number(i));
        // Records write the number with a separator: "11-01" becomes "1101", the form kept in
        // m_selectedFigures. A figure picked in one section is thus marked in another that also
        // has it.
        const QString figure = q.second.left(2) + q.second.right(2);
        if (m_selectedFigures.contains(figure))
            m_figureTable->selectImage(i);
    }
    m_figureTable->showPage(0);
    return true;
}

void G30600Ctrl::imgNeededEMK(ImgCellBase* cell, CCellImageDef* def)
{
    auto* picture = qobject_cast<BitmapImgCell*>(cell);
    if (!picture || !def || m_current >= m_sections.size())
        return;
    // getPixmap hands over an image that has to be deleted here; the unique_ptr does so on the
    // early return too.
    std::unique_ptr<QImage> image(m_sections.at(m_current)->pictures.getPixmap(def->imageKey));
    if (!image || image->isNull()) {
        picture->setText(noIllustration());
        return;
    }
    // The picture is fitted into the box without distortion: one of 400 by 300 becomes 133 by 100
    // in the larger box.
    const QSize box = Fonts::isSmallScreen() ? QSize(100, 75) : QSize(160, 100);
    picture->setPixmap(image->scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Gives the rows marked in the figure table in ascending order. Callers hand them to the book as
// page numbers, which works because rows and pages both follow the section's figure list.
QList<int> G30600Ctrl::selectedFigureIndexes() const
{
    QList<int> out;
    if (!m_figureTable)
        return out;
    const QList<CCellImageDef*>& defs = m_figureTable->imageDefs();
    for (int i = 0; i < defs.size(); ++i)
        if (defs.at(i)->selected)
            out << i;
    return out;
}

void G30600Ctrl::cellClickedEMK(CCellImageDef* def)
{
    // Override cursors stack, so each way out has to restore exactly once. cellClickedSVG relies
    // on this when it calls this handler under its own wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!m_figureTable || !def || !m_book || m_current >= m_sections.size()) {
        qWarning("ERROR: G30600Ctrl::cellClickedEMK pCellBase is NULL.");
        QApplication::restoreOverrideCursor();
        return;
    }
    Section* s = m_sections.at(m_current);
    // "11-01" becomes "1101", whose position is the page to show. A figure the section does not
    // have gives -1 and is handled as if it were not selected.
    const QString key = QString(def->text1).remove(QLatin1Char('-'));
    const int index = int(s->figureNumbers.indexOf(key));
    if (def->selected && index >= 0) {
        // An open reference is closed first, so that the picked figure is shown on its own page
        // and at the level in force before the reference.
        if (m_book->HasHitIndex())
            leaveReference();
        // The first pick adds a page for every figure, not just the picked one, so that page
        // numbers equal positions: with 12 figures, pages 0 to 11. Later picks find the pages
        // there and add none.
        for (int i = m_book->pageCount(); i < s->figureNumbers.size(); ++i)
            m_search->appendPage(s->figureNumbers.at(i), m_book, i, 0);
        // The work file has to be made before loadHit. A figure is noted as searched per section,
        // because each section's book needs its own hits.
        if (!s->searchedFigures.contains(key)) {
            makeWorkFile(key);
            m_search->loadHit(key, QStringLiteral("1"), m_book, index, 0, nullptr);
            s->searchedFigures << key;
        }
        if (!m_selectedFigures.contains(key))
            m_selectedFigures << key;
        m_book->SetHitPages(selectedFigureIndexes());
        m_book->SetCurrentPage(index);
        // Kept in step with the page set here, as pageChanged compares the next page with it to
        // tell the direction.
        m_lastPage = index;
        m_book->ShowPage(0);
        m_book->update();
    } else {
        m_selectedFigures.removeAll(key);
        // After a figure is unpicked, the first one still picked comes up: with rows 2 and 5
        // picked, unpicking 5 shows page 2. With none left, the page becomes -1, while m_lastPage
        // keeps its value.
        const QList<int> hits = selectedFigureIndexes();
        m_book->SetHitPages(hits);
        m_book->SetCurrentPage(hits.isEmpty() ? -1 : hits.first());
        if (!hits.isEmpty())
            m_lastPage = hits.first();
        m_book->ShowPage(0);
        m_book->update();
    }
    // Posted rather than called, so the keys are worked out after this click has been dealt with
    // completely.
    QCoreApplication::postEvent(this, new TextEvent(kUpdateControls, QStringLiteral("Update Controls")));
    QApplication::restoreOverrideCursor();
}

// ---- the section table ------------------------------------------------------------------------

bool G30600Ctrl::convertToPng(const QString& bvgFile, const QString& pngFile, const QSize& size, const QString& layer)
{
    // Without a static view no thumbnail can be drawn, and the result is false.
    auto* view = qobject_cast<SVGStaticWidget*>(m_conversionView);
    if (!view)
        return false;
    if (pngFile.isEmpty() || pngFile.compare(bvgFile, Qt::CaseInsensitive) == 0)
        return true;   // never over the drawing itself
    // The order matters: view and canvas take the thumbnail size, the drawing is loaded at once,
    // the layer is marked on it, and only then is the picture taken. grab paints into a pixmap, so
    // the widget can stay hidden.
    view->resize(size);
    SVGStaticCanvas* canvas = view->picture();
    canvas->resize(size);
    canvas->loadNow(kaldor::resolvePath(bvgFile));
    canvas->markKeys(QStringList{layer});
    const QPixmap pixmap = canvas->grab();
    pixmap.save(kaldor::resolvePath(pngFile), "PNG");
    return true;
}

void G30600Ctrl::makeThumbnails()
{
    if (!m_sectionTable)
        return;
    // Only the first four, as many as the table has cells in its row, are drawn right away. With
    // ten sections, 4 to 9 wait until imgNeededSVG is asked for them, which keeps opening the
    // screen short.
    for (int i = 0; i < std::min<int>(4, int(m_sections.size())); ++i)
        convertToPng(m_sections.at(i)->bvgFile, m_sections.at(i)->pngFile, QSize(150, 124), m_sections.at(i)->layer);
    for (int i = 0; i < m_sections.size(); ++i) {
        const Section* s = m_sections.at(i);
        // The resolved path serves as the image key, and imgNeededSVG finds the section again by
        // comparing it; both places have to resolve it in the same way.
        auto* def = new CCellImageDef(kaldor::resolvePath(s->pngFile), s->name, s->classCode);
        def->extra = s->layer;
        // Carries the section's index to cellClickedSVG, which reads it back as a number.
        def->text5 = QString::number(i);
        m_sectionTable->addImageDef(def);
    }
    m_sectionTable->setExpectedCount(int(m_sections.size()));
    m_sectionTable->showPage(0);
    m_sectionTable->selectImage(0);
    m_sectionTable->focusCellNum(0);
    updateKeys(false);
}

void G30600Ctrl::imgNeededSVG(ImgCellBase* cell, CCellImageDef* def)
{
    auto* picture = qobject_cast<BitmapImgCell*>(cell);
    if (!picture || !def)
        return;
    // A thumbnail already on disk is used as it is. The search starts at 4 because makeThumbnails
    // has dealt with the first four.
    if (!QFileInfo::exists(def->imageKey)) {
        for (int i = 4; i < m_sections.size(); ++i) {
            const Section* s = m_sections.at(i);
            if (!s->pngFile.isEmpty() && kaldor::resolvePath(s->pngFile) == def->imageKey) {
                convertToPng(s->bvgFile, s->pngFile, QSize(150, 124), s->layer);
                break;
            }
        }
    }
    QImage image;
    // A thumbnail that could not be made or read ends here, with the text in place of a picture.
    if (!image.load(def->imageKey, "PNG")) {
        picture->setText(noIllustration());
        return;
    }
    const QSize box = Fonts::isSmallScreen() ? QSize(100, 75) : QSize(150, 125);
    picture->setPixmap(image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void G30600Ctrl::cellClickedSVG(CCellImageDef* def)
{
    if (!def) {
        qWarning("ERROR: G30600Ctrl::cellClickedSVG imgdef is NULL.");
        return;
    }
    bool ok = false;
    // The index comes back as text, so it is checked for being a number and within the list before
    // anything changes.
    const int index = def->text5.toInt(&ok);
    if (!ok || index < 0 || index >= m_sections.size()) {
        qWarning("ERROR: G30600Ctrl::cellClickedSVG invalid Index.");
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Has to come before m_book changes: leaveReference closes the reference in the book m_book
    // names, which is still the old section's.
    if (m_book && m_book->HasHitIndex())
        leaveReference();
    m_current = index;
    m_book = m_sections.at(index)->book;
    if (m_view)
        m_view->setSVGBook(m_book);
    // The section shown stays the one marked in the section table.
    if (m_sectionTable) {
        m_sectionTable->clearSelection();
        m_sectionTable->selectImage(index);
    }
    // Also marks the figures picked earlier in other sections, which firstSelected below depends
    // on.
    createSVGTree();
    // The new book gets the parts picked so far in all sections. mid(4) takes off the figure
    // number in front: "1101ABC" selects element "ABC".
    m_book->ClearSelection();
    for (const QString& key : std::as_const(m_partKeys))
        m_book->SelectElement(key.mid(4), true);
    if (m_figureTable) {
        m_figureTable->focusCellNum(0);
        const int picked = m_figureTable->firstSelected();
        if (picked >= 0) {
            m_book->SetCurrentPage(0);
            m_figureTable->focusImage(picked);
            // Runs the ordinary click handler on a figure already marked, so it takes the showing
            // branch: this section's pages are added and the hits loaded if they were not yet.
            CCellImageDef* again = m_figureTable->imageDefs().at(picked);
            cellClickedEMK(again);
        }
    } else {
        qWarning("ERROR: G30600Ctrl::cellClickedSVG pDefList is NULL.");
    }
    m_book->ShowPage(0);
    if (m_view && m_view->canvas())
        m_view->canvas()->refreshView();
    m_book->update();
    QCoreApplication::postEvent(this, new TextEvent(kUpdateControls, QStringLiteral("Update Controls")));
    QApplication::restoreOverrideCursor();
}

// Puts the focused figure cell between the first section cell and F1 in the Tab order, in place of
// the first figure cell the constructor used. Losing the focus changes nothing.
void G30600Ctrl::cellFocusEvent(ImgCellBase* cell, CCellImageDef*, bool focused)
{
    if (!focused || !cell)
        return;
    if (WindowBase* w = getWindowBase())
        w->setLastFocusWidget(cell);
    ButtonBar* keys = getButtonBar();
    if (!keys || !m_sectionTable || m_sectionTable->cells().isEmpty())
        return;
    if (keys->getButton(11))
        QWidget::setTabOrder(keys->getButton(11), m_sectionTable->cell(0));
    QWidget::setTabOrder(m_sectionTable->cell(0), cell);
    if (keys->getButton(1))
        QWidget::setTabOrder(cell, keys->getButton(1));
    for (int k = 1; k < 12; ++k)
        if (keys->getButton(k) && keys->getButton(k + 1))
            QWidget::setTabOrder(keys->getButton(k), keys->getButton(k + 1));
}

// Section cells only have the focus noted; the Tab chain keeps using the first section cell.
void G30600Ctrl::cellFocusEventSVG(ImgCellBase* cell, CCellImageDef*, bool focused)
{
    if (focused && cell)
        if (WindowBase* w = getWindowBase())
            w->setLastFocusWidget(cell);
}

// ---- the book's owner -------------------------------------------------------------------------

QString G30600Ctrl::pageFigure() const
{
    // The title of the page shown is its figure number. Without a book or a current page the
    // result is empty, and updateKeys then shows blanks.
    if (!m_book)
        return QString();
    SVGPage* page = m_book->GetPage(m_book->GetCurrentPage());
    return page ? page->title() : QString();
}

void G30600Ctrl::selectionChanged(bool selected, SVGElement* element)
{
    if (!element)
        return;
    // Picks of other kinds of element are ignored. Standard parts are listed like part name codes,
    // but only the latter count towards the limit on picks.
    const int kind = element->kind();
    if (kind != SVGElement::PartNameCode && kind != SVGElement::StandardPart)
        return;
    // The lower bound keeps the count from going negative when a part that was not counted is
    // taken back.
    if (kind == SVGElement::PartNameCode)
        m_partCount = selected ? m_partCount + 1 : std::max(0, m_partCount - 1);
    const QString key = element->key();
    if (selected) {
        // A part already listed is not listed again, so one that appears on two figures stays
        // under the figure where it was picked first.
        if (!m_elementKeys.contains(key)) {
            m_elementKeys.insert(key, true);
            // The first four characters are the figure number and the rest is the element key: key
            // "ABC" picked on page 1101 is kept as "1101ABC". Other methods cut it with mid(4), so
            // the prefix length is fixed.
            m_partKeys << pageFigure().left(4) + key;
        }
    } else {
        // The part may have been picked on another figure's page: it goes
        // by its element key, whatever page is shown now.
        for (int i = int(m_partKeys.size()) - 1; i >= 0; --i)
            if (m_partKeys.at(i).mid(4) == key)
                m_partKeys.removeAt(i);
        m_elementKeys.remove(key);
    }
}

void G30600Ctrl::keysSelected(int, const QStringList& keys)
{
    // Takes several keys at once; those listed already are skipped, as in selectionChanged.
    for (const QString& key : keys) {
        if (m_elementKeys.contains(key))
            continue;
        m_partKeys << pageFigure().left(4) + key;
        m_elementKeys.insert(key, true);
    }
    // The count is taken anew from the book's selection instead of being added up, so repeated
    // keys and standard parts cannot distort it.
    int count = 0;
    if (m_book)
        for (const QString& key : m_book->GetSelectionMap())
            if (SVGElement* e = m_book->FindElement(key); e && e->kind() == SVGElement::PartNameCode)
                ++count;
    m_partCount = count;
}

void G30600Ctrl::pageChanged(int page)
{
    // Moves the mark in the figure table along when the book turns a page. Coming from page 5,
    // page 2 selects the previous entry; a page equal to or above the last one selects the next.
    if (m_figureTable) {
        if (page < m_lastPage)
            m_figureTable->selectPreviousEntry(false);
        else
            m_figureTable->selectNextEntry(false);
    }
    m_lastPage = page;
}

int G30600Ctrl::confirm(int code, const QString&, int)
{
    // Code 1 can refuse a pick: -1 means no, and the message says so. The test is strict, so a
    // count of 998 still passes and 999 does not.
    if (code == 1) {
        if (m_partCount > kMaxPicked) {
            showMessage(QStringLiteral("ME306002"));
            return -1;
        }
        return 0;
    }
    if (code == 2)
        updateKeys(false);
    return 0;
}

void G30600Ctrl::figureReference(const QString& key)
{
    if (m_book)
        m_book->OpenSubPage(key);
}

void G30600Ctrl::subPageRequested(const QString& key, const SVGKeySet&)
{
    if (!m_book)
        return;
    // A reference opens at the default level, and the stack keeps the level to return to, with
    // m_savedLevel equal to its top. With default 3 and level 1 in use, the stack becomes [1] and
    // the level 3; stepBack then brings back level 1 and empties the stack.
    m_savedLevel = m_level;
    m_levelStack.push_back(m_level);
    m_level = m_defaultLevel;
    makeWorkFile(key);
    // The picture that shows a part picked already comes first.
    QMap<QString, QString> picked;
    for (const QString& k : m_book->GetSelectionMap())
        picked.insert(k, QString());
    // The first call fills the page, so its number of records is read only afterwards; the loop
    // then loads the records from 1 on. A null pointer tells the search that no part has been
    // picked.
    m_search->loadHit(key, QStringLiteral("1"), m_book, 0, -1, picked.isEmpty() ? nullptr : &picked);
    if (SVGPage* page = m_book->GetPage(0)) {
        for (int item = 1; item < page->recordCount(); ++item)
            m_search->loadHit(key, QStringLiteral("1"), m_book, 0, item, picked.isEmpty() ? nullptr : &picked);
    }
    m_book->update();
    updateKeys(false);
}

void G30600Ctrl::elementsShown(const QList<SVGElement*>& elements)
{
    // Only part name codes can be checked against the vehicle. A page without them needs no
    // search.
    QStringList codes;
    for (SVGElement* e : elements)
        if (e->kind() == SVGElement::PartNameCode)
            codes << e->key();
    if (codes.isEmpty())
        return;
    QEM_PartNoInfoList result;
    const QString mode = getDaiChoSearch().isEmpty() ? QStringLiteral("0") : getDaiChoSearch();
    // All codes on the page go into one search together with the vehicle's values; the elements
    // are then marked by its result.
    searchHinbanInfo(m_texts[0], m_texts[1], m_texts[2], m_texts[3], m_texts[4], m_texts[5], m_texts[6], m_texts[7],
                     m_texts[8], m_texts[9], getHanbaiCode(), getDistributorNo(), mode, isDomesticPackage() ? 1 : 0,
                     m_listA, m_listB, &codes, QStringList(), QStringList(), &result, m_narrowingOption ? 1 : 0,
                     CommonData::instance()->hinbanSearchFlag, 0);
    markValidPartNumbers(elements, result);
}

// ---- levels and hits --------------------------------------------------------------------------

void G30600Ctrl::setAllLevels(int level)
{
    // The level belongs to the screen, not to a section, so each book gets it and changing
    // sections does not change the condition.
    for (Section* s : std::as_const(m_sections))
        s->book->SetLevel(level);
}

void G30600Ctrl::loadItem(int pageIndex, int item)
{
    // Does nothing when the record already has its hits, so paging back and forth does not search
    // again.
    SVGPage* page = m_book ? m_book->GetPage(pageIndex) : nullptr;
    if (page && !page->HasKey(item))
        m_search->loadHit(page->title(), QStringLiteral("1"), m_book, pageIndex, item, nullptr);
}

void G30600Ctrl::switchLevel()
{
    // The books have to get the new level before the page is shown again below.
    m_level = nextLevel(m_level, m_defaultLevel);
    setAllLevels(m_level);
    if (!m_book)
        return;
    const int pageIndex = m_book->GetCurrentPage();
    if (SVGPage* page = m_book->GetPage(pageIndex)) {
        int item = 0;
        // FindNext moves item to the first record from 0 on that fits the new level. If none fits,
        // record 0 is shown.
        if (!page->FindNext(true, item, m_level, page->recordCount()))
            item = 0;
        loadItem(pageIndex, item);
    }
    m_book->ShowPage(0);
    m_book->update();
}

// Closes the innermost reference and leaves outer ones open. Callers test HasHitIndex first:
// without a reference m_savedLevel is the default, and a level chosen with F12 would be lost.
void G30600Ctrl::stepBack()
{
    if (!m_book)
        return;
    m_book->PopHit();
    if (m_book->HasHitIndex())
        m_book->ShowPage(m_book->TopHit());
    if (m_savedLevel != m_level) {
        m_level = m_savedLevel;
        setAllLevels(m_level);
    }
    // Pops after the level has been restored, so that m_savedLevel becomes the level to return to
    // from the next outer reference. With stack [1, 2], level 2 comes back first and m_savedLevel
    // turns to 1.
    if (!m_levelStack.empty())
        m_levelStack.pop_back();
    m_savedLevel = m_levelStack.empty() ? m_defaultLevel : m_levelStack.back();
    m_book->update();
}

// Closes all open references at once. As with stepBack, it is called only while one is open, for
// the same reason.
void G30600Ctrl::leaveReference()
{
    if (!m_book)
        return;
    m_book->ClearHitIndex();
    if (m_savedLevel != m_level) {
        m_level = m_savedLevel;
        setAllLevels(m_level);
    }
    m_levelStack.clear();
    m_savedLevel = m_defaultLevel;
}

void G30600Ctrl::toFigureTable()
{
    // A reference's page is not a row of the figure table, so the focus stays where it is while
    // one is open.
    if (m_figureTable && m_book && !m_book->HasHitIndex() && m_book->GetCurrentPage() >= 0)
        m_figureTable->focusImage(m_book->GetCurrentPage());
}

void G30600Ctrl::previousHit()
{
    if (!m_book || m_book->GetCurrentPage() < 0)
        return;
    const int pageIndex = m_book->GetCurrentPage();
    SVGPage* page = m_book->GetPage(pageIndex);
    // Tries in this order: an earlier picture on the same page, the way out of a reference,
    // nothing on the first hit page, and last the hit page before. Each record is loaded before
    // PrevHit moves to it, so its hits are there when it is shown.
    if (page && !m_book->IsFirstSVGInPage()) {
        int item = page->GetCurrentSVGNo() - 1;
        if (!page->FindNext(false, item, m_level, page->recordCount()))
            item = 0;
        loadItem(pageIndex, item);
        m_book->PrevHit();
    } else if (m_book->HasHitIndex()) {
        stepBack();
        return;
    } else if (!m_book->hitPages().isEmpty() && m_book->hitPages().first() == pageIndex) {
        m_book->update();
        return;
    } else {
        const QList<int>& hits = m_book->hitPages();
        const int at = int(hits.indexOf(pageIndex));
        // With hits 2, 5 and 9 and page 5 shown, the target is page 2. A page that is not among
        // the hits gives page 0.
        const int target = at > 0 ? hits.at(at - 1) : 0;
        if (SVGPage* before = m_book->GetPage(target)) {
            // Going back enters a page from its end: with three records the search starts at
            // record 2 and runs down to one that fits the level. An empty page, or one with no
            // match, falls back to 0.
            int item = before->recordCount() - 1;
            if (item < 0 || !before->FindNext(false, item, m_level, before->recordCount()))
                item = 0;
            loadItem(target, item);
        }
        m_book->PrevHit();
    }
    toFigureTable();
}

void G30600Ctrl::nextHit()
{
    if (!m_book || m_book->GetCurrentPage() < 0)
        return;
    const int pageIndex = m_book->GetCurrentPage();
    SVGPage* page = m_book->GetPage(pageIndex);
    // While the page has further pictures, the next one that fits the level is loaded before the
    // book moves on to it.
    if (page && !m_book->IsLastSVGInPage()) {
        int item = page->GetCurrentSVGNo() + 1;
        if (!page->FindNext(true, item, m_level, page->recordCount()))
            item = 0;
        loadItem(pageIndex, item);
        m_book->NextHit();
        toFigureTable();
        return;
    }
    // On the last picture of a reference, going forward closes it and continues from the page
    // beneath, so the current page is read anew below. Nothing more than a redraw happens if
    // another reference is still open or that page is the last hit.
    if (m_book->HasHitIndex())
        stepBack();
    const QList<int>& hits = m_book->hitPages();
    if (m_book->HasHitIndex() || hits.isEmpty() || hits.last() == m_book->GetCurrentPage()) {
        m_book->update();
        return;
    }
    const int at = int(hits.indexOf(m_book->GetCurrentPage()));
    // With hits 2, 5 and 9 and page 5 shown, the target is 9. A page that is not among the hits
    // leads to the first one.
    const int target = at >= 0 && at + 1 < hits.size() ? hits.at(at + 1) : hits.first();
    if (SVGPage* next = m_book->GetPage(target); next && next->recordCount() >= 0) {
        int item = 0;
        if (next->FindNext(true, item, m_level, next->recordCount()))
            loadItem(target, item);
    }
    m_book->NextHit();
    toFigureTable();
}

// ---- keys, menus and their states ---------------------------------------------------------------

bool G30600Ctrl::drawingLoaded() const
{
    // A drawing that did not load shows "No illust": nothing to print,
    // fit or show in full.
    return DiagramCanvas::drawsPicture(m_view) && m_book && m_book->GetCurrentPage() >= 0;
}

void G30600Ctrl::updateKeys(bool keepMessage)
{
    if (!m_book)
        return;
    // Either bar may be missing, so the small helpers below test for it and the rest need not.
    ButtonBar* keys = getButtonBar();
    MenuBar* mb = getMenuBar();
    const auto key = [keys](int k, bool on) {
        if (keys)
            keys->setButtonEnabled(k, on);
    };
    const auto item = [mb](int id, bool on) {
        if (mb)
            mb->setItemEnabled(FunctionMenu, id, on);
    };
    const bool figures = !m_selectedFigures.isEmpty();
    const QList<int>& hits = m_book->hitPages();
    const int page = m_book->GetCurrentPage();
    const bool reference = m_book->HasHitIndex();
    // Inside a reference neither end counts as reached, so both paging keys stay on and can lead
    // out of it. Otherwise, with hits 2 and 5, the first picture of page 2 turns F8 off and the
    // last picture of page 5 turns F9 off.
    const bool onFirstHitPage = !reference && (hits.isEmpty() || hits.first() == page);
    const bool onLastHitPage = !reference && (hits.isEmpty() || hits.last() == page);
    const bool previous = figures && !(onFirstHitPage && m_book->IsFirstSVGInPage());
    const bool next = figures && (!onLastHitPage || !m_book->IsLastSVGInPage());
    // A refresh can arrive while the controls are locked, because lockControls lets events
    // through. m_locked keeps it from turning the paging keys on in the middle of a move.
    key(8, previous && !m_locked);
    item(ItemPreviousPage, previous && !m_locked);
    key(9, next && !m_locked);
    item(ItemNextPage, next && !m_locked);

    // The button and the menu name what F5 will do next: hide the map when it shows, show it when
    // it does not.
    const bool map = m_view && m_view->isShowMap();
    if (keys)
        keys->setButtonText(5, QCoreApplication::translate("CFButtons", map ? "F5マップ非表示" : "F5マップ表示", ":B"),
                            true);
    if (mb) {
        mb->setItemVisible(FunctionMenu, ItemMapOff, map);
        mb->setItemVisible(FunctionMenu, ItemMapOn, !map);
    }
    const bool zoomOut = m_view && m_view->canZoomOut();
    const bool zoomIn = m_view && m_view->canZoomIn();
    key(3, zoomOut);
    // F5 and the map items follow the same condition as zooming out.
    key(5, zoomOut);
    item(ItemZoomOut, zoomOut);
    item(ItemMapOff, zoomOut);
    item(ItemMapOn, zoomOut);
    key(2, zoomIn);
    item(ItemZoomIn, zoomIn);
    item(ItemPreviousSection, m_current > 0);
    item(ItemNextSection, m_current < m_sections.size() - 1);
    const bool loaded = drawingLoaded();
    key(1, loaded);
    key(4, loaded);
    item(ItemPrintDiagram, loaded);
    item(ItemWhole, loaded);
    if (mb)
        mb->setItemEnabled(PrintMenu, ItemPrint, loaded);
    // In full screen the key stays on even when no drawing is loaded, since F6 is also the way
    // back.
    const bool full = m_fullScreen || loaded;
    key(6, full);
    item(ItemFullOn, full);
    item(ItemFullOff, full);
    if (keys)
        keys->setButtonText(6, QCoreApplication::translate("CFButtons", m_fullScreen ? "F6フル画面取消" : "F6フル画面表示", ":B"),
                            true);
    if (mb) {
        mb->setItemVisible(FunctionMenu, ItemFullOn, !m_fullScreen);
        mb->setItemVisible(FunctionMenu, ItemFullOff, m_fullScreen);
    }
    if (auto* condition = child<QLabel>("textLabel5_NOBG"))
        condition->setText(figures ? levelText(m_level) : blanks());
    if (auto* figure = child<QLabel>("LB024_NOBG")) {
        const QString number = pageFigure();
        // "1101" is shown as "11-01", followed by the mark for a reference or by blanks in its
        // place.
        if (figures && page >= 0 && !number.isEmpty())
            figure->setText(number.left(2) + QLatin1Char('-') + number.right(2)
                            + (reference ? tr6("(参照)") : QStringLiteral("      ")));
        else
            figure->setText(blanks());
    }
    key(12, figures);
    item(ItemLevel, figures);
    // F10 and F11 stay on with nothing picked; readyToHandOver then answers with a message
    // instead.
    key(10, true);
    key(11, true);
    // A refresh that comes after the screen was left (the diagram opened
    // by F11 is in front) leaves the message line to the screen in front.
    if (!keepMessage && !m_workFileFailed && inFront())
        showMessage(QStringLiteral("MG306000"));
}

bool G30600Ctrl::inFront()
{
    // True only when the window pool's current screen is this one; a missing window, application
    // or pool counts as not in front.
    WindowBase* w = getWindowBase();
    AppControllerBase* app = AppControllerBase::instance();
    return w && app && app->pool() && app->pool()->currentName() == w->getScreenName();
}

// Unlocking turns all these controls on whatever the state of the diagram, so a caller that stays
// on the screen has to run updateKeys afterwards.
void G30600Ctrl::lockControls(bool lock)
{
    m_locked = lock;
    if (MenuBar* mb = getMenuBar())
        for (int id : {ItemClear, ItemPrintDiagram, ItemZoomIn, ItemZoomOut, ItemWhole, ItemMapOff, ItemMapOn,
                       ItemFullOn, ItemFullOff, ItemPreviousSection, ItemNextSection, ItemPreviousPage, ItemNextPage,
                       ItemDone, ItemDiagram, ItemLevel})
            mb->setItemEnabled(FunctionMenu, id, !lock);
    if (ButtonBar* keys = getButtonBar())
        for (int k : {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12})
            keys->setButtonEnabled(k, !lock);
    // Lets the greyed controls be painted and waiting input arrive while they are off. Handlers of
    // this controller can therefore run from within this call.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 500);
}

void G30600Ctrl::clearAll()
{
    lockControls(true);
    // Picks are shared by the sections, so they are dropped here and in each section's book below.
    // searchedFigures stays as it is, so a figure picked again is not searched a second time.
    m_selectedFigures.clear();
    m_partKeys.clear();
    m_partCount = 0;
    m_elementKeys.clear();
    if (m_figureTable)
        m_figureTable->clearSelection();
    if (m_view)
        m_view->zoomFit();
    // Both the level and the stack go back to the start, matching the references closed in the
    // loop below.
    m_level = m_defaultLevel;
    m_levelStack.clear();
    m_savedLevel = m_defaultLevel;
    for (Section* s : std::as_const(m_sections)) {
        s->book->ClearHitIndex();
        s->book->ClearSelection();
        s->book->SetCurrentPage(-1);
        s->book->SetHitPages({});
        s->book->SetLevel(m_defaultLevel);
    }
    if (m_book)
        m_book->update();
    lockControls(false);
    showMessage(QStringLiteral("MG306000"));
    updateKeys(false);
}

void G30600Ctrl::fullScreen()
{
    QWidget* frame = child<QWidget>("groupBox1_NOBG");
    QWidget* f = form();
    if (!m_view || !frame || !f)
        return;
    // The view's parent tells the state: inside its frame it goes out to cover the form, otherwise
    // it goes back.
    if (m_view->parentWidget() == frame) {
        if (m_layout)
            m_layout->removeWidget(m_view);
        // setParent hides a widget in Qt, so it has to be shown again, here and on the way back;
        // raise puts it above the other widgets of the form.
        m_view->setParent(f);
        m_view->move(0, 0);
        m_view->resize(f->size());
        m_view->show();
        m_view->raise();
        m_fullScreen = true;
    } else {
        m_view->setParent(frame);
        if (m_layout)
            m_layout->addWidget(m_view, 0, 0);
        m_view->show();
        m_fullScreen = false;
    }
}

void G30600Ctrl::makeWorkFile(const QString& figure)
{
    // The flag keeps updateKeys from replacing the error with the normal message. It is cleared by
    // the next key or menu item, or by the next work file that succeeds.
    m_workFileFailed = m_search->makeFigureWorkFile(figure) == CFigureSearch::WorkFileNotWritten;
    if (!m_workFileFailed)
        return;
    const QString file = m_search->figureWorkFile(figure);
    showMessage(QStringLiteral("ME306004"), file.isEmpty() ? figure : QFileInfo(file).fileName());
}

void G30600Ctrl::print()
{
    const QString bitmap = kaldor::resolvePath(QStringLiteral("../TEMP/G30600.BMP"));
    const QString job = kaldor::resolvePath(QStringLiteral("../TEMP/G30600.PRN"));
    // A job that cannot be written whole leaves none of its files and
    // starts nothing.
    const auto refuse = [&]() {
        kaldor::removeTree(bitmap);
        kaldor::removeTree(job);
        kaldor::Dialogs::information(form(), QStringLiteral("G30600.PRN"), QString(),
                                     tr("ファイルのオープンに失敗しました。"));
    };
    // The old bitmap goes first, so that the test for its existence below can only find one made
    // by this call.
    kaldor::removeTree(bitmap);
    if (!m_book || !m_book->CanvasCall(bitmap) || !QFileInfo::exists(bitmap)) {
        refuse();
        return;
    }
    QByteArray text;
    if (getScreenLang() == QLatin1String("02") || getPrintLang() == QLatin1String("02"))
        text += "encoding=Shift-JIS\n";
    // The reader takes the size from the file without decoding the whole picture.
    const QSize size = QImageReader(bitmap).size();
    // Without a printer setting the value is 2; otherwise 1 for a picture at least as wide as high
    // and 0 for an upright one, so 1200 by 800 gives 1.
    const int printSize = !getPrinter() ? 2 : (size.width() >= size.height() ? 1 : 0);
    text += "printsize=" + QByteArray::number(printSize) + "\n<list>\n</list>";
    if (!kaldor::writeFileReplacing(job, text)) {
        refuse();
        return;
    }
    // The print program is started without waiting for it; it finds the job by the name passed
    // here.
    runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 2 %1"), ProgramRequest::StartAndGoOn,
                              {QStringLiteral("G30600")}));
}

bool G30600Ctrl::readyToHandOver(bool nothing, const QString& message)
{
    // On true the controls are still locked, and the caller unlocks them before it opens the next
    // screen. On false they are unlocked here, and updateKeys(true) leaves the message standing.
    lockControls(true);
    if (!nothing)
        return true;
    lockControls(false);
    showMessage(message);
    updateKeys(true);
    return false;
}

void G30600Ctrl::handToResultList()
{
    if (!readyToHandOver(m_partKeys.isEmpty(), QStringLiteral("ME306001")))
        return;
    CommonData* data = CommonData::instance();
    // The list is rebuilt from nothing, so codes from an earlier hand-over do not remain. The
    // result list gets bare element keys, without the figure number in front.
    data->handoverCodes.clear();
    for (const QString& key : std::as_const(m_partKeys))
        data->handoverCodes << key.mid(4);
    lockControls(false);
    openKmainScreen(this, QStringLiteral("G50100"), 1, 0);
}

void G30600Ctrl::handToDiagram()
{
    if (!readyToHandOver(m_selectedFigures.isEmpty(), QStringLiteral("ME306003")))
        return;
    CommonData* data = CommonData::instance();
    data->diagramFigures = m_selectedFigures;
    // Unlike the result list, the diagram gets the keys with their figure number, next to the
    // picked figures.
    data->handoverCodes = m_partKeys;
    lockControls(false);
    openKmainScreen(this, QStringLiteral("G30400"), 1, 0);
}

void G30600Ctrl::stepSection(bool forward)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lockControls(true);
    // From section 2 this goes to 3 or 1. A target outside the table is passed over, so there is
    // no wrapping round at either end.
    const int target = m_current + (forward ? 1 : -1);
    // The table has no entries until makeThumbnails has run, and until then there is nothing to
    // step to.
    if (!m_sectionTable || !m_figureTable || m_sectionTable->imageDefs().isEmpty()) {
        qWarning("ERROR: G30600Ctrl::fkeyEvent pDefList is NULL.");
    } else if (target >= 0 && target < m_sectionTable->imageDefs().size()) {
        cellClickedSVG(m_sectionTable->imageDefs().at(target));
        m_sectionTable->focusImage(target);
    }
    lockControls(false);
    QApplication::restoreOverrideCursor();
    updateKeys(false);
}

void G30600Ctrl::fkeyEvent(int key)
{
    if (m_sections.isEmpty() || !m_book)
        return;
    m_workFileFailed = false;
    ButtonBar* keys = getButtonBar();
    // Menu items come through here too, so a disabled button also stops its menu item. A key
    // without a button is let through.
    if (QPushButton* b = keys ? keys->getButton(key) : nullptr; b && !b->isEnabled())
        return;
    bool keepMessage = false;
    switch (key) {
    case 1:
        // The box returns 0 for its first button, so only a yes prints.
        if (showMessageBox(getScreenTitle(), QStringLiteral("MB306001"), QCoreApplication::translate("G30600", "はい"),
                           QCoreApplication::translate("G30600", "いいえ"))
            == 0)
            print();
        break;
    case 2:
        lockControls(true);
        if (m_view)
            m_view->zoomIn();
        lockControls(false);
        break;
    case 3:
        if (m_view)
            m_view->zoomOut();
        break;
    case 4:
        if (m_view)
            m_view->zoomFit();
        break;
    case 5:
        if (m_view) {
            m_view->onChangeShowMap();
            if (m_view->canvas())
                m_view->canvas()->redrawView();
        }
        break;
    case 6:
        fullScreen();
        break;
    case 8:
        QApplication::setOverrideCursor(Qt::WaitCursor);
        lockControls(true);
        previousHit();
        lockControls(false);
        QApplication::restoreOverrideCursor();
        break;
    case 9:
        QApplication::setOverrideCursor(Qt::WaitCursor);
        lockControls(true);
        nextHit();
        lockControls(false);
        QApplication::restoreOverrideCursor();
        break;
    // F10 and F11 return without the refresh at the end: either another screen is being opened, or
    // readyToHandOver has set the keys and its message must stay.
    case 10:
        handToResultList();
        return;
    case 11:
        handToDiagram();
        return;
    case 12:
        switchLevel();
        break;
    default:
        break;
    }
    updateKeys(keepMessage);
}

void G30600Ctrl::menuEvent(int itemId)
{
    m_workFileFailed = false;
    // Items that have a function key are passed on as that key, which keeps the check for a
    // disabled button in one place.
    switch (itemId) {
    case ItemPrintDiagram:
    case ItemPrint:
        fkeyEvent(1);
        return;
    case ItemZoomIn:
        fkeyEvent(2);
        return;
    case ItemZoomOut:
        fkeyEvent(3);
        return;
    case ItemWhole:
        fkeyEvent(4);
        return;
    case ItemMapOff:
    case ItemMapOn:
        fkeyEvent(5);
        return;
    case ItemFullOn:
    case ItemFullOff:
        fkeyEvent(6);
        return;
    case ItemPreviousPage:
        fkeyEvent(8);
        return;
    case ItemNextPage:
        fkeyEvent(9);
        return;
    case ItemDone:
        fkeyEvent(10);
        return;
    case ItemDiagram:
        fkeyEvent(11);
        return;
    case ItemLevel:
        fkeyEvent(12);
        return;
    case ItemClear:
        if (!m_sections.isEmpty())
            clearAll();
        return;
    case ItemVehicle:
        openKmainScreen(this, QStringLiteral("G80200"), 0, 0);
        return;
    case ItemPreviousSection:
        stepSection(false);
        return;
    case ItemNextSection:
        stepSection(true);
        return;
    case ItemBack:
        prevscreen(0);
        return;
    case ItemBusinessMenu:
        gotoStartScreen();
        return;
    case ItemRoute:
        openKmainScreen(this, QStringLiteral("G30200"), 1, 0);
        return;
    case ItemHardCopy:
        runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 3"), ProgramRequest::StartAndGoOn));
        return;
    case ItemHelp:
        openKmainScreen(this, QStringLiteral("G80400"), 0, 0);
        return;
    default:
        updateKeys(false);
        return;
    }
}

void G30600Ctrl::escapePressed()
{
    // Escape closes one open reference at a time and leaves the screen only when none is left.
    if (m_book && m_book->HasHitIndex()) {
        stepBack();
        updateKeys(false);
        if (ButtonBar* keys = getButtonBar())
            keys->setButtonEnabled(2, true);
        return;
    }
    prevscreen(0);
}

void G30600Ctrl::homePressed() { menuEvent(ItemBusinessMenu); }

void G30600Ctrl::screenRestored(QString)
{
    // The controls may still be as they were when the screen was left, so they are unlocked and
    // then set to the present state.
    lockControls(false);
    updateKeys(false);
}

void G30600Ctrl::focusChanged(QWidget* widget, bool in)
{
    // Wherever the focus goes, the scrolling keys have to reach eventFilter. Installing the filter
    // again on the same widget does not add it twice; Qt just moves it to the front.
    if (in && widget)
        widget->installEventFilter(this);
}

bool G30600Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    // The release of whichever key clears the flag that Shift sets on the canvas below. The event
    // itself goes on as usual.
    if (event->type() == QEvent::KeyRelease) {
        if (m_view && m_view->canvas())
            m_view->canvas()->setFlag(false);
        return WindowBaseController::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return WindowBaseController::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->modifiers() & Qt::ShiftModifier) {
        if (m_view && m_view->canvas())
            m_view->canvas()->setFlag(true);
        return WindowBaseController::eventFilter(watched, event);
    }
    if (!m_view)
        return WindowBaseController::eventFilter(watched, event);
    if (k->modifiers() & Qt::AltModifier) {
        // The numbers are the directions scrollStep takes: 0 left, 1 up, 2 right, 3 down. Other
        // keys with Alt give -1 and are passed on.
        const int direction = k->key() == Qt::Key_Left ? 0 : k->key() == Qt::Key_Up ? 1
                            : k->key() == Qt::Key_Right ? 2 : k->key() == Qt::Key_Down ? 3 : -1;
        if (direction >= 0) {
            m_view->scrollStep(0, direction);
            return true;
        }
        return WindowBaseController::eventFilter(watched, event);
    }
    // Page Up, End and Page Down use the same direction numbers with 1 as first argument, so End
    // goes right. Home is not a scrolling key but leads to the business menu. Returning true keeps
    // the focused widget from using the key as well.
    switch (k->key()) {
    case Qt::Key_PageUp:
        m_view->scrollStep(1, 1);
        return true;
    case Qt::Key_End:
        m_view->scrollStep(1, 2);
        return true;
    case Qt::Key_PageDown:
        m_view->scrollStep(1, 3);
        return true;
    case Qt::Key_Home:
        menuEvent(ItemBusinessMenu);
        return true;
    default:
        return WindowBaseController::eventFilter(watched, event);
    }
}

void G30600Ctrl::customEvent(QEvent* event)
{
    // The first thumbnails are made here, after the constructor has finished; events of other
    // types belong to the base class.
    if (event->type() == kConvert)
        makeThumbnails();
    else if (event->type() == kUpdateControls)
        updateKeys(false);
    else
        WindowBaseController::customEvent(event);
}
