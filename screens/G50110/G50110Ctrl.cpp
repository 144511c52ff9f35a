/*
 * Shows the reference price list and looks up a price for each of its part numbers. The
 * constructor sets up menus and table for the price file kind, then fills the rows from the list
 * in CommonData. The lookups share the flag priceFailed: the first failure stops the filling, and
 * the constructor then reports it and goes back. For the overseas kinds the prices found are also
 * kept in priceRows, in table order, so that switching between list, trade and cost price needs no
 * new lookup.
 */
#include "G50110Ctrl.h"

#include "G50110.h"

#include "G20400Ctrl.h"

#include "ButtonBar.h"
#include "Fonts.h"
#include "KmainMenus.h"
#include "KmainScreens.h"
#include "PartListCommon.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "EnvSettings.h"

#include "Codec.h"
#include "Paths.h"

#include "qem_src0.h"
#include "qem_src3.h"

#include <QBrush>
#include <QColor>

KALDOR_KMAIN_SCREEN(G50110, G50110, G50110Ctrl)

namespace {

enum Menu { FunctionMenu = 0, BackMenu = 1, PrintMenu = 2, HelpMenu = 4 };
enum Item { ItemList = 14, ItemTrade = 15, ItemCost = 16, ItemOther = 17, ItemConfirm = 18, ItemBack = 34,
            ItemHardCopy = 55, ItemHelp = 94 };
enum { Columns = 6, PriceColumn = 5, NameColumn = 4 };

// Shown where there is no price. overseasPrices also returns it as the name when the first part
// number has no single match, and fillList tests for it before adding a name.
const QString kNoPrice = QStringLiteral("@@@@@@@@@@");
const QString kNoOverseasPrice = QStringLiteral("@@@@@@@@");

// A dealer-parts cell: blue text; selected, green on dark blue.
class DealerItem : public FormattedTableItem {
public:
    using FormattedTableItem::FormattedTableItem;
    // The colours are worked out from the handler's selection at each request, so a change of
    // selection needs no change to the items. The background of an unselected row and the other
    // roles come from the base class.
    QVariant data(int role) const override
    {
        const auto* t = qobject_cast<const Table2*>(tableWidget());
        const bool selected = t && t->sptHandler() && t->sptHandler()->isSelected(row());
        if (role == Qt::ForegroundRole)
            return QBrush(selected ? QColor(Qt::green) : QColor(Qt::blue));
        if (role == Qt::BackgroundRole && selected)
            return QBrush(QColor(0, 0, 139));
        return FormattedTableItem::data(role);
    }
};

// Counts fields from 1: in "D,E,CD" field 3 is "CD". A field beyond the end is empty.
QString fieldOf(const QStringList& fields, int n) { return fields.value(n - 1); }

// The argument is the result of a lookup already made, so this must run before another QEM call
// can change the status.
bool lookupFailed(bool ok)
{
    int detail = 0;
    QString source, text;
    return QEM_GetErrorStatus(&detail, &source, &text) == 1000 || !ok;
}

} // namespace

// The price kind is read first because the menus, the buttons and the lookups depend on it.
// Without a form only menus and buttons are set up.
G50110Ctrl::G50110Ctrl(WindowBase* window) : WindowBaseController(window)
{
    ui = qobject_cast<G50110*>(form());
    kind = priceFileKind();
    CommonData* data = CommonData::instance();
    // The screen opens with the list price, whatever was chosen last time.
    data->priceSelection = QStringLiteral("1");
    selection = data->priceSelection;

    addMenu(QStringLiteral("MN100"), FunctionMenu);
    if (kind == 3) {
        addSubmenu(QStringLiteral("MN101"), FunctionMenu, ItemList);
        addSubmenu(QStringLiteral("MN102"), FunctionMenu, ItemTrade);
        addSubmenu(QStringLiteral("MN103"), FunctionMenu, ItemCost);
    }
    addSubmenu(QStringLiteral("MN104"), FunctionMenu, ItemOther);
    addSubmenu(QStringLiteral("MN105"), FunctionMenu, ItemConfirm);
    addMenu(QStringLiteral("MN200"), BackMenu);
    addSubmenu(QStringLiteral("MN201"), BackMenu, ItemBack);
    addMenu(QStringLiteral("MN300"), PrintMenu);
    addSubmenu(QStringLiteral("MN302"), PrintMenu, ItemHardCopy);
    addMenu(QStringLiteral("MN500"), HelpMenu);
    addSubmenu(QStringLiteral("MN501"), HelpMenu, ItemHelp);
    // Only kind 3 has separate trade and cost prices, so the keys that switch between them are
    // blanked for the others.
    if (kind != 3) {
        if (ButtonBar* bar = getButtonBar()) {
            for (int k = 2; k <= 4; ++k) {
                bar->setButtonText(k, QString(), false);
                bar->setButtonEnabled(k, false);
            }
        }
    }
    if (!ui)
        return;

    Table2* t = ui->table1;
    t->setNumCols(Columns);
    const QString heading = selection == QLatin1String("2") ? QCoreApplication::translate(":F", "T/P")
                            : selection == QLatin1String("3") ? QCoreApplication::translate(":F", "C/P")
                                                              : QStringLiteral("L/P");
    QString code = tr("品名ｺｰﾄﾞ（代替）"), number = tr("品番（代替品番）"), name = tr("品名");
    // Breaks the heading before its first bracket, so that the bracketed part stands on a second
    // line. A bracket at the very start is left alone.
    for (QString* s : {&code, &number}) {
        for (const QString& open : {QStringLiteral("（"), QStringLiteral("(")}) {
            const int at = s->indexOf(open);
            if (at > 0) {
                s->insert(at, QLatin1Char('\n'));
                break;
            }
        }
    }
    const int bracket = name.indexOf(QLatin1Char('['));
    if (bracket > 0)
        name.insert(bracket, QLatin1Char('\n'));
    t->setColumnLabels({tr("No"), code, tr("数量"), number, name, heading});
    static const int widths[Columns - 1] = {40, 80, 40, 120, 510};
    for (int c = 0; c < Columns - 1; ++c) {
        t->setColumnWidth(c, widths[c]);
        t->setColumnStretchable(c, false);
    }
    t->setColumnStretchable(PriceColumn, true);
    for (int c = 0; c < Columns; ++c)
        t->setColumnReadOnly(c, true);
    t->setNumRows(0);
    t->setHighlightCurrentLine(false);
    // Must exist before fillList, which selects the marked rows through it.
    handler = createSpecialTableHandler(t, SpecialTableHandler::SingleSelection);
    handler->clearSelection();

    showPriceDate();
    fillList();
    if (priceFailed) {
        // The price file could not be read: say so, and go back once.
        priceFailed = 0;
        showMessageBox(getScreenTitle(), QStringLiteral("ME501101"), tr("OK"));
        prevscreen(0);
        return;
    }
    showMessage(QStringLiteral("MG501100"));
}

// ---- the price date ------------------------------------------------------------------------

QString G50110Ctrl::priceDateFile()
{
    CEnvSettings* env = getDOZIroSettings();
    if (!env)
        return QString();
    const QStringList qualifiers = CommonData::instance()->catalogQualifiers;
    const QString c = qualifiers.isEmpty() ? QString() : qualifiers.first();
    // Empty parts are kept so that the field numbers stay fixed when a value in between is
    // missing.
    const auto fields = [this](const QString& component) {
        return getDatasetValue(component, -1, false).split(QLatin1Char(','), Qt::KeepEmptyParts);
    };
    const bool client = getSystemEnv() == 3;
    if (env->getDatasetCheck(c)) {
        const QString a1 = getDatasetValue(QStringLiteral("A1"), -1, false);
        const QString tail = QStringLiteral("/qemdata/JP/");
        if (!client) {
            // A1 is used only if it has an entry whose field 4 is filled; otherwise A2 takes its
            // place.
            const QString p = a1.isEmpty() || fieldOf(fields(QStringLiteral("A1")), 4).isEmpty() ? QStringLiteral("A2")
                                                                                                 : QStringLiteral("A1");
            const QStringList f = fields(p);
            const QString medium = fieldOf(f, 3);
            if (medium == QLatin1String("CD"))
                return QStringLiteral("..") + tail + p + QStringLiteral("/cdinfo.ini");
            // With drive "D" in field 2 and dataset A1 this gives
            // "D:/kaldor/qemdata/JP/A1/cdinfo.ini". A medium other than CD or HD gives no file at
            // all.
            if (medium == QLatin1String("HD"))
                return fieldOf(f, 2) + QStringLiteral(":/kaldor") + tail + p + QStringLiteral("/cdinfo.ini");
            return QString();
        }
        const QString p = a1.isEmpty() ? QStringLiteral("A2") : QStringLiteral("A1");
        const QString server = getServerDrive();
        // Here the server's own settings decide the medium. A CD is then read through the server
        // drive, but for HD the drive comes from field 1 of the local entry.
        const CEnvSettings serverIni(kaldor::resolvePath(server + QStringLiteral(":/dovo/doziro.ini")));
        const QStringList sf = serverIni.getDatasetValue(p, getCDAreaVer(), false).split(QLatin1Char(','), Qt::KeepEmptyParts);
        const QString medium = fieldOf(sf, 3);
        if (medium == QLatin1String("CD"))
            return server + QStringLiteral(":") + tail + p + QStringLiteral("/cdinfo.ini");
        if (medium == QLatin1String("HD"))
            return fieldOf(fields(p), 1) + QStringLiteral(":") + tail + p + QStringLiteral("/cdinfo.ini");
        return QString();
    }
    if (env->hasQZDataset() && !client)
        return fieldOf(fields(QStringLiteral("QZ")), 2) + QStringLiteral(":/kaldor/qemdata/info.ini");
    const QStringList f = fields(c);
    // Field 3 tells which field names the drive: the second for "SV", otherwise the first.
    const QString drive = fieldOf(f, 3) == QLatin1String("SV") ? fieldOf(f, 2) : fieldOf(f, 1);
    return drive + QStringLiteral(":/qemdata/info.ini");
}

// Only kind 1 in area version 4 has a price date; otherwise both labels are emptied. The date
// replaces the placeholders in the label's own text, so 20100405 fills in 2010, 04 and 05. Without
// a file or date they are replaced by nothing.
void G50110Ctrl::showPriceDate()
{
    if (kind != 1 || getCDAreaVer() != 4) {
        ui->LB001->clear();
        ui->LB002->clear();
        return;
    }
    const QString file = priceDateFile();
    QString date;
    if (!file.isEmpty()) {
        const CEnvSettings info(kaldor::resolvePath(file));
        date = info.getValue(QStringLiteral("Date"), QStringLiteral("Price"));
    }
    QString text = ui->LB002->text();
    text.replace(QLatin1String("YYYY"), date.mid(0, 4));
    text.replace(QLatin1String("MM"), date.mid(4, 2));
    text.replace(QLatin1String("DD"), date.mid(6, 2));
    ui->LB002->setText(text);
}

// ---- prices --------------------------------------------------------------------------------

QString G50110Ctrl::domesticPrice(const QString& partNo)
{
    PriceRowList rows;
    // This lookup takes the part number without its hyphens, unlike the one for dealer parts.
    const bool ok = QEM_GetPriceList(QString(partNo).remove(QLatin1Char('-')), 1, rows, getCDAreaVer());
    if (lookupFailed(ok)) {
        // The empty return value alone does not show the failure; callers must test priceFailed.
        priceFailed = 1;
        return QString();
    }
    // The price counts only if it is unique; no row and several rows both give the placeholder.
    if (rows.size() != 1)
        return kNoPrice;
    const QString price = rows.first().listPrice.trimmed();
    return price.isEmpty() ? kNoPrice : G20400Ctrl::displayForm(price);
}

// Takes the first record that has "1" at byte 20 and reads its price from the seven bytes at 180.
// "0012300" becomes "12300" before formatting, and a price of only zeros is shown as the
// placeholder.
QString G50110Ctrl::dealerPrice(const QString& partNo)
{
    QEM_BraxiHinbanList records;
    const bool ok = QEM_GetBraxiHinbanList(partNo, 'B', records);
    if (lookupFailed(ok)) {
        priceFailed = 1;
        return QString();
    }
    for (const QEM_BraxiHinbanRec& r : records) {
        const QByteArray b = r.bytes();
        if (b.mid(20, 1) != "1")
            continue;
        QString price = QString::fromLatin1(b.mid(180, 7)).trimmed();
        while (price.startsWith(QLatin1Char('0')))
            price.remove(0, 1);
        return price.isEmpty() ? kNoPrice : G20400Ctrl::displayForm(price);
    }
    return kNoPrice;
}

// Gives one price line for each line of part numbers, so that the two cells line up. A failure
// discards the prices collected so far.
QString G50110Ctrl::domesticPrices(const QString& partNumbers, bool dealer)
{
    QStringList out;
    for (const QString& partNo : partNumbers.split(QLatin1Char('\n'))) {
        out << (dealer ? dealerPrice(partNo) : domesticPrice(partNo));
        if (priceFailed)
            return QString();
    }
    return out.join(QLatin1Char('\n'));
}

// Collects the three prices for each line of part numbers and the name for the first one. Only
// kind 3 has its own trade and cost prices; for kind 2 the list price stands in for both.
PriceRow G50110Ctrl::overseasPrices(const QString& partNumbers)
{
    QStringList list, trade, cost;
    QString name;
    const QStringList numbers = partNumbers.split(QLatin1Char('\n'));
    for (int i = 0; i < numbers.size(); ++i) {
        PriceRowList rows;
        const bool ok = QEM_GetPriceList(QString(numbers.at(i)).remove(QLatin1Char('-')), kind, rows, getCDAreaVer());
        if (lookupFailed(ok)) {
            priceFailed = 1;
            return PriceRow();
        }
        if (rows.size() == 1) {
            const PriceRow& r = rows.first();
            const auto orNone = [](const QString& s) { return s.trimmed().isEmpty() ? kNoOverseasPrice : s.trimmed(); };
            list << orNone(r.listPrice);
            trade << orNone(kind == 3 ? r.tradePrice : r.listPrice);
            cost << orNone(kind == 3 ? r.costPrice : r.listPrice);
            if (i == 0)
                name = kaldor::decode8(r.partName.toLatin1()).trimmed();
        } else {
            list << kNoOverseasPrice;
            trade << kNoOverseasPrice;
            cost << kNoOverseasPrice;
            if (i == 0)
                name = kNoPrice;
        }
    }
    PriceRow row;
    row.set(partNumbers, list.join(QLatin1Char('\n')), trade.join(QLatin1Char('\n')), cost.join(QLatin1Char('\n')),
            name, QString());
    // Exactly one entry is added per table row, in row order, because switchPrices pairs them by
    // index.
    priceRows << row;
    return row;
}

// Fits the name to its column. At a width of 510 the usable part is 500; a small screen cuts that
// to 390, and 400 is passed on. Old line breaks are removed first so that only the new width
// decides.
QString G50110Ctrl::wrapName(const QString& name) const
{
    const Table2* t = ui->table1;
    double usable = t->columnWidth(NameColumn) - 10;
    if (Fonts::isSmallScreen())
        usable *= 0.78125;
    QString flat = name;
    flat.remove(QLatin1Char('\r'));
    flat.remove(QLatin1Char('\n'));
    QString wrapped = partlists::wrapCell(flat, t->font(), int(usable) + 10, 1 << 16, true, false);
    // One pass is not enough: four breaks in a row become two, and only the next pass makes them
    // one.
    while (wrapped.contains(QLatin1String("\n\n")))
        wrapped.replace(QLatin1String("\n\n"), QLatin1String("\n"));
    if (wrapped.endsWith(QLatin1Char('\n')))
        wrapped.chop(1);
    return wrapped;
}

// Reads six entries per row: selection mark, marker, code, quantity, part numbers and name. An
// incomplete group at the end is ignored, so 14 entries give 2 rows.
void G50110Ctrl::fillList()
{
    const QStringList& in = CommonData::instance()->refPriceList;
    const int rows = in.size() / 6;
    Table2* t = ui->table1;
    t->setNumRows(rows);
    // Taken before the loop, since row 0 itself gets a new height there. The font gives the height
    // when the table reports none.
    const int rowHeight = t->rowHeight(0) > 0 ? t->rowHeight(0) : t->fontMetrics().height() + 6;
    for (int r = 0; r < rows; ++r) {
        const QString mark = in.at(6 * r);
        const QString marker = in.at(6 * r + 1).trimmed();
        const QString numbers = in.at(6 * r + 4);
        // A dealer part is priced under the number the dealer-parts file
        // keeps, which the list shows without its "-".
        const QString dealerNumbers = CommonData::instance()->refDealerPartNumbers.value(r);
        QString name = in.at(6 * r + 5);
        QString price, foundName;
        if (kind == 1) {
            // For kind 1 the marker chooses the source: blank is the normal price file, "X" the
            // dealer-parts file, and any other marker has no price.
            if (marker.isEmpty())
                price = domesticPrices(numbers, false);
            else if (marker == QLatin1String("X"))
                price = domesticPrices(dealerNumbers.isEmpty() ? numbers : dealerNumbers, true);
            else
                price = kNoPrice;
        } else if (kind == 2 || kind == 3) {
            const PriceRow p = overseasPrices(numbers);
            price = selection == QLatin1String("2") ? p.tradePrice
                    : selection == QLatin1String("3") ? p.costPrice
                                                      : p.listPrice;
            foundName = p.remark;
        }
        if (priceFailed) {
            // Stop at the first failure; the screen goes back once.
            t->setNumRows(r);
            return;
        }
        name = wrapName(name);
        // The name the price file gives for the first part number, on a
        // line of its own.
        if (!foundName.isEmpty() && foundName != kNoPrice)
            name += QStringLiteral("\n[") + foundName + QLatin1Char(']');
        const QString texts[Columns] = {QStringLiteral("%1").arg(r + 1, 2, 10, QLatin1Char('0')), in.at(6 * r + 2),
                                        in.at(6 * r + 3), numbers, name, price};
        static const int align[Columns] = {Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignLeft,
                                           Qt::AlignLeft, Qt::AlignRight};
        const bool dealer = marker == QLatin1String("X");
        for (int c = 0; c < Columns; ++c) {
            const int a = align[c] | Qt::AlignTop;
            if (dealer && (c == 0 || c == 1 || c == 3))
                t->setItem(r, c, new DealerItem(t, QTableItem::Never, texts[c], a));
            else
                t->setItem(r, c, new FormattedTableItem(t, QTableItem::Never, texts[c], a));
        }
        // The cell with the most lines sets the height: three part numbers hold two breaks, so the
        // row becomes three lines high.
        int breaks = 0;
        for (int c : {1, 3, 4})
            breaks = qMax(breaks, int(texts[c].count(QLatin1Char('\n'))));
        t->setRowHeight(r, rowHeight * (breaks + 1));
        if (mark == QLatin1String("1"))
            handler->selectRow(r);
    }
}

// Takes 1, 2 or 3 for list, trade or cost price and rewrites the price column from priceRows. It
// does nothing unless the kind is 3.
void G50110Ctrl::switchPrices(int priceKind)
{
    if (kind != 3 || !ui)
        return;
    static const char* headings[] = {"L/P", "T/P", "C/P"};
    Table2* t = ui->table1;
    QStringList labels;
    // The table takes its labels as a whole, so the present ones are read back and only the price
    // heading is replaced.
    for (int c = 0; c < Columns; ++c)
        labels << (t->horizontalHeaderItem(c) ? t->horizontalHeaderItem(c)->text() : QString());
    labels[PriceColumn] = priceKind == 1 ? QStringLiteral("L/P")
                                         : QCoreApplication::translate(":F", headings[priceKind - 1]);
    t->setColumnLabels(labels);
    selection = QString::number(priceKind);
    CommonData::instance()->priceSelection = selection;
    for (int i = 0; i < priceRows.size() && i < t->numRows(); ++i) {
        const PriceRow& p = priceRows.at(i);
        t->setText(i, PriceColumn, priceKind == 2 ? p.tradePrice : priceKind == 3 ? p.costPrice : p.listPrice);
    }
}

// ---- screen slots ----------------------------------------------------------------------

void G50110Ctrl::escapePressed() { prevscreen(0); }

// Keys 2, 3 and 4 become price kinds 1, 2 and 3. Key 6 opens the price screen that fits the kind,
// and key 10 goes back like Escape.
void G50110Ctrl::fkeyEvent(int key)
{
    switch (key) {
    case 2:
    case 3:
    case 4:
        switchPrices(key - 1);
        break;
    case 6:
        openKmainScreen(this, kind == 1 ? QStringLiteral("G20400") : QStringLiteral("G20401"), 1, 0);
        break;
    case 10:
        escapePressed();
        break;
    default:
        break;
    }
}

// Menu items are paired with function key numbers, so ItemTrade stands for key 3, which selects
// price kind 2.
void G50110Ctrl::menuEvent(int itemId)
{
    kmainmenus::screenItem(*this, itemId,
                           {{ItemList, 2}, {ItemTrade, 3}, {ItemCost, 4}, {ItemOther, 6}, {ItemConfirm, 10}});
}
