/*
 * Looks up the substitutes and the procurement numbers of a part and lists them in two tables on
 * stacked pages. A search starts from the three input fields or, when the result list handed a
 * part number over, from the constructor. searchHistory disables the controls, picks the look-ups
 * by currentPage and the configured mode, and leaves through successEnd, resultEnd, failureEnd or
 * stopEnd, which show the page and enable the controls again. matchState carries the outcome for a
 * wanted target from the look-ups back to searchHistory.
 */
#include "G80500Ctrl.h"

#include "G80500.h"
#include "PriceScreens.h"

#include "ButtonBar.h"
#include "KmainMenus.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "MiscUtil.h"
#include "RegExpValidatorFactory.h"

#include "qem_src6.h"

#include <QColor>
#include <QCoreApplication>
#include <QPalette>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

KALDOR_KMAIN_SCREEN(G80500, G80500, G80500Ctrl)

namespace {

using namespace kmainmenus;
// The screen's own items "MN101" ... "MN103".
enum OwnItem { ItemClear = 14, ItemSwitch = 15, ItemClose = 16 };
// HandOverSearch is no page of the stack but a marker for the constructor's search; searchHistory
// replaces it with a real page before an end method shows one.
enum Page { SubstitutePage = 0, ProcurementPage = 1, HandOverSearch = -1 };

constexpr int kWait = 100;

void prepareHistoryTable(Table2* t, const QStringList& labels, const QList<int>& widths)
{
    t->setNumRows(0);
    t->setNumCols(int(labels.size()));
    t->setColumnLabels(labels);
    for (int c = 0; c < labels.size(); ++c) {
        t->setColumnReadOnly(c, true);
        // The last column takes the remaining width, which is why the callers pass one width fewer
        // than labels.
        t->setColumnStretchable(c, c == labels.size() - 1);
        if (c < widths.size())
            t->setColumnWidth(c, widths.at(c));
    }
    // Column 1 holds the period or the switch date. It is filled like the others, so the column
    // numbers in putRow count it although it is hidden.
    t->hideColumn(1);
    t->setHighlightCurrentLine(false);
    QPalette p = t->palette();
    p.setColor(QPalette::Highlight, QColor(0, 0, 128));
    p.setColor(QPalette::HighlightedText, Qt::white);
    t->setPalette(p);
}

// The row must exist already: callers insert it or set the number of rows first. The default -1
// matches no column, so everything is then left-aligned.
void putRow(Table2* t, int row, const QStringList& texts, int rightColumn = -1)
{
    for (int c = 0; c < texts.size(); ++c) {
        const int align = (c == rightColumn ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        t->setItem(row, c, new FormattedTableItem(t, QTableItem::WhenCurrent, QString(), align));
        t->setText(row, c, texts.at(c));
    }
}

} // namespace

G80500Ctrl::G80500Ctrl(WindowBase* window) : WindowBaseController(window)
{
    ui = qobject_cast<G80500*>(form());
    if (WindowBase* w = getWindowBase())
        w->setFixedButtonWidth(1);
    hanbaiCode = getHanbaiCode();
    previousScreen = previousScreenName();

    kmainmenus::addMenus(*this, 3, WithHelp);
    if (!ui)
        return;

    prepareHistoryTable(ui->tableCho, {tr("品番"), tr("適用期間"), tr("カラー名")}, {150, 190});
    prepareHistoryTable(ui->tableDai, {tr("品番"), tr("切替日"), tr("個数"), tr("カラー名")}, {150, 150, 60});
    createSpecialTableHandler(ui->tableCho, SpecialTableHandler::NoSelection);
    createSpecialTableHandler(ui->tableDai, SpecialTableHandler::NoSelection);
    matchState = -1;
    // Typed searches start on the procurement page; F6 changes the page and with it the list that
    // is searched.
    currentPage = ProcurementPage;
    clearInput();

    QLineEdit* edits[] = {ui->IN001, ui->IN002, ui->IN003};
    for (QLineEdit* e : edits) {
        MiscUtil::setImeMode(e, 0);
        e->setValidator(CRegExpValidatorFactory::instance()->validator(QStringLiteral("([a-z]|[A-Z]|[0-9])+")));
    }
    // Connected before a handed-over number is filled in, so that setText below also passes
    // through the upper-casing of these slots.
    connect(ui->IN001, &QLineEdit::textChanged, this, &G80500Ctrl::EditChanged1);
    connect(ui->IN002, &QLineEdit::textChanged, this, &G80500Ctrl::EditChanged2);
    connect(ui->IN003, &QLineEdit::textChanged, this, &G80500Ctrl::EditChanged3);

    CommonData* data = CommonData::instance();
    const QString handed = data->historyPartNumber;
    if (!handed.isEmpty() && previousScreen == QLatin1String("G50100")) {
        // "123456789012" is split into "12345", "67890" and "12"; a number of ten characters
        // leaves IN003 empty.
        ui->IN001->setText(handed.left(5));
        ui->IN002->setText(handed.mid(5, 5));
        if (handed.size() > 10)
            ui->IN003->setText(handed.mid(10));
        currentPage = HandOverSearch;
        // Neither 1 nor 3, so a look-up that is not allowed or fails cannot pass for one that
        // found the target.
        matchState = 0;
        searchHistory();
    } else {
        ui->TableStack->setCurrentIndex(currentPage);
    }
    // Cleared only after the search, which reads both values itself; left in place, they would
    // start the same search when the screen is next opened from the result list.
    data->historyPartNumber.clear();
    data->historyTargetPartNumber.clear();
}

G80500Ctrl::~G80500Ctrl() = default;

// ---- texts ---------------------------------------------------------------------------

QString G80500Ctrl::hyphenated(const QString& partNo)
{
    QString out = partNo;
    // The rear hyphen goes in first, since one at 5 would shift position 10: "123456789012"
    // becomes "1234567890-12" and then "12345-67890-12". Five characters or fewer stay unchanged.
    if (out.size() > 10)
        out.insert(10, QLatin1Char('-'));
    if (out.size() > 5)
        out.insert(5, QLatin1Char('-'));
    return out;
}

QString G80500Ctrl::formatDate(const QString& date)
{
    QString d = date;
    d.remove(QLatin1Char(' '));
    if (d.size() != 8)
        return QString(10, QLatin1Char(' '));
    return d.left(4) + QLatin1Char('/') + d.mid(4, 2) + QLatin1Char('/') + d.mid(6, 2);
}

QString G80500Ctrl::colourOf(const QString& partNo)
{
    // Only the first colour is shown; a failed look-up or an empty list leaves the cell blank.
    QEM_DaiColorList colours;
    if (QEM_GetDaiColorList(partNo, colours) && !colours.isEmpty())
        return colours.first().colour;
    return QString();
}

// ---- the look-ups ----------------------------------------------------------------------

void G80500Ctrl::showSubstitute(const QEM_DaihinRec& e, int row)
{
    Table2* t = ui->tableDai;
    t->insertRow(row);
    // The quantity is shown with two digits: "5" becomes "005" and then "05", and an empty
    // quantity "00".
    putRow(t, row,
           {hyphenated(e.substitutePartNo), formatDate(e.date), (QStringLiteral("00") + e.quantity).right(2),
            colourOf(e.substitutePartNo)},
           2);
}

int G80500Ctrl::substituteHistory(const QString& partNo, const QString& target)
{
    // The chain starts with the part itself, so a substitute that leads back to it is shown but
    // not followed.
    chainParts = {partNo};
    return searchSubstitutes(partNo, target, 0);
}

// Lists the substitutes depth first from the given row on and returns the next free row, or -1
// when an element of kind "02" stops the search. If A has B and C, and B has D, then B goes to row
// 0, D to row 1 and C to row 2, and the result is 3. A failed look-up returns the row unchanged.
int G80500Ctrl::searchSubstitutes(const QString& partNo, const QString& target, int row)
{
    QEM_DaihinList list;
    if (!QEM_GetDaihinAList(partNo, hanbaiCode, isDomesticPackage() ? 1 : 0, list))
        return row;
    // Follows the chain of one element; a part number already on the chain
    // is shown but not followed again, so that data whose chain returns to
    // its start ends.
    auto follow = [&](const QString& next, int from) {
        if (chainParts.contains(next))
            return from;
        chainParts.insert(next);
        // Deeper levels get no target, so everything below a wanted substitute is listed in full.
        const int r = searchSubstitutes(next, QString(), from);
        // Removed on the way back, so that a part number reached through two siblings is followed
        // under both; the set holds the current path, not all parts seen.
        chainParts.remove(next);
        return r;
    };
    // A target that is missing from the list does not empty the result: the full list is built and
    // matchState 4 reports the miss.
    const bool narrowed = !target.isEmpty()
                          && std::any_of(list.cbegin(), list.cend(),
                                         [&](const QEM_DaihinRec& e) { return e.substitutePartNo == target; });
    // Row 0 identifies the outermost call, because follow runs only after at least one row was
    // shown. The state therefore describes the first level alone.
    if (row == 0)
        matchState = narrowed ? 3 : 4;
    for (const QEM_DaihinRec& e : list) {
        // Tested before the target filter, so such an element stops a narrowed search as well. The
        // -1 passes up through all levels; rows already inserted are left for the caller to
        // remove.
        if (e.kind == QLatin1String("02"))
            return -1;
        if (e.kind != QLatin1String("01") || (narrowed && e.substitutePartNo != target))
            continue;
        showSubstitute(e, row);
        ++row;
        const int r = follow(e.substitutePartNo, row);
        if (r == -1)
            return -1;
        // In the full list the next sibling goes below this one's chain.
        if (!narrowed && r > row)
            row = r;
    }
    return row;
}

int G80500Ctrl::searchProcurement(const QString& partNo, const QString& target, int row)
{
    QEM_ChohinList list;
    if (!QEM_GetChohinList(partNo, getDistributorNo(), list))
        return row;
    // The target does not filter here: the whole list is shown either way, and found decides only
    // matchState and how the rows are created.
    const bool found = !target.isEmpty()
                       && std::any_of(list.cbegin(), list.cend(),
                                      [&](const QEM_ChohinRec& e) { return e.procurementPartNo == target; });
    // Ascending start dates, the library's order among equal ones; every
    // element is kept, whatever its start date holds.
    std::stable_sort(list.begin(), list.end(),
                     [](const QEM_ChohinRec& a, const QEM_ChohinRec& b) { return a.startDate < b.startDate; });
    matchState = found ? 1 : 2;
    Table2* t = ui->tableCho;
    if (!found)
        t->setNumRows(std::max(t->numRows(), row + int(list.size())));
    for (const QEM_ChohinRec& e : list) {
        if (found)
            t->insertRow(row);
        // An end of "99999999" appears as ten blanks after the hyphen, as long as a formatted
        // date.
        const QString end =
            e.endDate == QLatin1String("99999999") ? QString(10, QLatin1Char(' ')) : formatDate(e.endDate);
        putRow(t, row,
               {hyphenated(e.procurementPartNo), formatDate(e.startDate) + QLatin1Char('-') + end,
                colourOf(e.procurementPartNo)});
        ++row;
    }
    return row;
}

void G80500Ctrl::searchHistory()
{
    // Returns before the wait cursor is set and the controls are disabled, so there is nothing to
    // undo. IN003 may be empty.
    if (ui->IN001->text().size() != 5 || ui->IN002->text().size() != 5) {
        showMessage(QStringLiteral("ME805001"));
        ui->IN001->setFocus();
        return;
    }
    const QString partNo = ui->IN001->text() + ui->IN002->text() + ui->IN003->text();
    MiscUtil::setWaitCursor(true);
    setControlsEnabled(false);
    ui->tableDai->setNumRows(0);
    ui->tableCho->setNumRows(0);
    // Mode "0", or an empty one, allows both look-ups, "1" only the substitutes and "2" only
    // procurement; any other value allows neither and ends as nothing found.
    QString mode = getDaiChoSearch();
    if (mode.isEmpty())
        mode = QStringLiteral("0");
    const bool procurementAllowed = mode == QLatin1String("0") || mode == QLatin1String("2");
    const bool substitutesAllowed = mode == QLatin1String("0") || mode == QLatin1String("1");

    if (currentPage == ProcurementPage) {
        // Gives the emptied tables and disabled controls up to 100 ms to be painted before the
        // look-up blocks the event loop.
        QCoreApplication::processEvents(QEventLoop::AllEvents, kWait);
        if (procurementAllowed && searchProcurement(partNo, QString(), 0) > 0)
            return successEnd();
        showMessage(QStringLiteral("ME805002"));
        return failureEnd();
    }
    if (currentPage == SubstitutePage) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, kWait);
        if (!substitutesAllowed) {
            showMessage(QStringLiteral("ME805002"));
            return failureEnd();
        }
        const int s = substituteHistory(partNo, QString());
        if (s == -1)
            return stopEnd(false);
        if (s == 0) {
            showMessage(QStringLiteral("ME805002"));
            return failureEnd();
        }
        return successEnd();
    }

    // Handed over by the result list.
    const CommonData* data = CommonData::instance();
    // The look-ups use the number as it was handed over; the input fields served only the length
    // check above.
    const QString part = data->historyPartNumber;
    const QString target = data->historyTargetPartNumber;
    currentPage = ProcurementPage;
    if (!target.isEmpty()) {
        int p = 0;
        if (procurementAllowed)
            p = searchProcurement(part, target, 0);
        // The target is a procurement number, so the substitutes are not searched at all and the
        // procurement page is shown.
        if (matchState == 1)
            return successEnd();
        int s = 0;
        if (substitutesAllowed)
            s = substituteHistory(part, target);
        // The target is in neither list. The substitute rows are dropped, but procurement rows
        // stay visible; resultEnd is used instead of successEnd so that this message is not
        // replaced.
        if (matchState != 3) {
            ui->tableDai->setNumRows(0);
            showMessage(QStringLiteral("MG805003"));
            return p > 0 ? resultEnd() : failureEnd();
        }
        if (s == -1)
            return stopEnd(true);
        currentPage = SubstitutePage;
        return successEnd();
    }
    const int p = procurementAllowed ? searchProcurement(part, QString(), 0) : 0;
    const int s = substitutesAllowed ? substituteHistory(part, QString()) : 0;
    // A stop outweighs procurement rows already found. Otherwise the substitute page is preferred
    // when both look-ups gave rows.
    if (s == -1)
        return stopEnd(true);
    if (p > 0) {
        currentPage = s > 0 ? SubstitutePage : ProcurementPage;
        return successEnd();
    }
    if (s > 0) {
        currentPage = SubstitutePage;
        return successEnd();
    }
    showMessage(QStringLiteral("MG805003"));
    failureEnd();
}

void G80500Ctrl::successEnd()
{
    showMessage(QStringLiteral("MG805002"));
    resultEnd();
}

void G80500Ctrl::resultEnd()
{
    ui->TableStack->setCurrentIndex(currentPage);
    setControlsEnabled(true);
    MiscUtil::setWaitCursor(false);
    // Must follow setControlsEnabled(true), which enables these widgets too. They stay disabled
    // beside a result until F1 clears the screen.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->IN001, ui->IN002, ui->IN003, ui->BT001})
        w->setEnabled(false);
    (currentPage == SubstitutePage ? ui->tableDai : ui->tableCho)->setFocus();
}

// Unlike resultEnd, leaves the input fields enabled so that the clerk can correct the number and
// search again.
void G80500Ctrl::failureEnd()
{
    ui->TableStack->setCurrentIndex(currentPage);
    setControlsEnabled(true);
    MiscUtil::setWaitCursor(false);
    ui->IN001->setFocus();
}

void G80500Ctrl::stopEnd(bool deferred)
{
    // Removes the part of the chain that was listed before the stop, so that no incomplete history
    // stays on the page.
    ui->tableDai->setNumRows(0);
    showMessage(QStringLiteral("MB805001"));
    currentPage = SubstitutePage;
    MiscUtil::setWaitCursor(false);
    // The handed-over search runs while the screen is being built: its box
    // waits until the screen shows.
    if (deferred)
        QTimer::singleShot(kWait, this, &G80500Ctrl::fncTimeToMsgBox);
    else
        fncTimeToMsgBox();
    failureEnd();
}

// ---- input ------------------------------------------------------------------------------

void G80500Ctrl::clearInput()
{
    // Enables the fields again because a shown result has disabled them. currentPage is left
    // alone, so the next search uses the page in view.
    for (QLineEdit* e : {ui->IN001, ui->IN002, ui->IN003}) {
        e->setEnabled(true);
        e->clear();
    }
    ui->tableDai->setNumRows(0);
    ui->tableCho->setNumRows(0);
    ui->IN001->setFocus();
    ui->BT001->setEnabled(true);
    showMessage(QStringLiteral("MG805001"));
}

void G80500Ctrl::setControlsEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{ui->IN001, ui->IN002, ui->IN003, ui->BT001, ui->tableDai,
                                                      ui->tableCho, ui->TableStack})
        w->setEnabled(enabled);
    // Keys and menu items are switched together with the widgets; otherwise events processed
    // during a search could still clear the input or switch the page.
    if (ButtonBar* keys = getButtonBar())
        for (int k : {1, 6, 8})
            keys->setButtonEnabled(k, enabled);
    if (MenuBar* menu = screenMenuBar()) {
        for (int item : {ItemClear, ItemSwitch, ItemClose})
            menu->setItemEnabled(FunctionMenu, item, enabled);
        menu->setItemEnabled(BackMenu, ItemBack, enabled);
        menu->setItemEnabled(PrintMenu, ItemHardCopy, enabled);
        menu->setItemEnabled(HelpMenu, ItemHelp, enabled);
    }
}

void G80500Ctrl::EditChanged1(const QString& text)
{
    if (text.isEmpty())
        return;
    upperCaseKeepingCursor(ui->IN001, text);
    // The fifth character moves the focus on, so a whole part number can be typed without Enter.
    if (ui->IN001->text().size() == 5)
        ui->IN002->setFocus();
}

void G80500Ctrl::EditChanged2(const QString& text)
{
    if (text.isEmpty())
        return;
    upperCaseKeepingCursor(ui->IN002, text);
    if (ui->IN002->text().size() == 5)
        ui->IN003->setFocus();
}

void G80500Ctrl::EditChanged3(const QString& text)
{
    if (!text.isEmpty())
        upperCaseKeepingCursor(ui->IN003, text);
}

// Called directly after a typed search and by stopEnd's timer after a handed-over one. The timer
// is bound to this controller and does not fire once it is destroyed.
void G80500Ctrl::fncTimeToMsgBox()
{
    const QString caption = getWindowBase() ? getWindowBase()->caption() : QString();
    showMessageBox(caption, QStringLiteral("MB805001"), tr("OK"));
}

// ---- screen slots --------------------------------------------------------------------

void G80500Ctrl::escapePressed() { prevscreen(0); }

void G80500Ctrl::enterPressed()
{
    if (!ui)
        return;
    // Enter advances only from a full field; in IN003 it searches whatever the length, since that
    // part is optional.
    if (ui->IN001->hasFocus() && ui->IN001->text().size() == 5)
        ui->IN002->setFocus();
    else if (ui->IN002->hasFocus() && ui->IN002->text().size() == 5)
        ui->IN003->setFocus();
    else if (ui->IN003->hasFocus())
        searchHistory();
}

void G80500Ctrl::buttonClicked(QPushButton& button)
{
    // IN001 is disabled while a result is shown, and a click then starts no second search.
    if (ui && button.objectName() == QLatin1String("BT001") && ui->IN001->isEnabled())
        searchHistory();
}

void G80500Ctrl::fkeyEvent(int key)
{
    if (!ui)
        return;
    if (key == 1) {
        clearInput();
    } else if (key == 6) {
        // Only changes the view and searches nothing; the page chosen here decides which list the
        // next typed search fills.
        currentPage = currentPage == SubstitutePage ? ProcurementPage : SubstitutePage;
        ui->TableStack->setCurrentIndex(currentPage);
    } else if (key == 8) {
        prevscreen(0);
    }
}

void G80500Ctrl::menuEvent(int itemId)
{
    kmainmenus::menuItem(*this, itemId, {{ItemClear, 1}, {ItemSwitch, 6}}, ItemClose);
}
