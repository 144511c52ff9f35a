/*
 * Lets the user pick sections from thumbnails on three tabs, mark parts in their drawings and hand
 * the marked sections to the next screen. The section lists are filled first, and each tab's
 * thumbnails and drawing pages follow their order, so one index serves all three. A click stores
 * the marks of the section on display, then shows the new one, whose drawing is copied out of an
 * archive when its file does not exist yet. Marks live in the drawing book while a section is
 * displayed, so they must be fetched before the display, the tab or the screen changes.
 */
#include "G30500Ctrl.h"

#include "G30500.h"

#include "ButtonBar.h"
#include "Fonts.h"
#include "KmainMenus.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "QemException.h"

#include "BitmapImgCell.h"
#include "CViewRegistry.h"
#include "CellImageDef.h"
#include "EMKIndexReader.h"
#include "ImgTableWidget.h"
#include "SVGBook.h"
#include "SVGWidget.h"

#include "qem_src0.h"
#include "qem_src7.h"

#include "Codec.h"
#include "FileWrite.h"
#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QtEndian>

#include <new>

KALDOR_KMAIN_SCREEN(G30500, G30500, G30500Ctrl)

namespace {

enum Menu { FunctionMenu = 7, BackMenu = 8, PrintMenu = 9, HelpMenu = 11 };
enum Item {
    ItemClear = 14,
    ItemPreviousGroup = 15,
    ItemNextGroup = 16,
    ItemDone = 17,
    ItemVehicle = 18,
    ItemBack = 34,
    ItemBusinessMenu = 35,
    ItemHardCopy = 55,
    ItemHelp = 94
};

// Indexed by the position of a block in the catalogue data, not by tab; build() translates them
// and may deal them out in another order.
const char* const kGroupCaptions[G30500Ctrl::kTabs] = {QT_TRANSLATE_NOOP("G30500Ctrl", "エクステリア・インテリア・エレクトリカル"),
                                                       QT_TRANSLATE_NOOP("G30500Ctrl", "エンジン・ドライブトレイン"),
                                                       QT_TRANSLATE_NOOP("G30500Ctrl", "ステアリング・ブレーキ・サスペンション")};
// Object names of the form's widgets, one per tab in tab order; they must match the Designer form,
// since build() looks the widgets up by these strings.
const char* const kThumbnailAreas[G30500Ctrl::kTabs] = {"groupBox0_NOBG", "groupBox1_NOBG", "groupBox2_NOBG"};
const char* const kPreviewAreas[G30500Ctrl::kTabs] = {"groupBox000", "groupBox111", "groupBox222"};
const char* const kDrawingAreas[G30500Ctrl::kTabs] = {"groupBox00", "groupBox11", "groupBox22"};
const char* const kCaptionLabels[G30500Ctrl::kTabs] = {"LB0040_NOBG", "LB0041_NOBG", "LB0042_NOBG"};

// The status for a read that found nothing. It is tested beside the return value, because a read
// can report success and still leave this status.
constexpr int kNoData = 1000;


// Reads the status left by the preceding QEM call, so it has to be asked before another QEM call
// is made. The detail, source and text are dropped.
int errorStatus()
{
    int detail = 0;
    QString source, text;
    return QEM_GetErrorStatus(&detail, &source, &text);
}

// Does not return. Callers pass their own __LINE__, so the exception names the place where the
// creation failed and not this helper.
[[noreturn]] void creationFailed(int line)
{
    throw QEM_Exception(5035, line, QStringLiteral("G30500Ctrl.cpp"), QStringLiteral("G30500Ctrl"));
}

QString noIllustration() { return QStringLiteral("<No illust>"); }

// A picture of the archive scaled into the box, or null.
QPixmap scaledPicture(CEMKIndexReader* reader, const QString& key, const QSize& box)
{
    if (!reader)
        return QPixmap();
    // The reader hands over ownership of the image, so the pointer frees it on both returns below.
    std::unique_ptr<QImage> image(reader->getPixmap(key));
    if (!image || image->isNull())
        return QPixmap();
    // The picture is stretched to fill the box exactly; its proportions are not kept.
    return QPixmap::fromImage(image->scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace

// ---- names -----------------------------------------------------------------------------------

QString G30500Ctrl::wrapCaption(const QString& name)
{
    if (kaldor::byteWidth(name) < 91)
        return name;
    const QString head = kaldor::cutToBytes(name, 94);
    // A break is added only if the cut left something over. A name of 100 single-byte characters
    // becomes 94, a line break and 6; one of 92 fits into the cut whole and stays on one line.
    return head.size() < name.size() ? head + QLatin1Char('\n') + name.mid(head.size()) : name;
}

QString G30500Ctrl::sectionFileName(const QString& catalogCode, const QString& illustrationCode)
{
    // The code comes from the catalogue data and names a file that is kept
    // for later displays: letters and digits only.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]+$"));
    const QString code = illustrationCode.trimmed();
    const QString catalogue = catalogCode.left(6).trimmed();
    // A part that is empty after trimming, or holds a character such as a dot or a slash, gives a
    // null string, so no path can be built from it.
    if (!plain.match(code).hasMatch() || !plain.match(catalogue).hasMatch())
        return QString();
    // Catalogue "ABC123X" with code " 0101 " gives "../TEMP/BEM_ABC123_0101.bvg": the catalogue
    // part is cut to six characters and the code is trimmed.
    return QStringLiteral("../TEMP/BEM_") + catalogue + QLatin1Char('_') + code + QStringLiteral(".bvg");
}

// ---- construction ----------------------------------------------------------------------------

G30500Ctrl::G30500Ctrl(WindowBase* window) : WindowBaseController(window)
{
    CommonData* data = CommonData::instance();
    // value(0) yields an empty string for an empty list, where at(0) would not be allowed.
    catalogCode = data->catalogCodeList.value(0);
    qualifier = data->cdNumberList.value(0);
    groupOrder = data->sectionGroupOrder;
    tabs = child<QTabWidget>("tabWidget1");
    // Without data the screen is left before menus and tab signals are set up; the noData flag
    // then keeps tabChanged() and fkeyEvent() from acting.
    if (!build()) {
        leaveForNoData();
        return;
    }

    addMenu(QStringLiteral("MN100"), FunctionMenu);
    addSubmenu(QStringLiteral("MN101"), FunctionMenu, ItemClear);
    addSubmenu(QStringLiteral("MN102"), FunctionMenu, ItemPreviousGroup);
    addSubmenu(QStringLiteral("MN103"), FunctionMenu, ItemNextGroup);
    addSubmenu(QStringLiteral("MN104"), FunctionMenu, ItemDone);
    addSubmenu(QStringLiteral("MN105"), FunctionMenu, ItemVehicle);
    addMenu(QStringLiteral("MN200"), BackMenu);
    addSubmenu(QStringLiteral("MN201"), BackMenu, ItemBack);
    addSubmenu(QStringLiteral("MN202"), BackMenu, ItemBusinessMenu);
    addMenu(QStringLiteral("MN300"), PrintMenu);
    addSubmenu(QStringLiteral("MN302"), PrintMenu, ItemHardCopy);
    addMenu(QStringLiteral("MN500"), HelpMenu);
    addSubmenu(QStringLiteral("MN500"), HelpMenu, ItemHelp);
    showMessage(QStringLiteral("MG305000"));
    setGroupKeys(0);

    if (tabs) {
        connect(tabs, &QTabWidget::currentChanged, this, [this](int i) { tabChanged(tabs->widget(i)); });
        // The filter goes on the tab widget and its present descendants, the tab bar and the
        // widgets made by build() among them, which is why this follows build(). Widgets added
        // later are not covered.
        tabs->installEventFilter(this);
        for (QWidget* w : tabs->findChildren<QWidget*>())
            w->installEventFilter(this);
    }
    if (thumbnails[0])
        thumbnails[0]->focusCellNum(0);
}

// The books are owned here and deleted here; the preview labels belong to their frames and go with
// them.
G30500Ctrl::~G30500Ctrl()
{
    for (SVGBook* b : books)
        delete b;
}

// Returns false when the catalogue lacks data and throws when a widget cannot be made. The steps
// depend on each other: the block order decides the captions and the section lists, the lists fill
// the tables and books, and the picture reader must exist before the first thumbnail page is
// shown.
bool G30500Ctrl::build()
{
    QList<QEM_BlockNoRec> blockRecords;
    const bool blocksRead = QEM_GetBlockNo(catalogCode, blockRecords);
    if (!blocksRead || errorStatus() == kNoData)
        return false;
    QStringList blocks;
    for (const QEM_BlockNoRec& r : std::as_const(blockRecords))
        blocks << kaldor::decode8(r.raw.left(4));

    // Tab captions: by the chosen group order when it names three groups,
    // else in the order of the data.
    QString captionsOfTabs[kTabs];
    for (int t = 0; t < kTabs; ++t)
        captionsOfTabs[t] = QCoreApplication::translate("G30500Ctrl", kGroupCaptions[t]) + QStringLiteral("  ");
    if (groupOrder.size() == kTabs) {
        QStringList ordered;
        QString reordered[kTabs];
        for (int t = 0; t < kTabs; ++t) {
            // With the data order A, B, C and the chosen order C, A, B, tab 0 finds C at 2 and
            // takes the third caption, tab 1 the first and tab 2 the second. A group that is not
            // in the data leaves its tab's caption empty.
            const int at = blocks.indexOf(groupOrder.at(t));
            if (at >= 0 && at < kTabs)
                reordered[t] = captionsOfTabs[at];
            ordered << groupOrder.at(t);
        }
        for (int t = 0; t < kTabs; ++t)
            captionsOfTabs[t] = reordered[t];
        // The blocks must follow the same order as the captions, since the lists below are filled
        // by tab number.
        blocks = ordered;
    }
    if (tabs)
        for (int t = 0; t < kTabs && t < tabs->count(); ++t)
            tabs->setTabText(t, captionsOfTabs[t]);

    QList<QEM_BuiBunruiRec> middles;
    const bool middlesRead = QEM_Buityubunrui(catalogCode, blocks.value(0), QStringLiteral("A1"), middles);
    if (!middlesRead || errorStatus() == kNoData)
        return false;
    for (int t = 0; t < kTabs; ++t) {
        const QString block = t < blocks.size() ? blocks.at(t) : QString();
        for (const QEM_BuiBunruiRec& m : std::as_const(middles)) {
            // A tab without a block stays empty, even if a record has an empty parent code.
            // Records of other blocks are left to their own tabs.
            if (block.isEmpty() || m.parentCode != block)
                continue;
            QString name;
            const bool named = QEM_DaibunruiName(QString(), m.middleCode, name);
            // One middle group without a name ends the whole build, not just this entry.
            if (!named || errorStatus() == kNoData)
                return false;
            SectionEntry e;
            // The fields do not hold what their names suggest: code is the block, name the middle
            // group's code, file the illustration code (not a path) and key the readable name,
            // shown as thumbnail text and caption.
            e.code = m.parentCode;
            e.name = m.middleCode;
            e.file = m.imageKey;
            e.key = kaldor::cutToBytes(name, 120).trimmed();
            sections[t].append(e);
        }
    }

    const bool small = Fonts::isSmallScreen();
    const bool narrowCaption = isDomesticPackage() && getDataLang() == QLatin1String("02");
    for (int t = 0; t < kTabs; ++t) {
        QWidget* area = child<QWidget>(kThumbnailAreas[t]);
        auto* table = new (std::nothrow) ImgTableWidget(4, 1, 3, area);
        // The nothrow allocation turns lack of memory into null, so it ends in the same exception
        // as a missing frame.
        if (!table || !area)
            creationFailed(__LINE__);
        thumbnails[t] = table;
        table->setCellSize(small ? 185 : 200, 143);
        // Centred both ways (the alignment word 68 of the designed form).
        table->setCellTextLayout(0, int(Qt::AlignHCenter | Qt::AlignVCenter), narrowCaption ? 20 : 18);
        // The signal does not tell which tab it comes from, so each table gets its own slot, which
        // adds the tab number.
        connect(table, &ImgTableWidget::mouseOver, this,
                t == 0 ? &G30500Ctrl::mouseOver0 : t == 1 ? &G30500Ctrl::mouseOver1 : &G30500Ctrl::mouseOver2);
        connect(table, &ImgTableWidget::fkeyEvent, this, &G30500Ctrl::fkeyEvent);
        connect(table, &ImgTableWidget::escapePressed, this, &G30500Ctrl::escapePressed);
        connect(table, &ImgTableWidget::homePressed, this, &G30500Ctrl::homePressed);
        connect(table, &ImgTableWidget::imageNeeded, this, &G30500Ctrl::imgNeeded);
        connect(table, &ImgTableWidget::clicked, this, &G30500Ctrl::cellClicked);
        table->setExpectedCount(int(sections[t].size()));
        // Entries are added in list order, so an entry number of the table equals the section's
        // index; keepMarks() relies on this.
        for (const SectionEntry& e : std::as_const(sections[t]))
            table->addImage(e.file, e.key);
    }

    QStringList files;
    const bool indexed = QEM_GetEmokujiImageIndex(QStringLiteral("F086"), catalogCode, qualifier, &files);
    if (!indexed || errorStatus() == kNoData || files.isEmpty())
        return false;
    // The thumbnails lie in the archive named like the drawings' index, with
    // "BES" for "BEM", without its extension.
    QFileInfo master(kaldor::resolvePath(files.first()));
    QString stem = master.fileName();
    stem.replace(QStringLiteral("BEM"), QStringLiteral("BES"), Qt::CaseInsensitive);
    // An index file "BEM01.IA0" has become "BES01.IA0" and is cut at the first dot to "BES01"; a
    // name without a dot stays whole.
    stem = stem.left(stem.indexOf(QLatin1Char('.')) < 0 ? stem.size() : stem.indexOf(QLatin1Char('.')));
    pictures = std::make_unique<CEMKIndexReader>(master.path() + QLatin1Char('/') + stem, QStringLiteral(".ia0"));
    pictures->readIndexData();

    CViewRegistry* registry = CViewRegistry::instance();
    for (int t = 0; t < kTabs; ++t) {
        QWidget* previewArea = child<QWidget>(kPreviewAreas[t]);
        QWidget* drawingArea = child<QWidget>(kDrawingAreas[t]);
        captions[t] = child<QLabel>(kCaptionLabels[t]);
        auto* preview = previewArea ? new (std::nothrow) QLabel(previewArea) : nullptr;
        auto* view = drawingArea ? static_cast<SVGWidget*>(registry->create(drawingArea, "SVG_TYPE_NAKAMOKUJI"))
                                 : nullptr;
        auto* book = view ? new (std::nothrow) SVGBook(view) : nullptr;
        // The view is made only with its frame and the book only with its view, so this one test
        // catches a failure at any of these steps.
        if (!preview || !view || !book)
            creationFailed(__LINE__);
        preview->setAlignment(Qt::AlignCenter);
        preview->setAutoFillBackground(true);
        preview->setGeometry(0, 0, 776, 572);
        preview->hide();
        previews[t] = preview;
        auto* grid = new QGridLayout(drawingArea);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->addWidget(view, 0, 0);
        view->setSVGBook(book);
        views[t] = view;
        books[t] = book;
        // One page per section in list order, so a section's index is also its page number. The
        // file need not exist yet: DispSVGImage() fetches a missing one before it turns to the
        // page.
        for (const SectionEntry& e : std::as_const(sections[t])) {
            SVGItem item;
            item.setName(kaldor::resolvePath(sectionFileName(catalogCode, e.file)));
            SVGPage page;
            page.AddSVG(item);
            book->AddPage(page);
        }
        book->SetLevel(0);
    }
    // Only the first tab's thumbnails are requested now; the other tabs follow on their first
    // visit, in tabChanged().
    thumbnails[0]->showPage(0);
    return true;
}

void G30500Ctrl::leaveForNoData()
{
    // Set before leaving, so that events arriving while the screen closes already find it.
    noData = true;
    prevscreen(0);
}

// ---- thumbnails ------------------------------------------------------------------------------

void G30500Ctrl::imgNeeded(ImgCellBase* cell, CCellImageDef* def)
{
    // Cells of another kind cannot take a bitmap and are left as they are.
    auto* picture = qobject_cast<BitmapImgCell*>(cell);
    if (!picture || !def)
        return;
    const QSize box = Fonts::isSmallScreen() ? QSize(140, 67) : QSize(180, 115);
    const QPixmap p = scaledPicture(pictures.get(), def->imageKey, box);
    if (p.isNull())
        picture->setText(noIllustration());
    else
        picture->setPixmap(p.toImage());
}

void G30500Ctrl::mouseOver(int tab, CCellImageDef* def, bool over)
{
    QLabel* preview = previews[tab];
    if (!preview)
        return;
    if (!over || !def) {
        preview->hide();
        return;
    }
    const QSize box = Fonts::isSmallScreen() ? QSize(605, 407) : QSize(776, 525);
    const QPixmap p = scaledPicture(pictures.get(), def->imageKey, box);
    // A QLabel holds either text or a pixmap, so setting one removes what the previous thumbnail
    // left. The large picture is 525 high in a label of 572, so centring leaves about 23 pixels
    // above and below.
    if (p.isNull())
        preview->setText(noIllustration());
    else
        preview->setPixmap(p);
    preview->raise();
    preview->show();
}

void G30500Ctrl::mouseOver0(ImgCellBase*, CCellImageDef* def, bool over) { mouseOver(0, def, over); }
void G30500Ctrl::mouseOver1(ImgCellBase*, CCellImageDef* def, bool over) { mouseOver(1, def, over); }
void G30500Ctrl::mouseOver2(ImgCellBase*, CCellImageDef* def, bool over) { mouseOver(2, def, over); }

// ---- sections --------------------------------------------------------------------------------

int G30500Ctrl::sectionIndex(int tab, const QString& code) const
{
    // Compares illustration codes. If a code occurs twice in a tab, the first entry is taken; -1
    // means the tab does not have it.
    for (int i = 0; i < sections[tab].size(); ++i)
        if (sections[tab].at(i).file == code)
            return i;
    return -1;
}

void G30500Ctrl::cellClicked(CCellImageDef* def)
{
    showMessage(QStringLiteral("MG305000"));
    ImgTableWidget* table = thumbnails[currentTab];
    if (!def || !table)
        return;
    const int index = sectionIndex(currentTab, def->imageKey);
    if (index < 0)
        return;
    chosenIndex[currentTab] = index;
    const int entry = int(table->imageDefs().indexOf(def));
    // The section is already on display: only the marker is set again, and the drawing with its
    // current marks is not reloaded.
    if (tabReady[currentTab] && chosenIndex[currentTab] == shownIndex[currentTab]) {
        table->setMarker(def);
        table->unselectImage(entry);
        return;
    }
    // Must come before DispSVGImage(), which clears the book's selection. On a tab's first click
    // tabReady is still false, so nothing is stored and only the index moves on.
    keepMarks();
    showMessage(QStringLiteral("MG305000"));
    table->setMarker(def);
    table->unselectImage(entry);
    DispSVGImage();
    tabReady[currentTab] = true;
}

// Moves the marks from the book into the section on display, then makes the chosen section the
// displayed one. With 2 shown and 5 chosen, the book's keys go to section 2 and shownIndex becomes
// 5. Called without a new choice, it just refreshes the stored keys.
void G30500Ctrl::keepMarks()
{
    if (currentTab < 0 || currentTab >= kTabs) {
        qDebug("G30500Ctrl::keepMarks: no tab %d", currentTab);
        return;
    }
    const int t = currentTab;
    if (tabReady[t] && books[t] && shownIndex[t] >= 0 && shownIndex[t] < sections[t].size()) {
        SectionEntry& e = sections[t][shownIndex[t]];
        e.clearList();
        for (const QString& key : books[t]->GetSelectionList())
            e.addKey(key);
        if (ImgTableWidget* table = thumbnails[t]) {
            // A thumbnail appears selected exactly when its section has stored keys.
            if (e.keys.isEmpty())
                table->unselectImage(shownIndex[t]);
            else
                table->selectImage(shownIndex[t]);
        }
    }
    shownIndex[t] = chosenIndex[t];
}

void G30500Ctrl::DispSVGImage()
{
    const int t = currentTab;
    const int i = chosenIndex[t];
    SVGBook* book = books[t];
    if (!book || i < 0 || i >= sections[t].size())
        return;
    const SectionEntry& e = sections[t].at(i);
    const QString file = kaldor::resolvePath(sectionFileName(catalogCode, e.file));
    // A file from an earlier display is reused; the archive is read only when none exists.
    if (!file.isEmpty() && !QFileInfo::exists(file))
        extractSectionIllustration(t, i);
    // The old selection goes first, then the page turns, and only then are the stored keys put
    // back, so marks of the previous section do not carry over to this one.
    book->ClearSelection();
    book->SetCurrentPage(i);
    for (const QString& key : e.keys)
        book->AddKey(key);
    book->update();
    if (captions[t])
        captions[t]->setText(wrapCaption(e.key));
}

// Copies one drawing out of the archive into its own file. Returns false, without touching the
// target, if the section, its record, the archive or part of the bytes cannot be had.
bool G30500Ctrl::extractSectionIllustration(int tab, int index)
{
    if (tab < 0 || tab >= kTabs || index < 0 || index >= sections[tab].size())
        return false;
    const QString code = sections[tab].at(index).file;
    const QString target = kaldor::resolvePath(sectionFileName(catalogCode, code));
    if (target.isEmpty())
        return false;
    QList<QEM_BuiImgRec> hits;
    QEM_GetBuiImgInfo(catalogCode, code, hits);
    // Fifteen bytes are the least that holds both numbers read below: the second starts at byte 11
    // and takes four.
    if (errorStatus() == kNoData || hits.isEmpty() || hits.first().raw.size() < 15)
        return false;
    const QByteArray& r = hits.first().raw;
    // Low byte first: 01 02 00 00 gives 513.
    const qint64 position = qFromLittleEndian<qint32>(r.constData() + 7);
    const qint64 length = qFromLittleEndian<qint32>(r.constData() + 11);
    QStringList files;
    if (!QEM_GetEmokujiImageIndex(QStringLiteral("F086"), catalogCode, qualifier, &files) || files.isEmpty()
        || errorStatus() == kNoData)
        return false;
    // The drawings lie in the file of the index's name with ".DAT" for ".IA0".
    QString archivePath = files.first();
    if (archivePath.endsWith(QStringLiteral(".IA0"), Qt::CaseInsensitive))
        archivePath = archivePath.left(archivePath.size() - 4) + QStringLiteral(".DAT");
    QFile archive(kaldor::resolvePath(archivePath));
    // Positions count from 1, so 513 means seeking to offset 512; anything below 1 would give a
    // negative offset.
    if (position < 1 || length <= 0 || !archive.open(QIODevice::ReadOnly) || !archive.seek(position - 1))
        return false;
    const QByteArray bytes = archive.read(length);
    if (bytes.size() != length)
        return false;
    // Replaced whole, so that a cut file never stands under the name that
    // later displays reuse.
    QDir().mkpath(QFileInfo(target).path());
    return kaldor::replaceFile(target, bytes);
}

// ---- tabs ------------------------------------------------------------------------------------

void G30500Ctrl::setGroupKeys(int tab)
{
    ButtonBar* keys = getButtonBar();
    MenuBar* mb = getMenuBar();
    if (keys) {
        // Key 7 is off on the first tab and key 8 on the last; the menu items below follow the
        // same limits. fkeyEvent() ignores a key whose button is disabled, so this governs the
        // keyboard too.
        keys->setButtonEnabled(7, tab != 0);
        keys->setButtonEnabled(8, tab != kTabs - 1);
    }
    if (mb) {
        mb->setItemEnabled(FunctionMenu, ItemPreviousGroup, tab != 0);
        mb->setItemEnabled(FunctionMenu, ItemNextGroup, tab != kTabs - 1);
    }
}

void G30500Ctrl::tabChanged(QWidget* page)
{
    if (noData || !tabs)
        return;
    showMessage(QStringLiteral("MG305000"));
    // Must run while currentTab still names the tab being left, as the marks are stored under it.
    keepMarks();
    const int t = tabs->indexOf(page);
    if (t < 0 || t >= kTabs)
        return;
    setGroupKeys(t);
    const QString mark = QStringLiteral(",%1").arg(t);
    // Visited tabs are noted as ",1" and ",2", so a page is requested once per tab. Tab 0 is left
    // out because build() has shown it.
    if (t > 0 && !visitedTabs.contains(mark)) {
        visitedTabs += mark;
        if (thumbnails[t])
            thumbnails[t]->showPage(0);
    }
    currentTab = t;
    // The focus moves to the first cell only on a tab that has already displayed a section, and
    // only if the last input was a mouse press.
    if (tabReady[t] && tabByMouse && thumbnails[t])
        thumbnails[t]->focusCellNum(0);
}

// Remembers whether the last input was mouse or keyboard. A filter sees the event before the
// widget does, so the flag is already right when that press changes the tab. The event itself is
// passed on to the base class.
bool G30500Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        tabByMouse = true;
    else if (event->type() == QEvent::KeyPress)
        tabByMouse = false;
    return WindowBaseController::eventFilter(watched, event);
}

// ---- keys and menus --------------------------------------------------------------------------

void G30500Ctrl::clearAll()
{
    // Stored keys and live selections are cleared together; otherwise keepMarks() would read the
    // old marks back from the book.
    for (int t = 0; t < kTabs; ++t) {
        for (SectionEntry& e : sections[t])
            e.clearList();
        if (books[t]) {
            books[t]->ClearSelection();
            books[t]->update();
        }
        if (thumbnails[t])
            thumbnails[t]->clearSelection();
    }
}

void G30500Ctrl::finish()
{
    // Fetches the marks of the section still on display; those of the other tabs were stored when
    // they were left.
    keepMarks();
    QList<SectionEntry>& out = CommonData::instance()->sectionSelection;
    out.clear();
    for (int t = 0; t < kTabs; ++t)
        for (SectionEntry e : std::as_const(sections[t]))
            if (!e.keys.isEmpty()) {
                // The section diagram reads the drawing from the file named
                // in the record's last text.
                e.extra = kaldor::resolvePath(sectionFileName(catalogCode, e.file));
                // The entry is a copy, so the path is set in the result and not in the screen's
                // own list.
                out.append(e);
            }
    // With nothing marked the screen stays open, but the selection from an earlier visit has
    // already been cleared.
    if (out.isEmpty()) {
        showMessage(QStringLiteral("ME305001"));
        return;
    }
    openKmainScreen(this, QStringLiteral("G30600"), 1, 0);
}

void G30500Ctrl::discard()
{
    for (int t = 0; t < kTabs; ++t) {
        sections[t].clear();
        // The table may be the sender of the key that leaves the screen.
        if (thumbnails[t])
            thumbnails[t]->deleteLater();
        // Null makes the checks in the other methods skip the table, which lives on until the
        // event loop deletes it.
        thumbnails[t] = nullptr;
    }
}

void G30500Ctrl::fkeyEvent(int key)
{
    if (noData)
        return;
    ButtonBar* keys = getButtonBar();
    // A disabled button blocks its key; if there is no button bar or no such button, the key goes
    // through.
    if (QPushButton* b = keys ? keys->getButton(key) : nullptr; b && !b->isEnabled())
        return;
    switch (key) {
    case 1:
        clearAll();
        break;
    case 7:
        // Only the tab is switched here; the currentChanged signal leads to tabChanged(), which
        // does the rest.
        if (tabs && tabs->currentIndex() > 0)
            tabs->setCurrentIndex(tabs->currentIndex() - 1);
        break;
    case 8:
        if (tabs && tabs->currentIndex() < kTabs - 1)
            tabs->setCurrentIndex(tabs->currentIndex() + 1);
        break;
    case 10:
        finish();
        break;
    default:
        break;
    }
}

void G30500Ctrl::menuEvent(int itemId)
{
    switch (itemId) {
    case ItemVehicle:
        // The lists are not discarded here, unlike on the way to the start screen.
        openKmainScreen(this, QStringLiteral("G80200"), 0, 0);
        break;
    case ItemBusinessMenu:
        discard();
        gotoStartScreen();
        break;
    default:
        // Pairs the menu items with the key numbers that fkeyEvent() handles: 1 clears, 7 and 8
        // change the group, 10 finishes.
        kmainmenus::screenItem(*this, itemId,
                               {{ItemClear, 1}, {ItemPreviousGroup, 7}, {ItemNextGroup, 8}, {ItemDone, 10}});
        break;
    }
}

// Leaves without storing marks, so the selection in CommonData stays as it was.
void G30500Ctrl::escapePressed()
{
    discard();
    prevscreen(0);
}

void G30500Ctrl::homePressed() { WindowBaseController::homePressed(); }
