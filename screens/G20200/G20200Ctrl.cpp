/*
 * Lists the parts of one catalogue for a start year and month, and prints them. The catalogue is
 * chosen first: catalogueList() passes the typed text to G30110 through CommonData, and
 * screenRestored() takes the result back and locks the catalogue input. search() then checks the
 * date, blocks the input and lets fill() query the records and build the table. Alongside the
 * table, fill() keeps the unwrapped remarks in resultRows, row for row, and printContent() and
 * abbreviations() depend on that match. clear() unlocks everything for a new catalogue.
 */
#include "G20200Ctrl.h"

#include "G20200.h"

#include "ButtonBar.h"
#include "Fonts.h"
#include "InputGrab.h"
#include "KmainMenus.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "PartListCommon.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "MiscUtil.h"

#include "Clock.h"
#include "Codec.h"
#include "qem_src1.h"
#include "qem_src2.h"
#include "qem_src8.h"

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>

KALDOR_KMAIN_SCREEN(G20200, G20200, G20200Ctrl)

namespace {

using namespace kmainmenus;
// The screen's own items "MN101" ... "MN105".
enum OwnItem { ItemClear = 14, ItemCatalogue = 15, ItemSearch = 16, ItemAbbreviation = 17, ItemRecorded = 18 };
// PageLimit is the limit of the first query in fill(); the follow-up query passes 0 instead.
enum { Columns = 7, PageLimit = 300 };


// Typing and keyboard focus can belong to the line edit inside the spin box rather than to the
// box, so the signals and the focus tests need it.
QLineEdit* editOf(QSpinBox* box) { return box ? box->findChild<QLineEdit*>() : nullptr; }

// Offset and length count bytes of the fixed-layout record, not characters; decoding comes after
// the cut. The caller must keep both within the record.
QString recordText(const QEM_PartNoInfo& e, int offset, int bytes)
{
    return kaldor::decode8(QByteArray(e.partRecord + offset, bytes));
}

// Models and remarks of a hit as one text: the models, a line break and the
// remarks (only the remarks without models), ";" as line breaks.
QString remarksCell(const StringPair& pair)
{
    const QString joined = pair.s1.trimmed().isEmpty() ? pair.s2 : pair.s1 + QLatin1Char('\n') + pair.s2;
    // Models "M1" with remarks "x;y" become three lines: "M1", "x" and "y".
    return joined.trimmed().replace(QLatin1Char(';'), QLatin1Char('\n'));
}

} // namespace

G20200Ctrl::G20200Ctrl(WindowBase* window) : WindowBaseController(window)
{
    // Without a form of the expected type the constructor stops here, and table and ui are not set
    // up for use.
    ui = qobject_cast<G20200*>(form());
    if (!ui)
        return;
    table = ui->table1;
    // Kept as a member because printContent() uses labels 1 to 6 as its column headings.
    columnLabels = QStringList{tr("No"), tr("品名ｺｰﾄﾞ"), tr("品番"), tr("個数"), tr("実施時期"), tr("品名"), tr("適用型式/備考")};

    kmainmenus::addMenus(*this, 5, WithStart | WithPrint | WithHelp);

    // The height of one text line; fill() multiplies it by the number of lines in a row.
    lineHeight = QFontMetrics(Fonts::listFont()).height();
    MiscUtil::setLineEditMode(ui->IN002, 4);
    MiscUtil::setLineEditMode(ui->IN003, 2);
    if (QLineEdit* e = editOf(ui->IN002)) {
        connect(e, &QLineEdit::textChanged, this, &G20200Ctrl::IN002_textChanged);
        MiscUtil::setImeMode(e, 0);
    }
    if (QLineEdit* e = editOf(ui->IN003)) {
        connect(e, &QLineEdit::textChanged, this, &G20200Ctrl::IN003_textChanged);
        MiscUtil::setImeMode(e, 0);
    }
    // The slots are already connected at this point; clear() mutes them through the filling flag
    // while it sets the date.
    clear();

    table->setNumCols(Columns);
    table->setNumRows(0);
    table->setReadOnly(true);
    // Widths of the first six columns; the last one stretches. fill() wraps names and remarks to
    // the actual widths of columns 5 and 6.
    static const int widths[Columns - 1] = {30, 75, 125, 50, 80, 260};
    for (int c = 0; c < Columns; ++c) {
        table->setColumnReadOnly(c, true);
        table->setColumnStretchable(c, c == Columns - 1);
        if (c < Columns - 1)
            table->setColumnWidth(c, widths[c]);
    }
    table->setColumnLabels(columnLabels);
    createSpecialTableHandler(table, 0);
    table->installEventFilter(this);
    installEventFilter(this);
    MiscUtil::setImeMode(ui->IN001, 0);
}

G20200Ctrl::~G20200Ctrl() = default;

// "1234567890" becomes "12345-67890" and "123456789012" becomes "12345-67890-12"; up to five
// characters stay as they are.
QString G20200Ctrl::displayPartNo(const QString& partNo)
{
    QString s = partNo.trimmed();
    if (s.size() > 10)
        return s.left(5) + QLatin1Char('-') + s.mid(5, 5) + QLatin1Char('-') + s.mid(10);
    if (s.size() > 5)
        return s.left(5) + QLatin1Char('-') + s.mid(5);
    return s;
}

// The end "999999" is left out, giving "200401-". Any other end goes on a second line, as in
// "200401-\n 200612"; printContent() removes exactly this "\n " again, so the two must change
// together.
QString G20200Ctrl::displayPeriod(const QString& from, const QString& to)
{
    if (to == QLatin1String("999999"))
        return from + QLatin1Char('-');
    return from + QStringLiteral("-\n ") + to;
}

// Switches an F-key and its menu item together; 0 for either one leaves that side out. Item
// numbers below 34 are looked up in the function menu, the others in the print menu.
void G20200Ctrl::enableFunction(int key, int item, bool on)
{
    if (key > 0)
        if (ButtonBar* bar = getButtonBar())
            bar->setButtonEnabled(key, on);
    if (item > 0)
        if (MenuBar* mb = getMenuBar())
            mb->setItemEnabled(item < 34 ? FunctionMenu : PrintMenu, item, on);
}

// Returns the screen to its start: the shared catalogue choice, the result and the inputs are
// reset, and the locks set by screenRestored() and search() are lifted.
void G20200Ctrl::clear()
{
    CommonData* data = CommonData::instance();
    data->catalogCDList.clear();
    data->carNameList.clear();
    resultRows.clear();
    // Setting the fields fires the text slots, which could move the focus or alter the remembered
    // texts. They return at once while this flag is set.
    filling = true;
    ui->IN001->clear();
    const QDate today = kaldor::today();
    ui->IN002->setValue(today.year());
    ui->IN003->setValue(today.month());
    // The muted slots did not record the new texts, so that is done here by hand.
    previousYearText = ui->IN002->text().trimmed();
    previousMonthText = ui->IN003->text().trimmed();
    filling = false;
    ui->LB001_NOBG->clear();
    ui->LB002_NOBG->clear();
    ui->LB003_NOBG->clear();
    enableFunction(0, ItemPrint, false);
    enableFunction(11, ItemAbbreviation, true);
    ui->widgetStack1->setCurrentIndex(0);
    table->setNumRows(0);
    table->setEnabled(false);
    enableFunction(2, ItemCatalogue, true);
    ui->BT001->setEnabled(true);
    // Enabled before it gets the focus, since a disabled widget cannot take it.
    ui->IN001->setEnabled(true);
    ui->IN001->setFocus();
    ui->IN002->setEnabled(true);
    ui->IN003->setEnabled(true);
    enableFunction(10, ItemSearch, true);
    showMessage(QStringLiteral("MG202000"));
}

void G20200Ctrl::catalogueList()
{
    const QString text = ui->IN001->text();
    CommonData* data = CommonData::instance();
    // The reset comes first, so that the data set list and the filter written below are what
    // G30110 and later fill() find.
    data->clear();
    data->cdNoList = getDatasetComponents(false);
    data->catalogListCancelled = false;
    if (!text.isEmpty() && text != QLatin1String("ALL")) {
        // Four digits, a capital letter and a digit, or six digits, count as a catalogue code:
        // "1234A5" and "123456" do, while "1234AB" is passed on as a car name. Empty text or "ALL"
        // sets no filter.
        static const QRegularExpression code(QStringLiteral("^(?:[0-9]{4}[A-Z][0-9]|[0-9]{6})$"));
        if (code.match(text).hasMatch())
            data->catalogCDList << text;
        else
            data->carNameList << text;
    }
    openKmainScreen(this, QStringLiteral("G30110"), 0, 0);
}

void G20200Ctrl::screenRestored(QString from)
{
    // Coming back from another screen, such as G20110, changes nothing but the focus.
    if (from != QLatin1String("G30110")) {
        ui->IN001->setFocus();
        return;
    }
    CommonData* data = CommonData::instance();
    // After a cancelled choice the fields keep what they showed before.
    if (data->catalogListCancelled)
        return;
    if (data->carNameList.isEmpty()) {
        showMessage(QStringLiteral("ME202007"));
        ui->IN001->setFocus();
        return;
    }
    showMessage(QStringLiteral("MG202000"));
    ui->IN001->setText(data->catalogCDList.value(0));
    ui->LB001_NOBG->setText(data->carNameList.value(0));
    ui->LB002_NOBG->setText(data->periodFromList.value(0));
    ui->LB003_NOBG->setText(data->periodToList.value(0));
    // The focus moves on before IN001 is disabled below, so it does not stay with a field that can
    // no longer be used.
    ui->IN002->setFocus();
    // The catalogue now stays fixed until clear(); changing it in between would part the shown
    // names from the shared list that search() reads.
    enableFunction(2, ItemCatalogue, false);
    ui->BT001->setEnabled(false);
    ui->IN001->setEnabled(false);
}

// Calls come in pairs: false starts the input grab and true ends it. A path that leaves out the
// second call would keep the window blocked.
void G20200Ctrl::enableInput(bool on)
{
    if (QMenuBar* bar = getWindowBase() ? getWindowBase()->getWindowMenuBar() : nullptr)
        bar->setEnabled(on);
    if (ButtonBar* bar = getButtonBar())
        for (int k : {1, 2, 10, 11, 12})
            bar->setButtonEnabled(k, on);
    ui->BT001->setEnabled(on);
    ui->IN002->setEnabled(on);
    ui->IN003->setEnabled(on);
    if (on)
        InputGrab::end(getWindowBase() ? getWindowBase()->getWindow() : nullptr);
    else
        InputGrab::start();
}

void G20200Ctrl::search()
{
    table->setNumRows(0);
    resultRows.clear();
    CommonData* data = CommonData::instance();
    // The catalogue comes from the shared list, not from the text field, so typing a code without
    // going through catalogueList() is not enough.
    if (data->catalogCDList.isEmpty()) {
        showMessage(QStringLiteral("ME202004"));
        ui->IN001->setFocus();
        return;
    }
    const QString catalogue = data->catalogCDList.first().left(6);
    const QString yearField = ui->IN002->text().trimmed();
    const QString monthField = ui->IN003->text().trimmed();
    // Pads to fixed widths: month "3" becomes "03", and "12" is cut back from "012" to "12". With
    // year "2004" the search start is "200403". Empty fields are rejected below, before the padded
    // values are used.
    const QString year = (QStringLiteral("000") + yearField).right(4);
    const QString month = (QStringLiteral("0") + monthField).right(2);
    const int monthValue = monthField.toInt();
    if (yearField.isEmpty() || monthField.isEmpty()) {
        showMessage(QStringLiteral("ME202003"));
        (yearField.isEmpty() ? static_cast<QWidget*>(ui->IN002) : ui->IN003)->setFocus();
        return;
    }
    // Together the two tests admit the years 1000 to 9999.
    if (yearField.size() > 4 || ui->IN002->value() < 1000) {
        showMessage(QStringLiteral("ME202005"));
        ui->IN002->setFocus();
        return;
    }
    if (monthValue < 1 || monthValue > 12) {
        showMessage(QStringLiteral("ME202005"));
        ui->IN003->setFocus();
        return;
    }

    showMessage(QStringLiteral("MG202001"));
    ui->widgetStack1->setCurrentIndex(1);
    MiscUtil::setWaitCursor(true);
    enableInput(false);
    // fill() runs in this same thread, so the waiting page gets up to 20 ms to be painted first.
    // User input is excluded, so that no key or click starts another action in the meantime.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    rowCount = 0;
    fill(catalogue, year + month);
    ui->widgetStack1->setCurrentIndex(0);
    enableInput(true);
    MiscUtil::setWaitCursor(false);

    // enableInput(true) has just switched F2 and the button on again; the catalogue lock has to be
    // restored.
    enableFunction(2, ItemCatalogue, false);
    ui->BT001->setEnabled(false);
    ui->IN001->setEnabled(false);
    // Without hits, year and month stay open for another try. With hits they are locked along with
    // F10 until clear().
    if (table->numRows() == 0) {
        showMessage(QStringLiteral("ME202002"));
        enableFunction(0, ItemPrint, false);
        enableFunction(11, ItemAbbreviation, true);
    } else {
        enableFunction(0, ItemAbbreviation, true);
        enableFunction(0, ItemPrint, true);
        if (SpecialTableHandler* h = getSpecialTableHandler(table))
            h->clearSelection();
        showMessage(QStringLiteral("MG202002"));
        ui->IN002->setEnabled(false);
        ui->IN003->setEnabled(false);
        enableFunction(2, ItemCatalogue, false);
        enableFunction(10, ItemSearch, false);
    }
    table->setEnabled(table->numRows() > 0);
    if (table->numRows() > 0) {
        table->setFocus();
        table->setCurrentCell(0, 0);
    } else {
        ui->IN002->setFocus();
    }
}

// Queries the parts and builds one table row for each record shown. Expects the empty table and
// empty resultRows that search() prepares. The result is false if a part-name look-up failed and
// the list is therefore cut short.
bool G20200Ctrl::fill(const QString& catalogue, const QString& start)
{
    CommonData* data = CommonData::instance();
    const QString cdNo = data->cdNoList.value(0);
    QEM_PartNoInfoList hits;
    PartFileRecordList work;
    int position = 0;
    bool ok = QEM_GetHinbanList2(catalogue, QString(), 3, start, &hits, cdNo, true, PageLimit, &position, &work);
    // A position above 0 after the limited query brings up the question. The second query runs
    // whatever the answer is, with limit 0 and the same lists; answer 0 keeps the position, any
    // other sets it back to 0.
    if (ok && position > 0) {
        // The message box needs the mouse and keyboard, so wait cursor and grab are lifted for it.
        // Both are restored afterwards, because search() ends them itself.
        MiscUtil::setWaitCursor(false);
        InputGrab::end(getWindowBase() ? getWindowBase()->getWindow() : nullptr);
        const int answer = showMessageBox(getWindowBase() ? getWindowBase()->getWindow()->windowTitle() : QString(),
                                          QStringLiteral("MB202001"), tr("はい"), tr("いいえ"));
        InputGrab::start();
        MiscUtil::setWaitCursor(true);
        if (answer != 0)
            position = 0;
        ok = QEM_GetHinbanList2(catalogue, QString(), 3, start, &hits, cdNo, true, 0, &position, &work);
    }
    const int status = QEM_GetErrorStatus(nullptr, nullptr, nullptr);
    // The table still has no rows here, which search() reports as nothing found.
    if (!ok || status == 1000 || hits.isEmpty())
        return true;

    const bool domestic = isDomesticPackage();
    const int nameWidth = table->columnWidth(5);
    const int remarksWidth = table->columnWidth(6) - (Fonts::isSmallScreen() ? 15 : 20);
    const QFont font = table->font();
    // Sized for all hits at first and cut to the rows really built after the loop.
    table->setNumRows(hits.size());
    QString previousCode;
    QString previousName;
    bool first = true;
    int row = 0;
    bool complete = true;
    for (const QEM_PartNoInfo& e : hits) {
        // Records of other kinds are skipped before the row counter moves, so the shown rows stay
        // numbered without gaps.
        const char kind = e.partRecord[121];
        if (kind != '0' && kind != ' ')
            continue;
        const QString code = recordText(e, 0, 6).trimmed();
        QString name;
        // Neighbouring records with the same code reuse the name already fetched and wrapped. A
        // code that returns after a different one is looked up again.
        if (!first && code == previousCode) {
            name = previousName;
        } else {
            QString raw;
            if (!QEM_GetHinmei(recordText(e, 0, 6), raw) || QEM_GetErrorStatus(nullptr, nullptr, nullptr) == 1000) {
                complete = false;
                break;
            }
            // For domestic packages the byte limit is so high that in practice the column width
            // decides; the others also break at 28 bytes.
            name = partlists::wrapCell(raw.trimmed(), font, nameWidth, domestic ? 65536 : 28, !domestic);
        }
        first = false;
        previousCode = code;
        previousName = name;
        const StringPair pair(e.remarksText1, e.remarksText2);
        // Appended after the last point where a record can be dropped, so that index r here is
        // table row r.
        resultRows << pair;
        const QString remarks = partlists::wrapCell(remarksCell(pair), font, remarksWidth, domestic ? 65536 : 35,
                                                    !domestic);
        const QString period = displayPeriod(recordText(e, 24, 6).trimmed(), recordText(e, 30, 6).trimmed());
        const QString texts[Columns] = {partlists::rowNumberText(row), code,
                                        displayPartNo(recordText(e, 10, 12)), recordText(e, 22, 2).trimmed(),
                                        period, name, remarks};
        static const int align[Columns] = {Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignHCenter,
                                           Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft};
        for (int c = 0; c < Columns; ++c) {
            table->setItem(row, c, new FormattedTableItem(table, QTableItem::Never, QString(), align[c] | Qt::AlignTop));
            table->setText(row, c, texts[c]);
        }
        // The tallest cell sets the height: with one break in the period, none in the name and two
        // in the remarks, the row gets 2 + 1 = 3 lines. Single-line rows keep the default height.
        const int lines = qMax(qMax(period.count(QLatin1Char('\n')), name.count(QLatin1Char('\n'))),
                               remarks.count(QLatin1Char('\n'))) + 1;
        if (lines > 1)
            table->setRowHeight(row, lineHeight * lines);
        ++row;
        ++rowCount;
    }
    // Rows of skipped kinds and rows left unbuilt by a failed part-name
    // look-up leave no empty rows behind.
    table->setNumRows(row);
    return complete;
}

// Builds the print text: a title line with catalogue, date and car name, the column headings, then
// the rows. The running number on the screen is not printed.
QByteArray G20200Ctrl::printContent()
{
    using partlists::field;
    QByteArray out = partlists::printHead(this);
    out += field(ui->LB004->text(), 24) + field(ui->IN001->text(), 6) + "( "
           + field(QString::number(ui->IN002->value()), 4) + field(QString::asprintf("%02d", ui->IN003->value()), 2)
           + "-" + field(ui->LB001_NOBG->text(), 20) + " )\n\n";
    static const int widths[6] = {10, 16, 6, 15, 47, 55};
    for (int c = 1; c <= 6; ++c)
        out += field(columnLabels.at(c), widths[c - 1]);
    out += "\n</head>\n<list>\n";
    const bool blanks = !isDomesticPackage();
    for (int r = 0; r < resultRows.size() && r < table->numRows(); ++r) {
        // Joins the two screen lines again: "200401-\n 200612" becomes "200401-200612", the 13
        // characters given to this column below.
        const QString period = table->text(r, 4).remove(QStringLiteral("\n "));
        const QStringList names =
            partlists::splitLines(partlists::wrapPrint(table->text(r, 5).remove(QLatin1Char('\n')), 45, blanks));
        // Taken from the stored pair rather than the table cell, whose text already contains
        // breaks made for the screen width.
        const StringPair& pair = resultRows.at(r);
        const QStringList remarks = partlists::splitLines(partlists::wrapPrint(
            (pair.s1 + QLatin1Char('\n') + pair.s2).trimmed().replace(QLatin1Char(';'), QLatin1Char('\n')), 54, blanks));
        // At least one line, even when name and remarks are empty. With one name line and three
        // remark lines the part takes three lines; code, part number, quantity and period appear
        // on the first, and blanks hold their columns on the others.
        const int lines = qMax(1, qMax(names.size(), remarks.size()));
        for (int j = 0; j < lines; ++j) {
            if (j == 0)
                out += field(table->text(r, 1), 6) + field(table->text(r, 2), 14) + field(table->text(r, 3), 2)
                       + field(period, 13);
            else
                out += field(QStringLiteral(" "), 6) + field(QStringLiteral(" "), 14) + field(QStringLiteral(" "), 2)
                       + field(QStringLiteral(" "), 13);
            out += field(j < names.size() ? names.at(j) : QStringLiteral(" "), 45);
            out += field(j < remarks.size() ? remarks.at(j) : QStringLiteral(" "), 55) + "\n";
        }
    }
    out += "</list>";
    return out;
}

void G20200Ctrl::print()
{
    const QString caption = getWindowBase() ? getWindowBase()->getWindow()->windowTitle() : QString();
    // Answer 0 is the first button, "はい"; any other answer cancels the printing.
    if (showMessageBox(caption, QStringLiteral("MB202002"), tr("はい"), tr("いいえ")) != 0)
        return;
    partlists::printList(this, QStringLiteral("G20200"), printContent(), QStringLiteral("ME202008"));
}

void G20200Ctrl::abbreviations()
{
    QString text;
    if (SpecialTableHandler* h = getSpecialTableHandler(table)) {
        const int row = h->selectedRow();
        // Passes the remarks as they came from the record, without the models and without screen
        // breaks. With no row selected the text stays empty and the abbreviation screen is opened
        // all the same.
        if (row >= 0 && row < resultRows.size())
            text = resultRows.at(row).s2;
    }
    partlists::openAbbreviations(this, text);
}

// ---- screen slots ----------------------------------------------------------------------

void G20200Ctrl::escapePressed() { prevscreen(0); }
void G20200Ctrl::homePressed() { menuEvent(ItemStart); }

// Common entry for F-keys, menu items, the catalogue button and Enter, so a changed key number
// must also be changed in those callers.
void G20200Ctrl::fkeyEvent(int key)
{
    switch (key) {
    case 1:
        clear();
        break;
    case 2:
        catalogueList();
        break;
    case 10:
        search();
        break;
    case 11:
        abbreviations();
        break;
    case 12:
        // G20110 recognises this screen as its predecessor and then only displays the data sets.
        openKmainScreen(this, QStringLiteral("G20110"), 0, 0);
        break;
    default:
        break;
    }
}

void G20200Ctrl::menuEvent(int itemId)
{
    // Printing has no F-key in fkeyEvent(), so it is handled before the mapping of items to keys.
    if (itemId == ItemPrint)
        print();
    else
        kmainmenus::screenItem(*this, itemId,
                               {{ItemClear, 1}, {ItemCatalogue, 2}, {ItemSearch, 10}, {ItemAbbreviation, 11},
                                {ItemRecorded, 12}});
}

void G20200Ctrl::buttonClicked(QPushButton& button)
{
    if (&button == ui->BT001)
        fkeyEvent(2);
}

// Walks through the inputs in order: the catalogue field opens the catalogue list, the year leads
// to the month, and the month starts the search.
void G20200Ctrl::enterPressed()
{
    QWidget* focus = QApplication::focusWidget();
    if (focus == ui->IN001) {
        fkeyEvent(2);
    } else if (focus == ui->IN002 || focus == editOf(ui->IN002)) {
        ui->IN003->setFocus();
    } else if (focus == ui->IN003 || focus == editOf(ui->IN003)) {
        QMenuBar* bar = getWindowBase() ? getWindowBase()->getWindowMenuBar() : nullptr;
        // enableInput(false) disables the menu bar during a search, so its state serves here to
        // keep Enter from starting a second one.
        if (!bar || bar->isEnabled())
            fkeyEvent(10);
    }
}

bool G20200Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table) {
        if (event->type() == QEvent::FocusIn)
            table->setHighlightCurrentLine(true);
        else if (event->type() == QEvent::FocusOut)
            table->setHighlightCurrentLine(false);
    }
    // The base class still sees every event, including those of the table.
    return WindowBaseController::eventFilter(watched, event);
}

void G20200Ctrl::IN002_textChanged(const QString& text)
{
    if (filling)
        return;
    QLineEdit* e = editOf(ui->IN002);
    const QString trimmed = text.trimmed();
    // setText() calls this slot again with the trimmed text, and that nested call decides about
    // moving on.
    if (text.contains(QLatin1Char(' '))) {
        if (e)
            e->setText(trimmed);
    } else if (ui->IN003->isEnabled() && text.size() > 3 && previousYearText.size() == 3) {
        // Tells typing from stepping. Going from "200" to "2004" is a typed fourth digit, and the
        // focus moves to the month; going from "999" to "1000" differs by one, as the spin buttons
        // would do it, and the focus stays.
        const int value = text.toInt();
        const int previous = previousYearText.toInt();
        if (value != previous + 1 && value != previous - 1)
            ui->IN003->setFocus();
    }
    previousYearText = trimmed;
}

void G20200Ctrl::IN003_textChanged(const QString& text)
{
    if (filling)
        return;
    QLineEdit* e = editOf(ui->IN003);
    const QString trimmed = text.trimmed();
    // "13" or "00" empties the field at once. A single "0" is let through, as it may be the start
    // of "05"; if it is left like that, search() rejects it.
    if (trimmed.toInt() > 12 || trimmed == QLatin1String("00")) {
        if (e)
            e->clear();
        previousMonthText.clear();
        return;
    }
    if (text.contains(QLatin1Char(' ')) && e)
        e->setText(trimmed);
    previousMonthText = trimmed;
}
