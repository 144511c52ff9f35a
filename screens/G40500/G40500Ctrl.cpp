/*
 * Lists the rows of the campaign's option file in a table and serves the list print and the moves
 * to related screens. The constructor opens the reader and calls appendRow for each file row. The
 * reader is kept afterwards because the photo field is not in the table and sendTo takes it from
 * the file. printJob works from the table's texts instead and breaks the long ones anew for paper.
 * The function keys and the menu meet in menuEvent, so both ways do the same work.
 */
#include "G40500Ctrl.h"

#include "G40500.h"
#include "NkovText.h"
#include "PartListCommon.h"

#include "ButtonBar.h"
#include "Fonts.h"
#include "KmainMenus.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"
#include "WindowBase.h"

#include "CSVReader.h"
#include "CommonData.h"

#include "Paths.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

KALDOR_KMAIN_SCREEN(G40500, G40500, G40500Ctrl)

namespace {

using namespace kmainmenus;
// menuEvent handles these in one switch with the shared items from kmainmenus, so the numbers must
// not collide with those.
enum OwnItem { ItemVehicle = 14, ItemInput = 15, ItemFigure = 16, ItemCampaign = 17 };
// The column labels, widths, row texts and print widths are all listed in this order; a new column
// has to be added to each of them.
enum Column { ColNo, ColSePart, ColPeriod, ColQuantity, ColOePart, ColName, ColNotes, ColModels, Columns };

// The option file's fields.
enum Field { FNo = 1, FFrom = 4, FTo = 5, FName = 6, FSePart = 7, FOePart = 8, FQuantity = 9, FNotes = 10,
             FModels = 11, FPhoto = 12 };

// The least height of one text line; appendRow uses the font's height when that is larger.
constexpr int kLineHeight = 17;

} // namespace

G40500Ctrl::G40500Ctrl(WindowBase* window) : WindowBaseController(window)
{
    ui = qobject_cast<G40500*>(form());
    kmainmenus::addMenus(*this, {{"MN102", ItemInput}, {"MN103", ItemFigure}, {"MN104", ItemCampaign}, {"MN101", ItemVehicle}},
             WithStart | WithPrint | WithHelp);
    if (!ui)
        return;

    Table2* t = ui->table1;
    createSpecialTableHandler(t, SpecialTableHandler::NoSelection);
    const bool small = Fonts::isSmallScreen();
    for (QLabel* l : {ui->LB001_NODC, ui->LB002_NODC, ui->LB003_NODC, ui->LB004_NODC, ui->LB005_NODC}) {
        QFont f = l->font();
        f.setPointSize(l == ui->LB001_NODC ? (small ? 14 : 18) : (small ? 8 : 12));
        l->setFont(f);
    }
    t->setHighlightCurrentLine(false);
    // The list font, whose line height the row heights follow.
    t->setFont(Fonts::listFont());
    t->setNumRows(0);
    t->setNumCols(Columns);
    t->setColumnLabels({tr("NO"), tr("SE PART NO"), tr("PROD DATE"), tr("Q'TY"), tr("OE PART NO"), tr("PART NAME"),
                        tr("NOTES"), tr("MODELS")});
    // A 0 means that no width is set; that column stretches over the remaining space instead.
    const int widths[] = {31, 130, 88, 43, 139, 184, 167, 0};
    for (int c = 0; c < Columns; ++c) {
        t->setColumnReadOnly(c, true);
        t->setColumnStretchable(c, c == ColModels);
        if (widths[c] > 0)
            t->setColumnWidth(c, widths[c]);
    }
    t->clearSelection();

    CommonData* data = CommonData::instance();
    ui->LB001_NODC->setText(data->carNameList.value(0));
    // The text is measured in the label's font, so the point size must have been set before this.
    ui->LB002_NODC->setText(nkov::wrapToWidth(data->nkovCampaignName, small ? 392 : 490, ui->LB002_NODC->font()));
    ui->LB004_NODC->setText(data->nkovCampaignDate);

    // Opened before the rows are added, since appendRow reads through this member.
    csvReader = std::make_unique<CCSVReader>(kaldor::resolvePath(data->nkovCampaignFile), 0, QStringList(), false, 0);
    const unsigned rows = csvReader->rowCount();
    for (unsigned r = 0; r < rows; ++r) {
        appendRow(r);
        t->clearSelection();
        showMessage(QStringLiteral("MG405001"));
    }
    if (rows == 0)
        screenMenuBar()->setItemEnabled(PrintMenu, ItemPrint, false);
    if (rows > 1) {
        // The photo screen has something to show when any option names a
        // photo, the first one included.
        bool photo = false;
        // Stops at the first option that names a photo; one is enough to switch on key and menu
        // item.
        for (unsigned r = 0; r < rows && !photo; ++r)
            photo = !csvReader->at(r, FPhoto).isEmpty();
        if (ButtonBar* keys = getButtonBar())
            keys->setButtonEnabled(10, photo);
        screenMenuBar()->setItemEnabled(FunctionMenu, ItemFigure, photo);
    }
    t->setCurrentCell(0, 0);
    t->installEventFilter(this);
}

// Defined here and not in the header, because the unique_ptr needs the complete CCSVReader type to
// delete it and the header only declares that class.
G40500Ctrl::~G40500Ctrl() = default;

// Adds one table row at the end. Long texts get fixed breaks, so a name of 45 characters becomes
// lines of 20, 20 and 5, and the row is made high enough for the column with the most lines.
void G40500Ctrl::appendRow(unsigned fileRow)
{
    Table2* t = ui->table1;
    const CCSVReader& f = *csvReader;
    // A small screen outside the domestic package gets shorter lines for notes and models, 18 and
    // 21 characters instead of 20 and 24.
    const bool narrow = !isDomesticPackage() && Fonts::isSmallScreen();
    const QString texts[Columns] = {
        f.at(fileRow, FNo),
        f.at(fileRow, FSePart),
        f.at(fileRow, FFrom) + QStringLiteral("-\n ") + f.at(fileRow, FTo),
        f.at(fileRow, FQuantity),
        nkov::breakEvery(f.at(fileRow, FOePart), 15),
        nkov::breakEvery(f.at(fileRow, FName), 20),
        nkov::breakEvery(f.at(fileRow, FNotes), narrow ? 18 : 20),
        nkov::breakEvery(f.at(fileRow, FModels), narrow ? 21 : 24),
    };
    const int r = t->numRows();
    t->setNumRows(r + 1);
    int lines = 1;
    for (int c = 0; c < Columns; ++c) {
        const int align = (c == ColNo || c == ColQuantity ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        t->setItem(r, c, new FormattedTableItem(t, QTableItem::WhenCurrent, QString(), align));
        t->setText(r, c, texts[c]);
        // Only the columns whose texts were given breaks above can need more than one line.
        if (c == ColPeriod || c >= ColOePart)
            lines = std::max<int>(lines, int(partlists::splitLines(texts[c]).size()));
    }
    // With a font height of 15 and three lines this gives 17 * 3 = 51; with a font height of 20 it
    // gives 60.
    t->setRowHeight(r, std::max(kLineHeight, QFontMetrics(t->font()).height()) * lines);
}

// ---- the list print --------------------------------------------------------------------

QByteArray G40500Ctrl::printJob()
{
    using partlists::field;
    Table2* t = ui->table1;
    QByteArray out = partlists::printHead(this, 139);
    out += field(ui->LB001_NODC->text(), 20) + field(CommonData::instance()->nkovCampaignName, 44)
           + field(ui->LB004_NODC->text(), 20) + "\n\n";
    // Each width is that of the data field below plus its separating blank, such as 3 + 1 = 4 for
    // the number and 15 + 1 = 16 for the OE part; the last column has no blank after it. Both sets
    // must change together or the headings no longer stand over their columns.
    const int headWidths[Columns] = {4, 15, 10, 5, 16, 21, 26, 52};
    for (int c = 0; c < Columns; ++c)
        out += field(t->horizontalHeaderItem(c) ? t->horizontalHeaderItem(c)->text() : QString(), headWidths[c]);
    out += "\n</head>\n<list>\n";

    // The screen's breaks are removed first, or they would stay in the middle of the newly broken
    // lines. A name of 20 characters fills one line on the screen but prints as 19 and 1.
    auto rebroken = [](QString text, int n) {
        text.remove(QLatin1Char('\n'));
        return partlists::splitLines(nkov::breakEvery(text, n));
    };
    for (int r = 0; r < t->numRows(); ++r) {
        const QStringList period = partlists::splitLines(t->text(r, ColPeriod));
        // Keeps the screen's breaks, since the 15 characters used there are also the print field's
        // width.
        const QStringList oePart = partlists::splitLines(t->text(r, ColOePart));
        const QStringList name = rebroken(t->text(r, ColName), 19);
        const QStringList notes = rebroken(t->text(r, ColNotes), 24);
        const QStringList models = rebroken(t->text(r, ColModels), 51);
        // The 1 makes sure that an option prints at least one line, even if all its split texts
        // are empty.
        const qsizetype lines = std::max({qsizetype(1), period.size(), oePart.size(), name.size(), notes.size(),
                                          models.size()});
        for (qsizetype i = 0; i < lines; ++i) {
            const bool first = i == 0;
            out += field(first ? t->text(r, ColNo) : QString(), 3) + ' ';
            out += field(first ? t->text(r, ColSePart) : QString(), 14) + ' ';
            // Past the end of a list, value gives an empty string, so shorter columns print as
            // blanks beside longer ones.
            out += field(period.value(i), 9) + ' ';
            out += field(first ? t->text(r, ColQuantity) : QString(), 4) + ' ';
            out += field(oePart.value(i), 15) + ' ';
            out += field(name.value(i), 20) + ' ';
            out += field(notes.value(i), 25) + ' ';
            out += field(models.value(i), 52) + '\n';
        }
        out += '\n';
    }
    out += "</list>";
    return out;
}

void G40500Ctrl::printText()
{
    // A job that cannot be written is reported and nothing is started.
    partlists::printList(this, QStringLiteral("G40500"), printJob(), QStringLiteral("ME405002"));
}

// Asks first and prints only when the box returns 0; printText prints without asking.
void G40500Ctrl::printList()
{
    const QString caption = getWindowBase() ? getWindowBase()->caption() : QString();
    if (showMessageBox(caption, QStringLiteral("MB405001"), QCoreApplication::translate("G40500", "Yes"),
                       QCoreApplication::translate("G40500", "No"))
        != 0)
        return;
    printText();
}

// ---- the hand-over to the photo screen -------------------------------------------------

void G40500Ctrl::sendTo()
{
    NkovRecList& photos = CommonData::instance()->nkovPhotoList;
    for (unsigned r = 0; csvReader && r < csvReader->rowCount(); ++r)
        photos.append({csvReader->at(r, FNo), csvReader->at(r, FSePart), csvReader->at(r, FQuantity),
                       csvReader->at(r, FPhoto)});
}

// ---- screen slots --------------------------------------------------------------------

void G40500Ctrl::escapePressed() { prevscreen(0); }

void G40500Ctrl::homePressed() { menuEvent(ItemStart); }

// Highlights the current line only while the table has the focus; the event then goes on to the
// base class in any case.
bool G40500Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    if (ui && watched == ui->table1)
        nkov::highlightWhileFocused(ui->table1, event);
    return WindowBaseController::eventFilter(watched, event);
}

// F10 and F11 first let pending events be handled, for at most 500 ms, before the other screen is
// opened.
void G40500Ctrl::fkeyEvent(int key)
{
    if (key == 2) {
        menuEvent(ItemInput);
    } else if (key == 10) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 500);
        menuEvent(ItemFigure);
    } else if (key == 11) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 500);
        menuEvent(ItemCampaign);
    }
}

void G40500Ctrl::menuEvent(int itemId)
{
    switch (itemId) {
    case ItemInput:
        openKmainScreen(this, QStringLiteral("G30101"), 1, 0);
        break;
    case ItemFigure:
        // The photo list must be filled before the photo screen opens and can read it.
        sendTo();
        openKmainScreen(this, QStringLiteral("G40600"), 1, 0);
        break;
    case ItemCampaign:
        openKmainScreen(this, QStringLiteral("G40510"), 1, 0);
        break;
    case ItemVehicle:
        openKmainScreen(this, QStringLiteral("G80200"), 0, 0);
        break;
    case ItemBack:
        prevscreen(0);
        break;
    case ItemStart:
        gotoStartScreen();
        break;
    case ItemPrint:
        if (ui)
            printList();
        break;
    default:
        kmainmenus::hardCopyOrHelp(*this, itemId);
        break;
    }
}
