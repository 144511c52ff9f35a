/*
 * Lets the clerk mark the components of one accessory part, picture by picture, and turns the
 * marks into lines of the shared order list. The constructor takes the request from CommonData,
 * loads the component list and seeds m_marked from the order list; fillTable then shows the rows
 * of one picture. m_marked holds the marks across pictures, the table selection those of the
 * picture on show, so keepMarks must carry them over before a page turn or a confirmation. The
 * order list changes in confirm alone, which also queues a ComponentResult; Escape leaves both
 * untouched.
 */
#include "G70600Ctrl.h"

#include "G70600.h"

#include "AccessoryScreens.h"
#include "ButtonBar.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "ScaledImage.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"

#include "CSVReader.h"
#include "CommonData.h"
#include "MiscUtil.h"

#include <QEvent>
#include <QHeaderView>

KALDOR_KMAIN_SCREEN(G70600, G70600, G70600Ctrl)

namespace {

enum ItemId { ItemClear = 14, ItemPrevious = 15, ItemNext = 16, ItemConfirm = 17 };
enum Column { ColNo = 0, ColName = 1, ColPartNo = 2, ColQuantity = 3 };
// Columns of the component list.
enum ListColumn { LPicture = 0, LNo = 1, LName = 2, LPartNo = 3, LQuantity = 4 };

const char kGuidance[] = "MG706000";

// Takes the line breaks out of a list text, so that keys and order lines don't depend on how the
// list breaks it.
QString flat(QString text)
{
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    return text;
}

} // namespace

G70600Ctrl::G70600Ctrl(WindowBase* window) : WindowBaseController(window)
{
    using namespace accessory;
    addMenus(this, {{"MN101", ItemClear}, {"MN102", ItemPrevious}, {"MN103", ItemNext}, {"MN104", ItemConfirm}});
    ui = qobject_cast<G70600*>(form());
    if (!ui)
        return;
    table1 = ui->table1;
    table1->setNumCols(4);
    table1->setFitLinesToCells(true);
    table1->setColumnLabels({QStringLiteral("No"), tr("構成部品名"), tr("構成品番"), tr("個数")});
    const int widths[] = {40, 270, 150};
    for (int c = 0; c < 3; ++c) {
        table1->setColumnWidth(c, widths[c]);
        table1->setColumnStretchable(c, false);
    }
    // The quantity column takes whatever width the three fixed columns, 460 together, leave over.
    table1->setColumnStretchable(ColQuantity, true);
    for (int c = 0; c < 4; ++c)
        table1->setColumnReadOnly(c, true);
    createSpecialTableHandler(table1, SpecialTableHandler::ToggleSelection);

    ui->LB001_NOBG->setText(carTitle());

    CommonData* d = CommonData::instance();
    if (!d->componentRequestList.isEmpty())
        m_request = d->componentRequestList.first();
    // The request is used up here, so a later opening cannot pick it up again.
    d->componentRequestList.clear();
    qDebug("ライン：%s 用品名：%s 種類：%s 品番：%s フラグ：%s", qPrintable(m_request.row),
           qPrintable(m_request.itemName), qPrintable(m_request.kind), qPrintable(m_request.partNumber),
           qPrintable(m_request.componentFlag));
    ui->LB002_NOBG->setText(tr("用品名：") + m_request.itemName + QStringLiteral("　") + m_request.kind
                            + tr("　品番：") + m_request.partNumber);

    // The list and the pictures are looked up by the first 11 characters: a part number of 14
    // loses its last 3, a shorter one is used whole.
    m_key = m_request.partNumber.left(11);
    const QString listPath = m_key.isEmpty() ? QString() : carFile("F106", m_key);
    // Leaving here keeps m_list null, which cell, rowsOfPicture and fkeyEvent check for.
    if (listPath.isEmpty()) {
        prevscreen(0);
        return;
    }
    m_list = std::make_unique<CCSVReader>(listPath, 0, QStringList(), true, 0);

    // The marks of earlier visits, on every picture: the part's component
    // lines of the order list.
    for (const AccessoryOrderLine& line : d->accessoryOrderList)
        if (line.partNumber == m_request.partNumber && line.isComponentLine())
            m_marked.insert(line.componentNumber + QLatin1Char('\n') + line.componentName);

    m_picture = 1;
    fillTable(m_picture);
    showMessage(QLatin1String(kGuidance));

    // Text that is no number counts as 0 pictures, and a negative count is raised to 0. The rows
    // of picture 1 are listed even then, just without an image.
    const int flag = m_request.componentFlag.trimmed().toInt();
    m_pictures = qMax(0, flag);
    if (m_pictures >= 1)
        showPicture(1);
    setKeyEnabled(8, ItemPrevious, false);
    setKeyEnabled(9, ItemNext, m_pictures > 1);

    MiscUtil::enableIfRows(table1);
    table1->installEventFilter(this);
}

G70600Ctrl::~G70600Ctrl() = default;

QString G70600Ctrl::cell(int listRow, int column) const
{
    return m_list ? flat(m_list->at(unsigned(listRow), unsigned(column))) : QString();
}

// The key of a mark. Both halves are free of line breaks, so the break between them keeps "A" with
// "BC" apart from "AB" with "C".
QString G70600Ctrl::componentOf(int listRow) const
{
    return cell(listRow, LPartNo) + QLatin1Char('\n') + cell(listRow, LName);
}

// Gives the list rows of picture n in list order. The comparison is by text, so "1" belongs to
// picture 1 but "01" does not.
QList<int> G70600Ctrl::rowsOfPicture(int n) const
{
    QList<int> rows;
    const QString number = QString::number(n);
    for (int r = 0; m_list && r < int(m_list->rowCount()); ++r)
        if (m_list->at(unsigned(r), LPicture) == number)
            rows << r;
    return rows;
}

// Rebuilds the table for picture n and restores its marks from m_marked. It drops the current
// selection, so marks not yet carried over by keepMarks are lost.
void G70600Ctrl::fillTable(int n)
{
    SpecialTableHandler* h = getSpecialTableHandler(table1);
    if (h) {
        h->clearSelection();
        h->disabledRows.clear();
    }
    // m_shown maps a table row to its list row; keepMarks relies on it matching the table.
    m_shown = rowsOfPicture(n);
    table1->setNumRows(0);
    table1->setNumRows(int(m_shown.size()));
    const int normal = table1->verticalHeader()->defaultSectionSize();
    struct Spec {
        int listColumn;
        int limit;
        int align;
    };
    const Spec specs[] = {{LNo, 4, Qt::AlignHCenter},
                          {LName, 28, Qt::AlignLeft},
                          {LPartNo, 16, Qt::AlignLeft},
                          {LQuantity, 11, Qt::AlignRight}};
    for (int row = 0; row < m_shown.size(); ++row) {
        const int r = m_shown.at(row);
        int lines = 1;
        for (int c = 0; c < 4; ++c) {
            const QString text = wrapCellText(m_list->at(unsigned(r), unsigned(specs[c].listColumn)), specs[c].limit);
            table1->setItem(row, c, new FormattedTableItem(table1, QTableItem::Never, text, specs[c].align));
            // The cell with the most lines sets the row height: a name wrapped onto 3 lines makes
            // the row 3 times the normal height.
            lines = qMax(lines, int(text.count(QLatin1Char('\n'))) + 1);
        }
        table1->setRowHeight(row, normal * lines);
        if (!h)
            continue;
        // A component without a part number cannot be ordered.
        if (m_list->at(unsigned(r), LPartNo) == QLatin1String("-"))
            h->setRowEnabled(row, false);
        else if (m_marked.contains(componentOf(r)))
            h->selectRow(row);
    }
}

void G70600Ctrl::keepMarks()
{
    SpecialTableHandler* h = getSpecialTableHandler(table1);
    if (!h)
        return;
    // Removal runs as a full pass before insertion because two rows can share a key. If one of
    // them is marked and the other is not, the mark survives whatever their order.
    for (int row = 0; row < m_shown.size(); ++row)
        if (!h->isSelected(row))
            m_marked.remove(componentOf(m_shown.at(row)));
    for (int row = 0; row < m_shown.size(); ++row)
        if (h->isSelected(row))
            m_marked.insert(componentOf(m_shown.at(row)));
}

void G70600Ctrl::showPicture(int n)
{
    const QString path = accessory::carFile("F108", m_key, n);
    if (path.isEmpty())
        return;
    ScaledImage* view = ui->IM001_NOBG;
    if (view->setImage(path, Qt::AlignTop | Qt::AlignHCenter))
        return;
    // An image that fails to load is replaced by a centred text.
    view->clear();
    view->setAlignment(Qt::AlignCenter);
    view->setText(QStringLiteral("<No image>"));
}

void G70600Ctrl::turnPicture(int step)
{
    const int n = m_picture + step;
    // On picture 3 of 3 a step of 1 gives 4, so nothing changes.
    if (n < 1 || n > m_pictures)
        return;
    // Must come before fillTable, which clears the selection and replaces m_shown.
    keepMarks();
    m_picture = n;
    showPicture(n);
    fillTable(n);
    MiscUtil::enableIfRows(table1);
    setKeyEnabled(8, ItemPrevious, n > 1);
    setKeyEnabled(9, ItemNext, n < m_pictures);
}

void G70600Ctrl::confirm()
{
    keepMarks();
    CommonData* d = CommonData::instance();
    CYohinChumon& orders = d->accessoryOrderList;
    // The components of every picture the part has ("1" alone for a list
    // without pictures); a component without a part number is never ordered.
    QList<int> rows;
    for (int n = 1; n <= qMax(1, m_pictures); ++n)
        rows << rowsOfPicture(n);
    for (int r : rows) {
        const QString number = cell(r, LPartNo);
        const QString name = cell(r, LName);
        if (number == QLatin1String("-"))
            continue;
        // Looked up afresh for each row, since the lines added or removed in this loop shift the
        // positions.
        const int i = orders.findComponent(m_request.partNumber, number, name);
        // An unmarked component loses its order line and a marked one without a line gets one. A
        // marked component that already has a line is left alone, so that line keeps its quantity.
        if (!m_marked.contains(componentOf(r))) {
            if (i >= 0)
                orders.remove(i);
        } else if (i < 0) {
            AccessoryOrderLine line;
            line.partNumber = m_request.partNumber;
            line.partName = m_request.itemName;
            line.kind = m_request.kind;
            line.componentNumber = number;
            line.componentName = name;
            line.quantity = cell(r, LQuantity);
            orders.append(line);
        }
    }
    ComponentResult answer;
    answer.row = m_request.row;
    // Asked after the loop, so the flag reflects the order list as just changed.
    answer.flag = orders.hasComponents(m_request.partNumber) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    d->componentResultList.append(answer);
    prevscreen(0);
}

// Switches the key button and its menu item together, so the two ways to an action agree; either
// bar may be absent.
void G70600Ctrl::setKeyEnabled(int key, int itemId, bool on)
{
    if (ButtonBar* keys = getButtonBar())
        keys->setButtonEnabled(key, on);
    if (MenuBar* menus = getMenuBar())
        menus->setItemEnabled(accessory::FunctionMenu, itemId, on);
}

void G70600Ctrl::fkeyEvent(int key)
{
    // Without a list there is nothing to turn or confirm, and fillTable uses m_list unchecked.
    if (!m_list || !accessory::keyEnabled(this, key))
        return;
    switch (key) {
    case 1:
        // The marks of every picture.
        m_marked.clear();
        // The visible selection has to go as well, or the next keepMarks would put its marks back.
        // Order lines stay until confirm runs.
        if (SpecialTableHandler* h = getSpecialTableHandler(table1))
            h->clearSelection();
        break;
    case 8:
        turnPicture(-1);
        break;
    case 9:
        turnPicture(1);
        break;
    case 10:
        confirm();
        break;
    default:
        break;
    }
}

void G70600Ctrl::menuEvent(int itemId)
{
    // Pairs each menu item with the function key of the same action.
    accessory::menuItem(this, itemId, {{ItemClear, 1}, {ItemPrevious, 8}, {ItemNext, 9}, {ItemConfirm, 10}});
}

void G70600Ctrl::escapePressed() { prevscreen(0); }

void G70600Ctrl::enterPressed() {}

void G70600Ctrl::homePressed()
{
    accessory::endCarOrder();
    gotoStartScreen();
}

void G70600Ctrl::tableClicked(QTable&, int, int, int, const QPoint&) {}

void G70600Ctrl::tableDoubleClicked(QTable&, int, int, int, const QPoint&) {}

bool G70600Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    accessory::highlightOnFocus(table1, watched, event);
    // False lets the event go on to the table after the highlight is updated.
    return false;
}
