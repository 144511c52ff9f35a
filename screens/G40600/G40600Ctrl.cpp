/*
 * Shows one photo a page together with the table of the options that use it. The constructor
 * gathers the distinct photo names from nkovPhotoList in the common data, and page is the index
 * into them for the picture, the table and the print. Turning a page changes page first, then the
 * state of F7 and F8 with their menu items, then the picture and the table. The print takes its
 * folder from the last showPhoto, so it needs a page shown before it. leaveTo empties
 * nkovPhotoList, from which disptable fills the table, and so belongs at the end of the screen's
 * life.
 */
#include "G40600Ctrl.h"

#include "G40600.h"
#include "NkovText.h"
#include "PartListCommon.h"

#include "ButtonBar.h"
#include "Fonts.h"
#include "KmainMenus.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "ProgramRunner.h"
#include "ScaledImage.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "MiscUtil.h"

#include "FileSettings.h"

#include "Clock.h"
#include "Codec.h"
#include "FileWrite.h"
#include "Paths.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>

KALDOR_KMAIN_SCREEN(G40600, G40600, G40600Ctrl)

namespace {

using namespace kmainmenus;
// The screen's own items "MN101" ... "MN105".
enum OwnItem { ItemVehicle = 14, ItemInput = 15, ItemPrevious = 16, ItemNext = 17, ItemBackToList = 18 };

// Both names are fixed, so a new print replaces the files of the one before.
const char kPhotoCopy[] = "../TEMP/G40600.bmp";
const char kPrintJob[] = "../TEMP/G40600.PRN";

} // namespace

G40600Ctrl::G40600Ctrl(WindowBase* window) : WindowBaseController(window)
{
    ui = qobject_cast<G40600*>(form());
    qDebug("G40600Start");
    kmainmenus::addMenus(*this, 5, WithStart | WithPrint | WithHelp);
    if (!ui)
        return;

    Table2* t = ui->table1;
    createSpecialTableHandler(t, SpecialTableHandler::NoSelection);
    t->setNumRows(0);
    t->setNumCols(3);
    t->setColumnLabels({tr("NO"), wrapHeader(tr("SE PART NO"), 18), tr("Q'TY")});
    for (int c = 0; c < 3; ++c) {
        t->setColumnReadOnly(c, true);
        // Column 1 takes the space the other two leave, which is why it gets no width below.
        t->setColumnStretchable(c, c == 1);
    }
    t->setColumnWidth(0, 35);
    t->setColumnWidth(2, 45);

    const bool small = Fonts::isSmallScreen();
    for (QLabel* l : {ui->LB001_NODC, ui->LB002_NODC, ui->LB003_NODC, ui->LB004_NODC, ui->LB005_NODC}) {
        QFont f = l->font();
        f.setPointSize(l == ui->LB001_NODC ? (small ? 14 : 18) : (small ? 8 : 12));
        l->setFont(f);
    }
    CommonData* data = CommonData::instance();
    ui->LB001_NODC->setText(data->carNameList.value(0));
    // The wrap measures in the label's font, so it has to come after the loop that sets the point
    // size. It keeps 20 pixels free: 490 leaves 470 for the text, 392 leaves 372.
    ui->LB002_NODC->setText(nkov::wrapToWidth(data->nkovCampaignName, small ? 392 : 490, ui->LB002_NODC->font()));
    ui->LB004_NODC->setText(data->nkovCampaignDate);
    qDebug("***kikan %s", qPrintable(data->nkovCampaignDate));
    showMessage(QStringLiteral("MG406001"));
    // This is only the state until the first showPhoto, which sets the item again on each of its
    // paths.
    screenMenuBar()->setItemEnabled(PrintMenu, ItemPrint, false);

    for (const NkovRec& r : data->nkovPhotoList)
        if (!r.photo.isEmpty() && !photoNames.contains(r.photo))
            photoNames << r.photo;
    // One more than there are photos: photos A, B, A give the names A and B and the count 3. The
    // last page is therefore photoCount - 2, here 1, and the printed total photoCount - 1, here 2.
    photoCount = int(photoNames.size()) + 1;
    qDebug("ImgNum=%d", photoCount);

    page = 0;
    showPhoto(0);
    disptable(0);
    if (photoNames.size() >= 2) {
        setItemEnabled(7, ItemPrevious, false);
    } else {
        setItemEnabled(7, ItemPrevious, false);
        setItemEnabled(8, ItemNext, false);
    }
    t->setCurrentCell(0, 0);
    t->installEventFilter(this);
}

G40600Ctrl::~G40600Ctrl() = default;

// Cuts from the front: it takes as many characters as fit, steps back to just after the last blank
// among them and goes on with the rest. "AB CD EF" at width 4 gives "AB ", "CD " and "EF". The
// width must hold at least one character of the text, since a piece of no characters would leave
// the rest unchanged and the loop without an end.
QString G40600Ctrl::wrapHeader(const QString& text, int width)
{
    QStringList out;
    for (QString line : text.split(QLatin1Char('\n'))) {
        while (kaldor::byteWidth(line) > width) {
            qsizetype cut = 0;
            while (cut < line.size() && kaldor::byteWidth(line.left(cut + 1)) <= width)
                ++cut;
            const qsizetype blank = line.left(cut).lastIndexOf(QLatin1Char(' '));
            // A blank at index 0 does not count, as a cut after it would give a line of that blank
            // alone.
            if (blank > 0)
                cut = blank + 1;
            out << line.left(cut);
            line = line.mid(cut);
        }
        out << line;
    }
    QString joined = out.join(QLatin1Char('\n'));
    // The replacement goes over the text once, so three breaks in a row come out as two.
    joined.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    if (joined.endsWith(QLatin1Char('\n')))
        joined.chop(1);
    return joined;
}

void G40600Ctrl::setItemEnabled(int key, int itemId, bool enabled)
{
    // Key and menu item must change together: 7 belongs to ItemPrevious and 8 to ItemNext. The key
    // bar may be missing, and then only the menu item is set.
    if (ButtonBar* keys = getButtonBar())
        keys->setButtonEnabled(key, enabled);
    screenMenuBar()->setItemEnabled(FunctionMenu, itemId, enabled);
}

// ---- the photo and its options ----------------------------------------------------------

void G40600Ctrl::showPhoto(int p)
{
    photoFolder = getFileSettings() ? getFileSettings()->getmstfilename(QStringLiteral("F301")) : QString();
    // An index outside the list gives an empty name and so ends as a missing photo.
    const QString name = photoNames.value(p);
    MenuBar* menu = screenMenuBar();
    // Only a plain file name of the photo folder is shown; anything else
    // counts as a missing photo.
    if (name.trimmed().isEmpty() || !kaldor::isSafeName(name) || photoFolder.isEmpty()) {
        showMessage(QStringLiteral("ME406001"));
        menu->setItemEnabled(PrintMenu, ItemPrint, false);
        ui->IM001->clear();
        ui->IM001->setText(QStringLiteral("<No Illust>"));
        return;
    }
    const QString path = kaldor::resolvePath(photoFolder + name);
    if (!QFileInfo::exists(path)) {
        showMessage(QStringLiteral("ME406001"));
        menu->setItemEnabled(PrintMenu, ItemPrint, false);
        return;
    }
    qDebug("ImgFileName=%s", qPrintable(path));
    // A file that exists may still not load as a picture; the print is released only once it has.
    if (ui->IM001->setImage(path, Qt::AlignCenter)) {
        menu->setItemEnabled(PrintMenu, ItemPrint, true);
    } else {
        ui->IM001->clear();
        ui->IM001->setText(QStringLiteral("<No Illust>"));
        menu->setItemEnabled(PrintMenu, ItemPrint, false);
    }
}

void G40600Ctrl::disptable(int p)
{
    Table2* t = ui->table1;
    t->setNumRows(0);
    // With no photo name at all this is empty on page 0, and the table then lists the records that
    // have no photo.
    const QString name = photoNames.value(p);
    const NkovRecList& records = CommonData::instance()->nkovPhotoList;
    for (const NkovRec& rec : records) {
        if (rec.photo != name)
            continue;
        const int r = t->numRows();
        t->setNumRows(r + 1);
        const QString texts[] = {rec.number, rec.sePartNo, rec.quantity};
        for (int c = 0; c < 3; ++c) {
            const int align = (c == 1 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop;
            t->setItem(r, c, new FormattedTableItem(t, QTableItem::WhenCurrent, QString(), align));
            t->setText(r, c, texts[c]);
        }
    }
    MiscUtil::enableIfRows(t);
}

void G40600Ctrl::previousPage()
{
    // The bound is tested here although the key is disabled on the first page, because fkeyEvent
    // passes key 7 on without asking for its state.
    if (page <= 0)
        return;
    MiscUtil::setWaitCursor(true);
    --page;
    // After a step back there is always a later page, so F8 needs no test.
    setItemEnabled(8, ItemNext, true);
    if (page == 0)
        setItemEnabled(7, ItemPrevious, false);
    showPhoto(page);
    disptable(page);
    MiscUtil::setWaitCursor(false);
}

void G40600Ctrl::nextPage()
{
    // With two photos photoCount is 3: page 0 may go on, page 1 may not. Without photos the limit
    // is -1 and the method returns at once.
    if (page >= photoCount - 2)
        return;
    MiscUtil::setWaitCursor(true);
    ++page;
    if (page > 0)
        setItemEnabled(7, ItemPrevious, true);
    if (page == photoCount - 2)
        setItemEnabled(8, ItemNext, false);
    showPhoto(page);
    disptable(page);
    MiscUtil::setWaitCursor(false);
}

// ---- the photo print ---------------------------------------------------------------------

QByteArray G40600Ctrl::printJob()
{
    QByteArray out;
    if (getScreenLang() == QLatin1String("02") || getPrintLang() == QLatin1String("02"))
        out += "encoding=Shift-JIS\n";
    const auto padded = partlists::field;
    const QDate d = kaldor::today();
    out += "printsize=0\n<list>\n" + padded(getScreenTitle(), 75)
           + QString::asprintf("%d/%02d/%02d\n\n", d.year(), d.month(), d.day()).toLatin1();
    // The campaign name comes from the common data and not from its label, whose text wrapToWidth
    // may have broken into lines that would split the head line.
    out += padded(ui->LB001_NODC->text(), 20) + padded(CommonData::instance()->nkovCampaignName, 44)
           + padded(ui->LB004_NODC->text(), 20) + "\n";
    out += QByteArray(86, '\n') + QByteArray(50, ' ');
    // The first of two photos prints as "-  1/  2-": page counts from 0 and photoCount is one too
    // high for a total.
    out += QString::asprintf("-%3d/%3d-\n\n</list>", page + 1, photoCount - 1).toLatin1();
    return out;
}

void G40600Ctrl::printPhoto()
{
    const QString name = photoNames.value(page);
    // The same name test as in showPhoto, as the name becomes part of the path that is copied.
    if (!kaldor::isSafeName(name))
        return;
    const QString copy = kaldor::resolvePath(QLatin1String(kPhotoCopy));
    if (QFile::exists(copy))
        QFile::remove(copy);
    if (MiscUtil::copyFile(kaldor::resolvePath(photoFolder + name), copy, 4096) != MiscUtil::CopyOk)
        return;
    const QByteArray job = printJob();
    // Photo and job are both in place before the question is asked; if either cannot be written,
    // the method ends without asking.
    if (!kaldor::replaceFile(kaldor::resolvePath(QLatin1String(kPrintJob)), job))
        return;
    const QString caption = getWindowBase() ? getWindowBase()->caption() : QString();
    // Any answer but the first button ends here and leaves the two files in the folder until the
    // next print replaces them.
    if (showMessageBox(caption, QStringLiteral("MB406001"), tr("Yes"), tr("No")) != 0)
        return;
    // The argument is the base name that the photo copy and the job share.
    runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 2 %1"), ProgramRequest::StartAndGoOn,
                              {QStringLiteral("G40600")}));
}

// ---- screen slots --------------------------------------------------------------------

void G40600Ctrl::leaveTo(const QString& screen)
{
    // An empty name goes back, "start" goes to the start screen and anything else is the screen to
    // open. G80200 is opened without this method, so the records stay in the common data on that
    // way.
    CommonData::instance()->nkovPhotoList.clear();
    if (screen.isEmpty())
        prevscreen(0);
    else if (screen == QLatin1String("start"))
        gotoStartScreen();
    else
        openKmainScreen(this, screen, 1, 0);
}

// Escape and home take the way over menuEvent so that they too pass through leaveTo.
void G40600Ctrl::escapePressed() { menuEvent(ItemBack); }

void G40600Ctrl::homePressed() { menuEvent(ItemStart); }

bool G40600Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    if (ui && watched == ui->table1)
        nkov::highlightWhileFocused(ui->table1, event);
    return WindowBaseController::eventFilter(watched, event);
}

void G40600Ctrl::fkeyEvent(int key)
{
    switch (key) {
    case 2:
        menuEvent(ItemInput);
        break;
    case 7:
        menuEvent(ItemPrevious);
        break;
    case 8:
        menuEvent(ItemNext);
        break;
    case 10:
        menuEvent(ItemBackToList);
        break;
    default:
        break;
    }
}

void G40600Ctrl::menuEvent(int itemId)
{
    // One test for all items, since paging and printing reach into the form.
    if (!ui)
        return;
    switch (itemId) {
    case ItemVehicle:
        openKmainScreen(this, QStringLiteral("G80200"), 0, 0);
        break;
    case ItemInput:
        leaveTo(QStringLiteral("G30101"));
        break;
    case ItemPrevious:
        previousPage();
        break;
    case ItemNext:
        nextPage();
        break;
    case ItemBackToList:
        leaveTo(QStringLiteral("G40500"));
        break;
    case ItemBack:
        leaveTo(QString());
        break;
    case ItemStart:
        leaveTo(QStringLiteral("start"));
        break;
    case ItemPrint:
        printPhoto();
        break;
    default:
        kmainmenus::hardCopyOrHelp(*this, itemId);
        break;
    }
}
