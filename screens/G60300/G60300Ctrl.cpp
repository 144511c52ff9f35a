/*
 * Lists the entries of a catalogue's contents file on pages of buttons and hands the marked ones
 * to the next screen. Entries are numbered from 1 across all pages: button k shows entry first + k
 * - 1, which is row n - 1 of the file. The selection list holds these numbers and outlives a page
 * change, while the button colours show only the current page; fillPage() rebuilds them from the
 * list. confirm() copies the marked entries to CommonData before it opens G60400.
 */
#include "G60300Ctrl.h"

#include "G60300.h"

#include "ButtonBar.h"
#include "KmainScreens.h"

#include "CSVReader.h"
#include "CommonData.h"
#include "MiscUtil.h"

#include <QStackedWidget>

#include <algorithm>

KALDOR_KMAIN_SCREEN(G60300, G60300, G60300Ctrl)

namespace {

const QColor kMarked(0, 0, 255);

} // namespace

G60300Ctrl::G60300Ctrl(WindowBase* window) : PlovScreenCtrl(window)
{
    ui = qobject_cast<G60300*>(form());
    if (!ui)
        return;
    QFont title = ui->LT001_NONE->font();
    title.setPointSize(24);
    ui->LT001_NONE->setFont(title);
    showMessage(QStringLiteral("MG603000"));
    addMenu(QStringLiteral("MN100"), FunctionMenu);
    addSubmenu(QStringLiteral("MN101"), FunctionMenu, ItemPreviousPage);
    addSubmenu(QStringLiteral("MN102"), FunctionMenu, ItemNextPage);
    addSubmenu(QStringLiteral("MN103"), FunctionMenu, ItemComplete);
    addSubmenu(QStringLiteral("MN104"), FunctionMenu, ItemIndex);
    addSubmenu(QStringLiteral("MN105"), FunctionMenu, ItemNotes);
    addCommonMenus(true);

    const PlovCatalogRecord* record = firstCatalog();
    // A missing record also gives an empty path, so the one check below covers both cases and
    // record is not null after it.
    const QString path = record ? plovFile(QStringLiteral("F210"), record->text[PlovCatalogRecord::Code]) : QString();
    if (path.isEmpty()) {
        prevscreen(0);
        return;
    }
    contents = std::make_unique<CCSVReader>(path, 0, QStringList(), true, 0);
    first = 1;
    setKeyEnabled(8, ItemPreviousPage, false);
    // A second page exists only if there are more entries than buttons; exactly kPerPage entries
    // leave F9 off.
    setKeyEnabled(9, ItemNextPage, rows() > kPerPage);
    if (record->text[PlovCatalogRecord::IndexPages].trimmed() == QLatin1String("0"))
        setKeyEnabled(11, ItemIndex, false);
    for (int k = 1; k <= kPerPage; ++k) {
        FormattedButton* b = button(k);
        b->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        b->setFlat(true);
        b->setAutoFillBackground(true);
    }
    fillPage();
}

G60300Ctrl::~G60300Ctrl() = default;

// Gives 0 until the contents file is loaded, so toggle() accepts no entry when the constructor has
// left early.
int G60300Ctrl::rows() const { return contents ? int(contents->rowCount()) : 0; }

// Child names carry a three-digit number: k = 7 finds "BT007", and stack() likewise finds "WS007".
FormattedButton* G60300Ctrl::button(int k) const
{
    return ui->findChild<FormattedButton*>(QStringLiteral("BT%1").arg(k, 3, 10, QLatin1Char('0')));
}

QStackedWidget* G60300Ctrl::stack(int k) const
{
    return ui->findChild<QStackedWidget*>(QStringLiteral("WS%1").arg(k, 3, 10, QLatin1Char('0')));
}

// Returns 0 for a widget that is none of the entry buttons; callers use that as "not an entry".
int G60300Ctrl::buttonNumber(const QObject* widget) const
{
    for (int k = 1; k <= kPerPage; ++k)
        if (widget == button(k))
            return k;
    return 0;
}

void G60300Ctrl::paint(FormattedButton* b, bool marked)
{
    QPalette p = b->palette();
    p.setColor(QPalette::Button, marked ? kMarked : QColor(Qt::white));
    p.setColor(QPalette::Window, marked ? kMarked : QColor(Qt::white));
    p.setColor(QPalette::ButtonText, marked ? QColor(Qt::white) : QColor(Qt::black));
    b->setPalette(p);
    b->update();
}

// The mark is read back from the colour set by paint(), so a button must have been painted before
// its state means anything.
bool G60300Ctrl::isMarked(const FormattedButton* b)
{
    return b->palette().color(QPalette::Button) != QColor(Qt::white);
}

void G60300Ctrl::fillPage()
{
    // Marks of the page shown before are wiped first, because the same buttons now stand for other
    // entries.
    for (int k = 1; k <= kPerPage; ++k)
        paint(button(k), false);
    button(1)->setFocus();
    for (int k = 1; k <= kPerPage; ++k) {
        const int n = first + k - 1;
        // Each stack starts on index 1 and moves to index 0 only if its button has an entry. The
        // loop goes on past the last entry so that the remaining stacks are set too.
        stack(k)->setCurrentIndex(1);
        if (n > rows())
            continue;
        stack(k)->setCurrentIndex(0);
        FormattedButton* b = button(k);
        QString text = MiscUtil::wrapText(contents->at(unsigned(n - 1), 1), kTextBytes);
        // The pieces come each behind a line feed.
        if (text.startsWith(QLatin1Char('\n')))
            text.remove(0, 1);
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        b->setFormattedText(text);
        if (selection.contains(n)) {
            paint(b, true);
            // With several marked entries on the page, the focus ends on the last of them; with
            // none it stays on button 1.
            b->setFocus();
        }
    }
}

void G60300Ctrl::previousPage()
{
    showMessage(QStringLiteral("MG603000"));
    if (first != 1)
        first -= kPerPage;
    fillPage();
    setKeyEnabled(8, ItemPreviousPage, first > kPerPage);
    setKeyEnabled(9, ItemNextPage, true);
}

void G60300Ctrl::nextPage()
{
    showMessage(QStringLiteral("MG603000"));
    first += kPerPage;
    fillPage();
    // first + kPerPage is the number of the next page's first entry, so F9 stays on only if that
    // entry exists. If two pages are exactly full, the second one switches it off.
    setKeyEnabled(9, ItemNextPage, rows() >= first + kPerPage);
    setKeyEnabled(8, ItemPreviousPage, true);
}

// Changes colour and selection together, so that the two agree. A button past the last entry is
// ignored, which keeps numbers above rows() out of the selection.
void G60300Ctrl::toggle(int k)
{
    FormattedButton* b = button(k);
    const int n = first + k - 1;
    if (!b || n > rows())
        return;
    if (!isMarked(b)) {
        paint(b, true);
        b->setFocus();
        if (!selection.contains(n))
            selection << n;
    } else {
        paint(b, false);
        selection.removeAll(n);
    }
}

// Fills three parallel lists, in which one index means the same entry, from columns 0, 1 and 2.
// With nothing marked it only shows a message, and the lists from an earlier confirmation stay.
void G60300Ctrl::confirm()
{
    if (selection.isEmpty()) {
        showMessage(QStringLiteral("ME603001"));
        return;
    }
    // In entry order: by number, also past entry 999.
    QList<int> sorted = selection;
    // A copy is sorted, so entries marked in the order 12, 3, 7 are handed over as 3, 7, 12 while
    // the selection keeps its own order.
    std::sort(sorted.begin(), sorted.end());
    CommonData* data = CommonData::instance();
    data->plovContentsCodes.clear();
    data->plovContentsTitles.clear();
    data->plovContentsRefs.clear();
    for (int n : sorted) {
        data->plovContentsCodes << contents->at(unsigned(n - 1), 0);
        data->plovContentsTitles << contents->at(unsigned(n - 1), 1);
        data->plovContentsRefs << contents->at(unsigned(n - 1), 2);
    }
    openKmainScreen(this, QStringLiteral("G60400"), 1, 0);
}

void G60300Ctrl::buttonClicked(QPushButton& b)
{
    if (const int k = buttonNumber(&b))
        toggle(k);
}

// Toggles the entry last focused and moves on, so that repeated Enter walks down the page. After
// the last button, or the last entry on a shorter page, it returns to button 1.
void G60300Ctrl::enterPressed()
{
    const int k = buttonNumber(ui->findChild<QObject*>(lastFocus));
    if (!k)
        return;
    toggle(k);
    const int n = first + k - 1;
    const int next = (k == kPerPage || n >= rows()) ? 1 : k + 1;
    button(next)->setFocus();
}

void G60300Ctrl::escapePressed() { prevscreen(0); }

void G60300Ctrl::homePressed() { gotoStartScreen(); }

void G60300Ctrl::fkeyEvent(int key)
{
    switch (key) {
    case 8:
        previousPage();
        break;
    case 9:
        nextPage();
        break;
    case 10:
        confirm();
        break;
    case 11:
        openKmainScreen(this, QStringLiteral("G60320"), 1, 0);
        break;
    case 12:
        openKmainScreen(this, QStringLiteral("G60310"), 1, 0);
        break;
    default:
        break;
    }
}

void G60300Ctrl::menuEvent(int itemId)
{
    // Maps the items to F8 to F12 by their distance from ItemPreviousPage. Their numbers must
    // therefore stay consecutive and in the order of the keys: previous, next, complete, index,
    // notes.
    if (itemId >= ItemPreviousPage && itemId <= ItemNotes)
        fkeyEvent(itemId - ItemPreviousPage + 8);
    else
        commonMenuItem(itemId);
}

void G60300Ctrl::focusChanged(QWidget* widget, bool in)
{
    if (in && widget)
        lastFocus = widget->objectName();
}

// Puts this screen's guidance back after a return from G60400; marks and page are left as they
// were.
void G60300Ctrl::screenRestored(QString from)
{
    if (from == QLatin1String("G60400"))
        showMessage(QStringLiteral("MG603000"));
}
