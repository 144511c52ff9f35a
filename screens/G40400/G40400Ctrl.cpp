/*
 * Puts the parts of all chosen figures into one table and shows a single figure by hiding the rows
 * of the others. The constructor loads and sorts the rows, markDuplicates folds equal parts, and
 * settablelist then switches the visible figure, its picture and the step keys. Selections are
 * kept as row keys, not row numbers, because wrcsv sorts the table again while it collects the
 * parts. F10 runs exec, which checks selection and quantities, has the file written and only then
 * opens the result list. While m_filling is set, valueChanged ignores changes to the table.
 */
#include "G40400Ctrl.h"

#include "G40400.h"
#include "GroupScreens.h"

#include "ButtonBar.h"
#include "CommonData.h"
#include "G501310Record.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "RegExpValidatorFactory.h"
#include "ScaledImage.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"
#include "WindowBase.h"

#include "Codec.h"
#include "Paths.h"

#include "qem_src0.h"

#include <QEvent>
#include <QFile>
#include <QLineEdit>

#include <cstring>

KALDOR_KMAIN_SCREEN(G40400, G40400, G40400Ctrl)

namespace {

enum Menu { FunctionMenu = 7 };
enum Item {
    ItemClear = 14, ItemAll = 15, ItemPrevious = 16, ItemNext = 17, ItemExec = 18, ItemVehicle = 19,
    ItemBack = 34, ItemStart = 35, ItemHardCopy = 55
};

// Uses the first two and the last two characters, so "1A02" becomes "1A-02".
QString formattedFigureNo(const QString& figureNo) { return figureNo.left(2) + QLatin1Char('-') + figureNo.right(2); }

} // namespace

G40400Ctrl::G40400Ctrl(WindowBase* window) : WindowBaseController(window)
{
    ui = qobject_cast<G40400*>(form());
    CommonData* data = CommonData::instance();
    showMessage(QStringLiteral("MG404000"));
    groupscreens::addListMenus(*this, 6);
    if (!ui)
        return;

    Table2* t = ui->table1;
    m_filling = true;
    t->setNumRows(0);
    t->setNumCols(ColumnCount);
    t->setColumnLabels({QStringLiteral("fighinban"), tr("LOCAL品番"), tr("品名"), tr("数量"), QStringLiteral("from"),
                        QStringLiteral("to"), QStringLiteral("bikou"), QStringLiteral("figno"),
                        QStringLiteral("figfilename"), QStringLiteral("figname"), QString(), QStringLiteral("No_A"),
                        QStringLiteral("No_B"), QStringLiteral("HINMEI")});
    t->setColumnReadOnly(ColPartNo, true);
    t->setColumnReadOnly(ColName, true);
    t->setColumnWidth(ColPartNo, 120);
    t->setColumnWidth(ColQuantity, 50);
    for (int c = 0; c < ColumnCount; ++c)
        t->setColumnStretchable(c, c == ColName);
    // The pattern takes 1 to 9, 01 to 09 and 10 to 99, and so turns away 0 and 00.
    if (SpecialTableHandler* h = createSpecialTableHandler(t, SpecialTableHandler::ToggleSelection))
        h->setInputColumn(ColQuantity, 2,
                          CRegExpValidatorFactory::instance()->validator(QStringLiteral("0[1-9]|[1-9][0-9]|[1-9]")),
                          QStringLiteral("ME404003"));

    ui->LB003_NOBG->setText(data->localCatalogCode);
    m_figures = data->localFigureNumbers;
    m_figures.sort();
    // The figure number has to start at the seventh character of the lookup key, so a shorter code
    // is filled with blanks: "AB12" and figure "1A02" give "AB12  1A02".
    const QString groupKey = data->localCatalogCode.left(6).leftJustified(6);
    for (const QString& figure : qAsConst(m_figures)) {
        QList<QEM_FigNoListRec> records;
        QEM_GetFigNoList(groupKey + figure, 1, records);
        appendRows(records);
        m_parts << records;
    }
    // markDuplicates compares neighbouring rows, so the rows must first stand by figure and by
    // their place within it.
    t->sortItems(ColNoA, Qt::AscendingOrder);
    if (t->numRows() > 0)
        t->setCurrentCell(0, ColQuantity);
    // The hidden columns still carry the keys, sort texts, periods and picture names that the
    // other methods read back from the table.
    for (int c = 0; c < ColumnCount; ++c)
        if (c < ColPartNo || c > ColQuantity)
            t->hideColumn(c);
    // Has to run before settablelist, which leaves out the rows marked "Hide" here.
    markDuplicates();
    m_filling = false;
    settablelist(0);

    connect(t, &Table2::valueChanged, this, qOverload<int, int>(&G40400Ctrl::valueChanged));
    if (SpecialTableHandler* h = getSpecialTableHandler(t)) {
        connect(h, &SpecialTableHandler::inputDone, this, qOverload<int, int, const QString>(&G40400Ctrl::valueChanged));
        connect(h, &SpecialTableHandler::inputStart, this, &G40400Ctrl::tblInputstart);
    }
    // The buttons are watched so that eventFilter can end an open quantity input when one of them
    // loses the focus.
    if (ButtonBar* bar = getButtonBar())
        for (int k = 1; k <= 12; ++k)
            if (QPushButton* b = bar->getButton(k))
                b->installEventFilter(this);
    t->installEventFilter(this);
    installEventFilter(this);
}

// Adds one row per record below those already there. The running number in the sort text starts at
// 0 again with each call, that is, with each figure.
void G40400Ctrl::appendRows(const QList<QEM_FigNoListRec>& records)
{
    Table2* t = ui->table1;
    const int align = Qt::AlignLeft | Qt::AlignVCenter;
    for (int i = 0; i < records.size(); ++i) {
        const QEM_FigNoListRec& r = records.at(i);
        const int row = t->numRows();
        t->setNumRows(row + 1);
        for (int c = ColPartNo; c <= ColQuantity; ++c)
            t->setItem(row, c, new FormattedTableItem(t, QTableItem::WhenCurrent, QString(), align));
        ui->LB003_NOBG->setText(formattedFigureNo(r.figureNo));
        ui->LB004_NOBG->setText(r.text3);
        // Filled with zeros because the column is sorted as text: "1A02-00009" comes before
        // "1A02-00010", while plain 9 would come after 10.
        const QString noA = r.figureNo + QLatin1Char('-') + QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        // The order must follow the Column enum. The key joins figure and part number, so a part
        // that occurs in two figures has two keys and is selected separately in each. The
        // duplicate mark stays empty until markDuplicates sets it.
        const QString texts[ColumnCount] = {r.figureNo + r.text5, r.text5, r.text8, QStringLiteral("01"), r.text6,
                                            r.text7, r.text9, r.figureNo, r.text4, r.text3, QString(), noA,
                                            QLatin1Char('A') + noA, r.text8};
        for (int c = 0; c < ColumnCount; ++c)
            t->setText(row, c, texts[c]);
    }
}

// Of neighbouring rows with the same key the first stays visible; the later ones are marked "Hide"
// and get a sort text starting with Z instead of A, so the closing sort moves them below all
// visible rows. If rows 0, 1 and 2 are equal, row 0 gets "1,2," and rows 1 and 2 get "Hide". A row
// without duplicates gets "Display".
void G40400Ctrl::markDuplicates()
{
    Table2* t = ui->table1;
    const int rows = t->numRows();
    for (int r = 0; r < rows; ++r) {
        if (t->text(r, ColDuplicate) == QLatin1String("Hide"))
            continue;
        QString hidden;
        for (int j = r + 1; j < rows && t->text(j, ColPartNo) == t->text(r, ColPartNo); ++j) {
            if (t->text(j, ColKey) != t->text(r, ColKey))
                continue;
            t->setText(j, ColDuplicate, QStringLiteral("Hide"));
            t->setText(j, ColNoB, QLatin1Char('Z') + t->text(j, ColNoA));
            // These are positions before the closing sort; afterwards they may belong to other
            // rows.
            hidden += QString::number(j) + QLatin1Char(',');
        }
        t->setText(r, ColDuplicate, hidden.isEmpty() ? QStringLiteral("Display") : hidden);
    }
    t->sortItems(ColNoB, Qt::AscendingOrder);
}

QString G40400Ctrl::pictureFolder()
{
    // Looked up once for the program run.
    static QString folder;
    // An empty result is not final: the next call asks again.
    if (folder.isEmpty())
        file_settings_getmstfilename(&folder, QStringLiteral("FL4A"), QString(), QStringLiteral("A1"));
    return folder;
}

// Shows figure n, counted from 0 in the sorted m_figures. If there are no figures, n = 0 matches
// no row, both step keys are switched off and ME404001 appears.
void G40400Ctrl::settablelist(int n)
{
    if (!ui)
        return;
    m_current = n;
    const int last = int(m_figures.size()) - 1;
    ButtonBar* bar = getButtonBar();
    MenuBar* mb = screenMenuBar();
    // Switches a key and its menu item together, so the two cannot disagree; either bar may be
    // absent.
    auto enable = [&](int key, int item, bool on) {
        if (bar)
            bar->setButtonEnabled(key, on);
        if (mb)
            mb->setItemEnabled(FunctionMenu, item, on);
    };
    enable(7, ItemPrevious, n > 0);
    enable(8, ItemNext, n < last);

    Table2* t = ui->table1;
    const QString figure = m_figures.value(n);
    QString picture;
    for (int r = 0; r < t->numRows(); ++r) {
        if (t->text(r, ColFigure) != figure || t->text(r, ColDuplicate) == QLatin1String("Hide")) {
            t->hideRow(r);
            continue;
        }
        t->showRow(r);
        ui->LB003_NOBG->setText(formattedFigureNo(t->text(r, ColFigure)));
        ui->LB004_NOBG->setText(t->text(r, ColFigureName));
        // Each visible row overwrites the name, so the last one decides which picture is loaded.
        picture = t->text(r, ColPicture).trimmed();
    }
    // Cleared first, so that the previous figure's picture does not remain when this figure has
    // none.
    ui->IM001->clear();
    QString path = pictureFolder();
    if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
    const bool loaded = !picture.isEmpty() && ui->IM001->setImage(path + picture, Qt::AlignCenter);
    showMessage(loaded ? QStringLiteral("MG404000") : QStringLiteral("ME404001"));
}

// Brings a quantity to two digits, so "5" becomes "05". Zero or text that is no number leaves the
// cell alone and shows ME404003.
void G40400Ctrl::valueChanged(int row, int, const QString text)
{
    // The only input column is the quantity; the handler reports the table's
    // current column, which need not be it.
    const int col = ColQuantity;
    if (m_filling || !ui || row < 0 || row >= ui->table1->numRows())
        return;
    const int quantity = text.trimmed().toInt();
    if (quantity != 0) {
        const QString shown = QStringLiteral("%1").arg(quantity, 2, 10, QLatin1Char('0'));
        if (SpecialTableHandler* h = getSpecialTableHandler(ui->table1))
            if (h->currentEditor)
                h->currentEditor->setText(shown);
        // A change signal raised by this setText would lead back into this method; the flag makes
        // that call return at once.
        m_filling = true;
        ui->table1->setText(row, col, shown);
        m_filling = false;
        showMessage(QStringLiteral("MG404000"));
    } else {
        showMessage(QStringLiteral("ME404003"));
    }
}

// Takes the table's change signal and passes on only quantity cells, with the text read back from
// the table.
void G40400Ctrl::valueChanged(int row, int col)
{
    if (ui && row >= 0 && col == ColQuantity)
        valueChanged(row, col, ui->table1->text(row, col));
}

// Keeps m_selectedKeys in step with the table's selection. A zero quantity brings the message and
// moves the cursor to the cell, yet the part still counts as selected; quantitiesValid holds up
// the hand-over until it is corrected.
void G40400Ctrl::tableLineSelection(QTable&, int row, bool selected)
{
    if (!ui || row < 0 || row >= ui->table1->numRows())
        return;
    const QString key = ui->table1->text(row, ColKey);
    if (!selected) {
        m_selectedKeys.removeAll(key);
        return;
    }
    if (ui->table1->text(row, ColQuantity).trimmed().toInt() == 0) {
        showMessage(QStringLiteral("ME404003"));
        ui->table1->setCurrentCell(row, ColQuantity);
    }
    if (!m_selectedKeys.contains(key))
        m_selectedKeys << key;
}

// Works on the current figure and leaves the rows of other figures alone. Selecting passes over
// hidden duplicates, which wrcsv finds through the key they share with the visible row;
// unselecting covers hidden rows too.
void G40400Ctrl::selectCurrentFigure(bool select)
{
    SpecialTableHandler* h = getSpecialTableHandler(ui->table1);
    if (!h)
        return;
    const QString figure = m_figures.value(m_current);
    for (int r = 0; r < ui->table1->numRows(); ++r) {
        if (ui->table1->text(r, ColFigure) != figure)
            continue;
        if (select && !ui->table1->isRowHidden(r))
            h->selectRow(r);
        else if (!select)
            h->unselectRow(r);
    }
    if (!select)
        h->doSelectionRepaint();
}

// Checks all rows, selected or not and of whichever figure, and stops with the cursor on the first
// one whose quantity is empty or zero.
bool G40400Ctrl::quantitiesValid()
{
    showMessage(QStringLiteral("MG404000"));
    Table2* t = ui->table1;
    // Ends a running input first, so that the loop does not judge a cell whose new value is still
    // in the editor.
    if (SpecialTableHandler* h = getSpecialTableHandler(t))
        h->endInput(true);
    for (int r = 0; r < t->numRows(); ++r) {
        const QString q = t->text(r, ColQuantity).trimmed();
        if (q.isEmpty() || q == QLatin1String("0") || q == QLatin1String("00")) {
            t->setFocus();
            t->setCurrentCell(r, ColQuantity);
            showMessage(QStringLiteral("ME404003"));
            return false;
        }
    }
    return true;
}

// The first two characters choose the century: "2103" gives "202103", "3012" gives "203012" and
// "3101" gives "193101".
QString G40400Ctrl::fullYearMonth(const QString& yymm)
{
    if (yymm == QLatin1String("    "))
        return QStringLiteral("      ");
    // Two-digit years below 31 are taken as 20xx, the others as 19xx, as the
    // result list reads them ("below 3100 ... '20'"); from 2031 on this
    // misdates, and both places have to move together.
    return (yymm.left(2).toInt() < 31 ? QStringLiteral("20") : QStringLiteral("19")) + yymm;
}

// Overwrites a blank line at fixed offsets: part number at 10, start at 24, end at 30. Each piece
// is filled or cut to exactly its width, because a piece of another length would shift what
// follows and change the record's size. "12345-67890" is stored as "1234567890" and two blanks.
QByteArray G40400Ctrl::partLine(const QString& localPartNo, const QString& from, const QString& to)
{
    QByteArray line(QEM_PartNoInfo::PartRecordBytes, ' ');
    QString partNo = localPartNo.trimmed();
    partNo.remove(QLatin1Char('-'));
    line.replace(10, 12, kaldor::encode8(partNo).leftJustified(12, ' ', true));
    line.replace(24, 6, kaldor::encode8(fullYearMonth(from)).leftJustified(6, ' ', true));
    line.replace(30, 6, kaldor::encode8(fullYearMonth(to)).leftJustified(6, ' ', true));
    return line;
}

// Sorting by ColNoA brings hidden duplicates back next to their visible row, which the inner loop
// needs because it stops at the first different key. Each duplicate is written with its own period
// and remarks. The later sort by ColNoB restores the screen's order.
bool G40400Ctrl::wrcsv()
{
    Table2* t = ui->table1;
    m_filling = true;
    t->sortItems(ColNoA, Qt::AscendingOrder);
    CG501310 saved;
    for (int r = 0; r < t->numRows();) {
        const QString key = t->text(r, ColKey);
        if (!m_selectedKeys.contains(key)) {
            ++r;
            continue;
        }
        // The row and its hidden duplicates, all with the first one's quantity.
        const QString quantity = t->text(r, ColQuantity);
        // Advances r itself, which is why the outer loop has no step of its own.
        for (; r < t->numRows() && t->text(r, ColKey) == key; ++r) {
            QEM_PartNoInfo e;
            e.entryKind = 5;
            e.selected = 1;
            e.partName = t->text(r, ColRawName);
            e.quantity = quantity;
            e.remarksText1 = t->text(r, ColRemarks).trimmed();
            const QByteArray line = partLine(t->text(r, ColPartNo), t->text(r, ColFrom), t->text(r, ColTo));
            // Copies the full size of partRecord, so the line must not be shorter than that.
            std::memcpy(e.partRecord, line.constData(), sizeof e.partRecord);
            saved.partList().append(e);
        }
    }
    t->sortItems(ColNoB, Qt::AscendingOrder);
    m_filling = false;
    saved.setSaveDir(QStringLiteral("../TEMP/"));
    saved.setPartsFilePath(saved.saveDir().replace(QLatin1Char('\\'), QLatin1Char('/')) + QStringLiteral("/FW41.csv"));
    // A file that cannot be opened is reported here, not as a fatal error.
    QFile probe(kaldor::resolvePath(saved.partsFilePath()));
    // Opening with WriteOnly empties an existing file, so from here on no parts of an earlier
    // hand-over are left, even if save fails.
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    return saved.save(true);
}

// A step that fails shows its message and leaves the clerk on this screen.
void G40400Ctrl::exec()
{
    if (m_selectedKeys.isEmpty()) {
        showMessage(QStringLiteral("ME404002"));
        return;
    }
    if (!quantitiesValid())
        return;
    if (!wrcsv()) {
        // The result list must not show the parts of an earlier hand-over.
        showMessage(QStringLiteral("ME404004"));
        return;
    }
    openKmainScreen(this, QStringLiteral("G50100"), 1, 0);
}

// The limits for F7 and F8 are tested here as well, whatever state the buttons and menu items are
// in.
void G40400Ctrl::fkeyEvent(int key)
{
    if (!ui)
        return;
    switch (key) {
    case 1:
        selectCurrentFigure(false);
        break;
    case 2:
        selectCurrentFigure(true);
        break;
    case 7:
        if (m_current > 0)
            settablelist(m_current - 1);
        break;
    case 8:
        if (m_current < int(m_figures.size()) - 1)
            settablelist(m_current + 1);
        break;
    case 10:
        exec();
        break;
    default:
        break;
    }
}

// Each pair ties a menu item to the function key that does the same work in fkeyEvent.
void G40400Ctrl::menuEvent(int itemId)
{
    groupscreens::menuItem(*this, itemId,
                           {{ItemClear, 1}, {ItemAll, 2}, {ItemPrevious, 7}, {ItemNext, 8}, {ItemExec, 10}},
                           ItemVehicle);
}

void G40400Ctrl::escapePressed() { prevscreen(0); }
void G40400Ctrl::homePressed() { gotoStartScreen(); }
void G40400Ctrl::enterPressed() {}
void G40400Ctrl::buttonClicked(QPushButton&) {}

// Watches the new editor so that eventFilter notices when it loses the focus.
void G40400Ctrl::tblInputstart(QLineEdit* editor)
{
    if (editor)
        editor->installEventFilter(this);
}

// Input starts when the table gains the focus and ends when another watched object loses it. The
// table's own loss is passed over, because the focus also leaves it for a cell editor, and ending
// the input then would cut it short.
bool G40400Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    if (ui) {
        Table2* t = ui->table1;
        SpecialTableHandler* h = getSpecialTableHandler(t);
        if (event->type() == QEvent::FocusIn && watched == t) {
            t->setHighlightCurrentLine(true);
            if (h)
                h->startInput(t->currentRow());
        } else if (event->type() == QEvent::FocusOut && watched != t) {
            t->setHighlightCurrentLine(false);
            if (h)
                h->endInput(true);
        }
    }
    return WindowBaseController::eventFilter(watched, event);
}
