/*
 * Finds the part numbers for a part-name code or a part name, lists them in table1 and prints
 * them. checkInput puts the input into CommonData and opens G30710; on the return screenRestored
 * takes over the first chosen code and name and starts search. The search fills listRows for the
 * table and resultRows for the raw remarks, and a row number stands for the same hit in both,
 * which printing and the abbreviations rely on. After a search with hits the input stays locked
 * until clear opens it again.
 */
#include "G20300Ctrl.h"

#include "G20300.h"

#include "ButtonBar.h"
#include "Fonts.h"
#include "KmainMenus.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "PartListCommon.h"
#include "ShellEnv.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "EnvSettings.h"
#include "MiscUtil.h"
#include "RegExpValidatorFactory.h"

#include "Codec.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QStackedWidget>

KALDOR_KMAIN_SCREEN(G20300, G20300, G20300Ctrl)

namespace {

enum Menu { FunctionMenu = 7, BackMenu = 8, PrintMenu = 9, KeyboardMenu = 10, HelpMenu = 11 };
// ItemClear to ItemRecorded must stay consecutive and in the order of MN101 to MN104, because the
// constructor numbers these four entries as ItemClear + i.
enum Item { ItemClear = 14, ItemSearch = 15, ItemAbbreviation = 16, ItemRecorded = 17, ItemBack = 34,
            ItemStart = 35, ItemPrint = 54, ItemHardCopy = 55, ItemKeyboard = 74, ItemHelp = 94 };
enum { Columns = 8, NameBytes = 60 };


} // namespace

G20300Ctrl::G20300Ctrl(WindowBase* window) : WindowBaseController(window)
{
    // With a form of another type nothing is set up and ui stays null, so the other methods need
    // this cast to have succeeded.
    ui = qobject_cast<G20300*>(form());
    if (!ui)
        return;
    columnLabels = QStringList{tr("No"), tr("品名ｺｰﾄﾞ"), tr("品番"), tr("ｶﾀﾛｸﾞｺｰﾄﾞ"), tr("車名"), tr("実施時期"),
                               tr("個数"), tr("適用型式/備考")};
    const bool domestic = isDomesticPackage();
    addMenu(QStringLiteral("MN100"), FunctionMenu);
    addMenu(QStringLiteral("MN200"), BackMenu);
    addMenu(QStringLiteral("MN300"), PrintMenu);
    if (domestic)
        addMenu(QStringLiteral("MN400"), KeyboardMenu);
    addMenu(QStringLiteral("MN500"), HelpMenu);
    for (int i = 0; i < 4; ++i)
        addSubmenu(QStringLiteral("MN10%1").arg(i + 1), FunctionMenu, ItemClear + i);
    addSubmenu(QStringLiteral("MN201"), BackMenu, ItemBack);
    addSubmenu(QStringLiteral("MN202"), BackMenu, ItemStart);
    addSubmenu(QStringLiteral("MN301"), PrintMenu, ItemPrint);
    addSubmenu(QStringLiteral("MN302"), PrintMenu, ItemHardCopy);
    if (domestic)
        addSubmenu(QStringLiteral("MN401"), KeyboardMenu, ItemKeyboard);
    addSubmenu(QStringLiteral("MN501"), HelpMenu, ItemHelp);
    lineHeight = QFontMetrics(Fonts::listFont()).height();
    // clear switches menu items on and off, so it comes after the menus have been added.
    clear();

    // The widths cover the first seven columns; the eighth, with the remarks, stretches over the
    // rest.
    static const int widths[Columns - 1] = {30, 75, 125, 85, 195, 80, 50};
    for (Table2* t : {ui->table0, ui->table1}) {
        t->setNumCols(Columns);
        t->setNumRows(0);
        for (int c = 0; c < Columns; ++c) {
            t->setColumnStretchable(c, c == Columns - 1);
            if (c < Columns - 1)
                t->setColumnWidth(c, widths[c]);
        }
        t->setColumnLabels(columnLabels);
    }
    createSpecialTableHandler(ui->table1, 0);
    ui->table1->setReadOnly(true);
    for (int c = 0; c < Columns; ++c)
        ui->table1->setColumnReadOnly(c, true);
    ui->table0->installEventFilter(this);
    ui->table1->installEventFilter(this);
    // Letters and digits with at most one "*", and that at the end; isAcceptedCode builds on this
    // form and checks the length alone.
    ui->IN001->setValidator(CRegExpValidatorFactory::instance()->validator(QStringLiteral("([a-z]|[A-Z]|[0-9])+[*]?")));
    connect(ui->IN002, &QLineEdit::textChanged, this, &G20300Ctrl::IN002_textChanged);
    connect(ui->IN002, &QLineEdit::textChanged, this, &G20300Ctrl::EditChanged);
    MiscUtil::setImeMode(ui->IN001, 0);
    MiscUtil::enableIfRows(ui->table1);
}

G20300Ctrl::~G20300Ctrl() = default;

// Four characters are enough when the last is "*": "123*" passes, while "1234" and "12*" are
// refused. From five characters on the code is accepted with or without "*".
bool G20300Ctrl::isAcceptedCode(const QString& code)
{
    return code.size() >= 5 || (code.size() == 4 && code.endsWith(QLatin1Char('*')));
}

void G20300Ctrl::enableItem(int menu, int item, bool on)
{
    if (MenuBar* mb = getMenuBar())
        mb->setItemEnabled(menu, item, on);
}

// Brings the screen back to its starting state, including the shared lists and the remarks text in
// CommonData, which would otherwise carry over into the next search or the next call of the
// abbreviations.
void G20300Ctrl::clear()
{
    CommonData* data = CommonData::instance();
    data->remarksText.clear();
    data->selectedNameCodes.clear();
    data->selectedPartNames.clear();
    data->catalogCDList.clear();
    data->carNameList.clear();
    // While filling is set, IN002_textChanged of this controller returns at once; the slots of the
    // form and EditChanged still run.
    filling = true;
    ui->IN001->clear();
    ui->IN002->clear();
    filling = false;
    enableItem(PrintMenu, ItemPrint, false);
    enableItem(FunctionMenu, ItemAbbreviation, true);
    if (ButtonBar* bar = getButtonBar())
        bar->setButtonEnabled(11, true);
    ui->widgetStack1->setCurrentIndex(0);
    ui->table1->setNumRows(0);
    resultRows.clear();
    listRows.clear();
    MiscUtil::enableIfRows(ui->table1);
    showMessage(QStringLiteral("MG203000"));
    // Undoes the lock that search puts on the input after a search with hits.
    ui->IN001->setEnabled(true);
    ui->IN002->setEnabled(true);
    ui->BT001->setEnabled(true);
    if (ButtonBar* bar = getButtonBar())
        bar->setButtonEnabled(10, true);
    enableItem(FunctionMenu, ItemSearch, true);
    if (isDomesticPackage())
        enableItem(KeyboardMenu, ItemKeyboard, true);
    ui->IN001->setFocus();
}

void G20300Ctrl::checkInput()
{
    showMessage(QStringLiteral("MG203000"));
    ui->table1->setNumRows(0);
    resultRows.clear();
    const QString code = ui->IN001->text().trimmed();
    QString name = ui->IN002->text().trimmed();
    if (code.isEmpty() && name.isEmpty()) {
        ui->IN001->setFocus();
        showMessage(QStringLiteral("ME203003"));
        return;
    }
    // A code takes precedence over a name: the name is dropped here and in its field, so one of
    // the two goes to G30710.
    if (!code.isEmpty()) {
        name.clear();
        ui->IN002->clear();
        if (!isAcceptedCode(code)) {
            showMessage(QStringLiteral("ME203002"));
            return;
        }
    }
    // Both lists are emptied first, so afterwards one holds a single entry and the other none.
    // screenRestored depends on this difference in size.
    CommonData* data = CommonData::instance();
    data->selectedNameCodes.clear();
    data->selectedPartNames.clear();
    if (!code.isEmpty())
        data->selectedNameCodes << code;
    else
        data->selectedPartNames << name;
    openKmainScreen(this, QStringLiteral("G30710"), 0, 0);
}

// Only the return from G30710 can start a search; from other screens the focus just goes back to
// the code.
void G20300Ctrl::screenRestored(QString from)
{
    if (from != QLatin1String("G30710")) {
        ui->IN001->setFocus();
        return;
    }
    CommonData* data = CommonData::instance();
    // Codes and names belong together in pairs. Sizes of 1 and 0 are what checkInput left behind,
    // so unequal lists mean that there is no chosen pair, and the screen goes back to its first
    // message. Two empty lists mean that nothing was found.
    if (data->selectedNameCodes.size() != data->selectedPartNames.size()) {
        showMessage(QStringLiteral("MG203000"));
    } else if (data->selectedNameCodes.isEmpty()) {
        (ui->IN001->text().trimmed().isEmpty() ? ui->IN002 : ui->IN001)->setFocus();
        showMessage(QStringLiteral("ME203001"));
    } else {
        filling = true;
        ui->IN001->setText(data->selectedNameCodes.first().trimmed());
        ui->IN002->setText(data->selectedPartNames.first().trimmed());
        filling = false;
        search();
    }
}

// Used in a pair around the search. Switching on again opens everything listed here, whatever its
// state was before.
void G20300Ctrl::enableInput(bool on)
{
    if (QMenuBar* bar = getWindowBase() ? getWindowBase()->getWindowMenuBar() : nullptr)
        bar->setEnabled(on);
    if (ButtonBar* bar = getButtonBar())
        for (int k : {1, 10, 11, 12})
            bar->setButtonEnabled(k, on);
    ui->IN001->setEnabled(on);
    ui->IN002->setEnabled(on);
    ui->BT001->setEnabled(on);
}

void G20300Ctrl::search()
{
    rowCount = 0;
    showMessage(QStringLiteral("MG203001"));
    enableInput(false);
    MiscUtil::setWaitCursor(true);
    ui->widgetStack1->setCurrentIndex(1);
    // Gives the message, the wait cursor and the other stack page up to 5 ms to appear before the
    // search blocks the screen. User input is held back, so no key can start a second search
    // meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);

    const QStringList datasets = datasetsToSearch();
    QString daiCho = getDaiChoSearch();
    if (daiCho.isEmpty())
        daiCho = QStringLiteral("0");
    listRows.clear();
    resultRows.clear();
    // The search goes by the code in IN001; the name in IN002 is not passed on. That is why
    // screenRestored fills in the code even when the user had typed a name.
    QEM_Hinbanitichan(&datasets, ui->IN001->text(), tr("特殊代"), tr("代替新"), tr("メイン"), tr("子部品"),
                      getHanbaiCode(), getDistributorNo(), daiCho, isDomesticPackage() ? 1 : 0,
                      isDomesticPackage(), &listRows, &resultRows);
    fillTable();
    enableInput(true);
    MiscUtil::setWaitCursor(false);
    ui->widgetStack1->setCurrentIndex(0);

    if (rowCount == 0) {
        showMessage(QStringLiteral("ME203001"));
        enableItem(PrintMenu, ItemPrint, false);
        enableItem(FunctionMenu, ItemAbbreviation, true);
        if (ButtonBar* bar = getButtonBar())
            bar->setButtonEnabled(11, true);
    } else {
        if (SpecialTableHandler* h = getSpecialTableHandler(ui->table1))
            h->clearSelection();
        enableItem(FunctionMenu, ItemAbbreviation, true);
        enableItem(PrintMenu, ItemPrint, true);
        showMessage(QStringLiteral("MG203002"));
        // The lock has to follow enableInput(true) above, which would open the fields again. New
        // input then needs clear first.
        ui->IN001->setEnabled(false);
        ui->IN002->setEnabled(false);
        ui->BT001->setEnabled(false);
        if (ButtonBar* bar = getButtonBar())
            bar->setButtonEnabled(10, false);
        enableItem(FunctionMenu, ItemSearch, false);
        if (isDomesticPackage())
            enableItem(KeyboardMenu, ItemKeyboard, false);
    }
    MiscUtil::enableIfRows(ui->table1);
    // The current cell is set just when enableIfRows has left the table enabled; otherwise the
    // focus returns to the code.
    if (ui->table1->isEnabled()) {
        ui->table1->setFocus();
        ui->table1->setCurrentCell(0, 0);
    } else {
        ui->IN001->setFocus();
    }
}

// Adds to rowCount row by row, so search has to set it to zero beforehand; it then tells from it
// whether there were hits.
void G20300Ctrl::fillTable()
{
    Table2* t = ui->table1;
    const bool domestic = isDomesticPackage();
    const int margin = Fonts::isSmallScreen() ? 15 : 20;
    // 65536 bytes leave the pixel width as the practical limit for the domestic package. Otherwise
    // a line also ends after about 35 bytes, preferably at a blank or comma.
    const int limit = domestic ? 65536 : 35;
    t->setNumRows(listRows.size());
    static const int align[Columns] = {Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft,
                                       Qt::AlignLeft, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignLeft};
    for (int r = 0; r < listRows.size(); ++r) {
        const PartListRow& row = listRows.at(r);
        const QString remarks =
            partlists::wrapCell(row.remarks, t->font(), t->columnWidth(7) - margin, limit, !domestic, true);
        // The tallest cell sets the height: remarks with two breaks need three lines, so with a
        // lineCount of 2 the row becomes 3 * lineHeight high. Rows of one line keep the height
        // they have.
        const int lines = qMax(qMax(int(remarks.count(QLatin1Char('\n'))) + 1, row.lineCount), 1);
        if (lines > 1)
            t->setRowHeight(r, lineHeight * lines);
        const QString texts[Columns] = {partlists::rowNumberText(r), row.hinmeiCodeText, row.partNoText,
                                        row.catalogCode, row.carName, row.period, row.quantity, remarks};
        for (int c = 0; c < Columns; ++c) {
            t->setItem(r, c, new FormattedTableItem(t, QTableItem::WhenCurrent, QString(), align[c] | Qt::AlignTop));
            t->setText(r, c, texts[c]);
        }
        ++rowCount;
    }
}

// Takes most columns from the cells of table1, but the remarks from resultRows, because those in
// the cells are already wrapped for the screen.
QByteArray G20300Ctrl::printContent()
{
    using partlists::field;
    QByteArray out = partlists::printHead(this);
    const bool japanese = getScreenLang() == QLatin1String("02") || getPrintLang() == QLatin1String("02");
    QString label = ui->LB002->text();
    const int paren = label.indexOf(QLatin1Char('('));
    // In Japanese the label loses everything from its first "(" on; a "(" at the very start leaves
    // it whole.
    if (japanese && paren > 0)
        label = label.left(paren);
    out += field(label, 5) + " :   " + field(ui->IN001->text(), 6) + "  " + field(ui->IN002->text(), 60) + "\n\n";
    // These must match the row fields below with their gaps: 6+4, 14+2, 6+4, 20+2, 13+2, 2+4 and
    // 70 bytes.
    static const int widths[7] = {10, 16, 10, 22, 15, 6, 70};
    for (int c = 1; c <= 7; ++c)
        out += field(columnLabels.at(c), widths[c - 1]);
    out += "\n</head>\n<list>\n";
    const Table2* t = ui->table1;
    const bool blanks = !isDomesticPackage();
    for (int r = 0; r < resultRows.size() && r < t->numRows(); ++r) {
        const QStringList codes = partlists::splitLines(t->text(r, 1));
        const QStringList numbers = partlists::splitLines(t->text(r, 2));
        // The cell may spread the period over two lines; without the break and its blank, "a-\n b"
        // prints as "a-b".
        const QString period = t->text(r, 5).remove(QStringLiteral("\n "));
        const QStringList quantities = partlists::splitLines(t->text(r, 6));
        const RemarksPair& pair = resultRows.at(r);
        // A ";" starts a new print line. The limit is 69 because wrapPrint leaves the overflowing
        // character on its line, so a single-byte one still fits the 70 bytes of the field.
        const QStringList remarks = partlists::splitLines(partlists::wrapPrint(
            (pair.remarks1 + QLatin1Char('\n') + pair.remarks2).trimmed().replace(QLatin1Char(';'), QLatin1Char('\n')),
            69, blanks));
        // Codes and remarks decide how many lines a row takes, at least one; part numbers and
        // quantities are printed up to that count. Where a list is shorter, value(j) gives an
        // empty text and field fills the column with blanks.
        const int lines = qMax(1, qMax(codes.size(), remarks.size()));
        for (int j = 0; j < lines; ++j) {
            out += field(codes.value(j), 6) + "    " + field(numbers.value(j), 14) + "  ";
            if (j == 0)
                out += field(t->text(r, 3), 6) + "    " + field(t->text(r, 4), 20) + "  " + field(period, 13) + "  ";
            else
                out += field(QString(), 6) + "    " + field(QString(), 20) + "  " + field(QString(), 13) + "  ";
            out += field(quantities.value(j), 2) + "    " + field(remarks.value(j), 70) + "\n";
        }
    }
    out += "</list>";
    return out;
}

void G20300Ctrl::print()
{
    const QString caption = getWindowBase() ? getWindowBase()->getWindow()->windowTitle() : QString();
    // 0 stands for the first button; any other answer ends here, before a file is written.
    if (showMessageBox(caption, QStringLiteral("MB203001"), tr("はい"), tr("いいえ")) != 0)
        return;
    partlists::printList(this, QStringLiteral("G20300"), printContent(), QStringLiteral("ME203004"));
}

// Passes on remarks2 of the selected row, without remarks1. With no row selected the text is
// empty, and the abbreviations are opened all the same.
void G20300Ctrl::abbreviations()
{
    QString text;
    if (SpecialTableHandler* h = getSpecialTableHandler(ui->table1)) {
        const int row = h->selectedRow();
        if (row >= 0 && row < resultRows.size())
            text = resultRows.at(row).remarks2;
    }
    partlists::openAbbreviations(this, text);
}

// ---- screen slots ----------------------------------------------------------------------

void G20300Ctrl::escapePressed() { prevscreen(0); }
void G20300Ctrl::homePressed() { menuEvent(ItemStart); }

// The common entry for keys, menu and button: buttonClicked and enterPressed also come here with
// 10, so a change to a case reaches them too.
void G20300Ctrl::fkeyEvent(int key)
{
    switch (key) {
    case 1:
        clear();
        break;
    case 10:
        checkInput();
        break;
    case 11:
        abbreviations();
        break;
    case 12:
        openKmainScreen(this, QStringLiteral("G20110"), 0, 0);
        break;
    default:
        break;
    }
}

void G20300Ctrl::menuEvent(int itemId)
{
    switch (itemId) {
    case ItemPrint:
        print();
        break;
    case ItemKeyboard:
        showSoftKeyboard(ui->IN002, 0);
        ui->IN002->setFocus();
        break;
    default:
        // The pairs tie the function menu to the key numbers in fkeyEvent and have to change
        // together with its cases.
        kmainmenus::screenItem(*this, itemId,
                               {{ItemClear, 1}, {ItemSearch, 10}, {ItemAbbreviation, 11}, {ItemRecorded, 12}});
        break;
    }
}

void G20300Ctrl::buttonClicked(QPushButton& button)
{
    if (&button == ui->BT001)
        fkeyEvent(10);
}

void G20300Ctrl::enterPressed()
{
    QWidget* focus = QApplication::focusWidget();
    // BT001 is disabled while a result is shown, so this test keeps Enter from starting another
    // search then.
    if ((focus == ui->IN001 || focus == ui->IN002) && ui->BT001->isEnabled())
        fkeyEvent(10);
}

bool G20300Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    // The table that sent the event becomes the active one before the highlight is set, so a focus
    // change acts on that table. When a line edit loses the focus, the highlight goes from the
    // table that was active last. The event itself is passed on in each case.
    if (event->type() != QEvent::KeyPress) {
        if (watched == ui->table0)
            activeTable = 0;
        else if (watched == ui->table1)
            activeTable = 1;
        Table2* active = activeTable == 0 ? ui->table0 : ui->table1;
        const bool isTable = watched == ui->table0 || watched == ui->table1;
        if (event->type() == QEvent::FocusIn && isTable)
            active->setHighlightCurrentLine(true);
        else if (event->type() == QEvent::FocusOut && (isTable || qobject_cast<QLineEdit*>(watched)))
            active->setHighlightCurrentLine(false);
    }
    return WindowBaseController::eventFilter(watched, event);
}

// Keeps the name within 60 bytes of the 8-bit form, which is also its width in the print head,
// where field would not cut it.
void G20300Ctrl::IN002_textChanged(const QString& text)
{
    if (filling)
        return;
    const int pos = ui->IN002->cursorPosition();
    if (kaldor::byteWidth(text) > NameBytes) {
        // setText calls this slot again, and the flag ends that inner call at once.
        filling = true;
        ui->IN002->setText(kaldor::cutToBytes(text, NameBytes));
        filling = false;
    }
    // The old position can lie behind the cut: 61 in a text now 60 characters long becomes 60.
    ui->IN002->setCursorPosition(qMin(pos, int(ui->IN002->text().size())));
}

// Connected after IN002_textChanged, so it sees the name already cut: a 61st single-byte character
// is dropped first, and the remaining 60 then move the focus on.
void G20300Ctrl::EditChanged(const QString&)
{
    if (ui->IN002->text().size() == NameBytes)
        ui->BT001->setFocus();
}
