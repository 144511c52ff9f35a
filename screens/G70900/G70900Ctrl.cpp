/*
 * Shows the accessory order list as a numbered memo and prints it. The constructor turns the order
 * lines into wrapped table rows, and from then on the table is the source: unprintable() and
 * print() read its cells back and take the line breaks out again. The check runs at entry, to
 * choose the message line, and once more before printing. Printing fills fixed-width byte rows,
 * has the library make the print data, asks the user and then starts the print program.
 */
#include "G70900Ctrl.h"

#include "G70900.h"

#include "AccessoryScreens.h"
#include "KmainMenus.h"
#include "KmainScreens.h"
#include "ProgramRunner.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"
#include "WindowBase.h"

#include "Codec.h"
#include "CommonData.h"
#include "MiscUtil.h"
#include "qem_yohn.h"

#include <QCoreApplication>
#include <QHeaderView>

#include <cstring>
#include <vector>

KALDOR_KMAIN_SCREEN(G70900, G70900, G70900Ctrl)

namespace {

enum ItemId { ItemReturn = 14, ItemPrint = 54 };

const char kGuidance[] = "MG709000";
const char kAskPrint[] = "MB709001";
const char kCannotOpen[] = "ME709001";
const char kTooWide[] = "ME709002";
const char kTooManyLines[] = "ME709003";

// The line number has three places in the print row.
const int kMaxLines = 999;

// The print row's fields: width in bytes and the widest text kept. Price
// and quantity are numbers and are never cut (a wider one keeps the memo
// from printing): the quantity takes its whole field, the price leaves a
// blank before it and drops its separators where grouped it is too wide.
struct Field {
    int width;
    int kept;
};
// In the order of Column. The widths add up to 142 bytes, which print() writes one after the other
// into a print row, so a changed width moves all fields behind it. Where kept is smaller than
// width, blanks separate the field from the next one.
const Field kFields[7] = {{6, 3}, {16, 14}, {44, 40}, {12, 9}, {8, accessory::kMemoPriceWidth}, {6, 6}, {50, 50}};
enum Column { ColNo = 0, ColPartNo, ColName, ColCode, ColPrice, ColQuantity, ColRemarks };

// Joins a text into one line. It cleans the order data before wrapping and later undoes the breaks
// that wrapCellText put into the cells, so that neither the width check nor the print row sees
// them.
QString flat(QString text)
{
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    return text;
}

QString translated(const char* text) { return QCoreApplication::translate("G70900", text); }

} // namespace

G70900Ctrl::G70900Ctrl(WindowBase* window) : WindowBaseController(window)
{
    using namespace accessory;
    kmainmenus::addMenus(*this, {{"MN101", ItemReturn}}, kmainmenus::WithPrint | kmainmenus::WithHelp400);

    auto* f = qobject_cast<G70900*>(form());
    // With another form table1 stays null, which is why the other methods test it before use.
    if (!f)
        return;
    table1 = f->table1;
    table1->setNumCols(7);
    table1->setFitLinesToCells(true);
    // Lines broken by a count of characters show whole where a smaller size
    // of the font lets them (a break after more than n bytes: n + 1).
    {
        // From the second column on, each number is one more than the limit given to wrapCellText
        // for that column below, for example 16 for 15. Both sets must change together.
        const int lengths[7] = {3, 16, 29, 7, 10, 5, 39};
        for (int c = 0; c < 7; ++c)
            table1->setColumnLineLength(c, lengths[c]);
    }
    table1->setColumnLabels({QStringLiteral("No"), translated("注文品番"), translated("注文品名"),
                             translated("追工"), translated("価格"), translated("個数"), translated("備考")});
    const int widths[] = {40, 150, 250, 80, 90, 50};
    // The loop leaves out the remarks column, which has no fixed width and takes the space that
    // remains.
    for (int c = 0; c < 6; ++c) {
        table1->setColumnWidth(c, widths[c]);
        table1->setColumnStretchable(c, false);
    }
    table1->setColumnStretchable(ColRemarks, true);
    for (int c = 0; c < 7; ++c)
        table1->setColumnReadOnly(c, true);
    table1->setHighlightCurrentLine(false);
    SpecialTableHandler* h = createSpecialTableHandler(table1, SpecialTableHandler::ToggleSelection);

    f->LB001_NOBG->setText(carTitle());

    const CYohinChumon& orders = CommonData::instance()->accessoryOrderList;
    table1->setNumRows(orders.size());
    const int normal = table1->verticalHeader()->defaultSectionSize();
    const int align[7] = {Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft,
                          Qt::AlignRight,   Qt::AlignRight, Qt::AlignLeft};
    for (int row = 0; row < orders.size(); ++row) {
        const AccessoryOrderLine& l = orders.at(row);
        // A component line shows its own number, name and quantity and names the part it belongs
        // to in the remarks. A part line shows the part name with its kind, counts as one piece
        // and has no remarks.
        const bool component = l.isComponentLine();
        const QString texts[7] = {
            QStringLiteral("%1").arg(row + 1, 3, 10, QLatin1Char('0')),
            wrapCellText(flat(component ? l.componentNumber : l.partNumber), 15),
            wrapCellText(flat(component ? l.componentName : l.partName + QStringLiteral("　") + l.kind), 28),
            wrapCellText(flat(l.tsuikoCode), 6),
            wrapCellText(flat(l.price), 9),
            wrapCellText(component ? flat(l.quantity) : QStringLiteral("1"), 4),
            component ? wrapCellText(flat(l.partNumber + QStringLiteral("　") + l.partName + QStringLiteral("　")
                                          + l.kind),
                                     38)
                      : QString(),
        };
        // The cell with the most lines sets the row height: two breaks in the name make three
        // lines and three times the normal height.
        int lines = 1;
        for (int c = 0; c < 7; ++c) {
            table1->setItem(row, c, new FormattedTableItem(table1, QTableItem::Never, texts[c], align[c]));
            lines = qMax(lines, int(texts[c].count(QLatin1Char('\n'))) + 1);
        }
        if (lines > 1)
            table1->setRowHeight(row, normal * lines);
        h->setRowEnabled(row, false);
    }

    // The check reads the table, so it has to come after the rows are filled.
    QString a1, a2;
    const QString problem = unprintable(&a1, &a2);
    if (problem.isEmpty())
        showMessage(QLatin1String(kGuidance));
    else
        showMessage(problem, a1, a2);
}

G70900Ctrl::~G70900Ctrl() = default;

// Stops at the first problem found, the line count before the cells, then row by row with the
// price ahead of the quantity. The arguments are set only together with a message id: count and
// limit for too many lines, line number and text for a value that is too wide. Without a table
// there are no rows and so no problem.
QString G70900Ctrl::unprintable(QString* a1, QString* a2) const
{
    const int rows = table1 ? table1->numRows() : 0;
    if (rows > kMaxLines) {
        *a1 = QString::number(rows);
        *a2 = QString::number(kMaxLines);
        return QLatin1String(kTooManyLines);
    }
    for (int row = 0; row < rows; ++row)
        for (int c : {ColPrice, ColQuantity}) {
            const QString text = flat(table1->text(row, c));
            // The price is judged by memoPrice, which may still find a shorter form, the quantity
            // by its bytes alone: 999999 fills the 6 bytes and passes, 1000000 needs 7 and stops
            // the memo.
            if (c == ColPrice ? !accessory::memoPrice(text, nullptr) : kaldor::byteWidth(text) > kFields[c].kept) {
                *a1 = table1->text(row, ColNo);
                *a2 = text;
                return QLatin1String(kTooWide);
            }
        }
    return QString();
}

// Refuses a memo with a problem before any print data is made, and shows the reason both on the
// message line and in a box.
void G70900Ctrl::print()
{
    if (!table1)
        return;
    const QString caption = getWindowBase() ? getWindowBase()->caption() : QString();
    QString a1, a2;
    const QString problem = unprintable(&a1, &a2);
    if (!problem.isEmpty()) {
        showMessage(problem, a1, a2);
        showMessageBox(caption, problem, translated("OK"), QString(), QString(), 0, a1, a2);
        return;
    }

    auto* f = qobject_cast<G70900*>(form());
    const QString title = MiscUtil::fitToWidth(f ? f->LB001_NOBG->text() : QString(), 80);
    const int rows = table1->numRows();
    std::vector<QEM_PrintDataRow> data(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        // The row is filled as plain bytes, with out moving on by the full width of each field.
        // The print row type must therefore hold the fields in this order and without gaps.
        char* out = reinterpret_cast<char*>(&data[size_t(row)]);
        for (int c = 0; c < 7; ++c) {
            QString text = flat(table1->text(row, c));
            // Replaces the price by the form that fits its column. That this succeeds is known
            // from the check above, which used the same function on the same text.
            if (c == ColPrice)
                accessory::memoPrice(text, &text);
            // Cutting to the kept width comes before encoding to the full width; the other way
            // round a long text would fill the gap before the next field. Quantities passed the
            // check and are not shortened here.
            text = MiscUtil::fitToWidth(text, kFields[c].kept);
            const QByteArray bytes = kaldor::encodeFixed(text, kFields[c].width);
            memcpy(out, bytes.constData(), size_t(kFields[c].width));
            out += kFields[c].width;
        }
    }
    const bool printer = getPrinter();
    const quint32 count = quint32(rows);
    // The data is made before the question, so answering no leaves it made but starts no program.
    if (!QEM_MakePrintData(getScreenLang(), getPrintLang(), title, &printer, &count, data.data())) {
        // Nothing to print: the print program is not started.
        showMessageBox(QString(), QLatin1String(kCannotOpen), translated("OK"));
        return;
    }
    // Answer 0 is the first button, yes; with any other result the memo stays on the screen
    // unprinted.
    if (showMessageBox(caption, QLatin1String(kAskPrint), translated("はい"), translated("いいえ")) != 0)
        return;
    runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 1 %1"), ProgramRequest::StartAndGoOn,
                              {QStringLiteral("G70900")}));
}

void G70900Ctrl::fkeyEvent(int key)
{
    if (key == 7)
        print();
    else if (key == 10)
        prevscreen(0);
}

void G70900Ctrl::enterPressed() { print(); }

void G70900Ctrl::escapePressed() { prevscreen(0); }

void G70900Ctrl::menuEvent(int itemId)
{
    // Maps the menu items to the function keys 10 and 7, so that menu and keys lead to the same
    // actions.
    accessory::menuItem(this, itemId, {{ItemReturn, 10}, {ItemPrint, 7}});
}

// Puts the focus back on the table after a return from G80400; a return from another screen
// changes nothing here.
void G70900Ctrl::screenRestored(QString from)
{
    if (from == QLatin1String("G80400") && table1)
        table1->setFocus();
}
