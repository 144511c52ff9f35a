/*
 * Shows the installed parts data sets with their dates and keeps the user's choice for later part
 * searches. The constructor does most of the work: it builds menus and tables, fills table1
 * through fillDatasets(), and then shows either the selection page or a read-only copy in table2.
 * The choice itself lives in table1's special table handler until F8, when store() reads it back
 * row by row, sorts the codes and puts them into CommonData. Menu items are translated into
 * F-keys, so both ways end in fkeyEvent().
 */
#include "G20110Ctrl.h"

#include "G20110.h"

#include "ButtonBar.h"
#include "KmainMenus.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "ShellEnv.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "EnvSettings.h"

#include <QLineEdit>
#include <QStackedWidget>

#include <algorithm>
#include <memory>

KALDOR_KMAIN_SCREEN(G20110, G20110, G20110Ctrl)

namespace {

// ItemStore and ItemConfirm are two faces of F8; the constructor shows one of them, depending on
// the mode.
enum Menu { FunctionMenu = 7, BackMenu = 8, PrintMenu = 9, HelpMenu = 11 };
enum Item { ItemStore = 14, ItemConfirm = 15, ItemReturn = 16, ItemBack = 34, ItemHardCopy = 55, ItemHelp = 94 };

// Looks the text up in the context "G20110"; this class's own tr() would search under G20110Ctrl.
QString translated(const char* text, const char* comment = nullptr)
{
    return QCoreApplication::translate("G20110", text, comment);
}

// The test is case-sensitive and looks at the whole entry, not just at its two-character code.
bool isPartsDataset(const QString& entry)
{
    return entry.contains(QLatin1Char('A')) || entry.contains(QLatin1Char('B'));
}

// "a,b,c,20240115" gives "20240115"; a value with fewer than four fields gives an empty string,
// which formatDate() passes through.
QString fourthField(const QString& value) { return value.split(QLatin1Char(',')).value(3); }

} // namespace

G20110Ctrl::G20110Ctrl(WindowBase* window) : WindowBaseController(window)
{
    table1 = form() ? form()->findChild<Table2*>(QStringLiteral("table1")) : nullptr;
    table2 = form() ? form()->findChild<QTable*>(QStringLiteral("table2")) : nullptr;
    if (WindowBase* w = getWindowBase()) {
        w->setWindowMode(3);
        w->setFixedButtonWidth(3);
    }

    addMenu(QStringLiteral("MN100"), FunctionMenu);
    addSubmenu(QStringLiteral("MN103"), FunctionMenu, ItemReturn);
    addSubmenu(QStringLiteral("MN101"), FunctionMenu, ItemStore);
    addSubmenu(QStringLiteral("MN102"), FunctionMenu, ItemConfirm);
    addMenu(QStringLiteral("MN200"), BackMenu);
    addSubmenu(QStringLiteral("MN201"), BackMenu, ItemBack);
    addMenu(QStringLiteral("MN300"), PrintMenu);
    addSubmenu(QStringLiteral("MN302"), PrintMenu, ItemHardCopy);
    addMenu(QStringLiteral("MN500"), HelpMenu);
    addSubmenu(QStringLiteral("MN500"), HelpMenu, ItemHelp);

    // The handler must exist before fillDatasets() runs, which fetches it to preselect rows.
    if (table1)
        createSpecialTableHandler(table1, SpecialTableHandler::ToggleSelection);
    prepareTable(table1);
    prepareTable(table2);
    // table2 is a mere display copy of table1, so it takes neither focus nor selection.
    if (table2) {
        table2->setFocusPolicy(Qt::NoFocus);
        table2->setSelectionMode(QAbstractItemView::NoSelection);
        table2->setRowCount(0);
    }

    // Must be loaded before fillDatasets(), which picks its rows from this list.
    installedDatasets = getDatasetComponents(true);

    // The area code is the index: 2 shows "General", and a code outside 1 to 4 leaves the label
    // empty.
    static const char* const areas[] = {"", "Europe", "General", "USA", "Japan"};
    const int area = getCDAreaVer();
    if (auto* e = form() ? form()->findChild<QLineEdit*>(QStringLiteral("LB002")) : nullptr)
        e->setText(area >= 1 && area <= 4 ? translated(areas[area]) : QString());

    openedFromNewPartList = previousScreenName() == QLatin1String("G20200");
    fillDatasets();

    // fillDatasets() may have set displayOnly, so this test has to follow that call. The finished
    // rows are copied from table1 to table2 and the second page of the stack is brought forward.
    if (displayOnly || openedFromNewPartList) {
        if (table2 && table1) {
            table2->setRowCount(table1->numRows());
            for (int r = 0; r < table1->numRows(); ++r)
                addRow(table2, r, table1->text(r, 0), table1->text(r, 1));
        }
        if (auto* stack = form()->findChild<QStackedWidget*>(QStringLiteral("widgetStack1")))
            stack->setCurrentIndex(1);
        // F8 keeps its key but is relabelled, because in this mode store() just closes the screen.
        if (ButtonBar* keys = getButtonBar())
            keys->setButtonText(8, translated("F8確認", ":B"), true);
        if (MenuBar* mb = getMenuBar()) {
            mb->setItemVisible(FunctionMenu, ItemStore, false);
            mb->setItemVisible(FunctionMenu, ItemConfirm, true);
        }
        showMessage(QStringLiteral("MG201102"));
    } else {
        if (MenuBar* mb = getMenuBar()) {
            mb->setItemVisible(FunctionMenu, ItemStore, true);
            mb->setItemVisible(FunctionMenu, ItemConfirm, false);
        }
        if (QWidget* d = form()->findChild<QWidget*>(QStringLiteral("dummy")))
            d->setFocusPolicy(Qt::NoFocus);
        showMessage(QStringLiteral("MG201100"));
    }

    lastTable = 0;
    for (const char* name : {"table1", "table2", "LB002"})
        if (QWidget* w = form()->findChild<QWidget*>(QLatin1String(name)))
            w->installEventFilter(this);
    installEventFilter(this);
}

G20110Ctrl::~G20110Ctrl() = default;

// Does nothing for null. Both branches aim at the same result, a read-only table whose date column
// takes the remaining width; which one applies depends on whether the table is a Qt3Table.
void G20110Ctrl::prepareTable(QTable* table)
{
    if (!table)
        return;
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels({translated("収録番号"), translated("日付")});
    table->setColumnWidth(0, 140);
    if (auto* t = qobject_cast<Qt3Table*>(table)) {
        t->setReadOnly(true);
        t->setColumnReadOnly(0, true);
        t->setColumnReadOnly(1, true);
        t->setColumnStretchable(0, false);
        t->setColumnStretchable(1, true);
    } else {
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->horizontalHeader()->setStretchLastSection(true);
    }
}

// The callers set the row count first; this function does not add the row to the table itself.
void G20110Ctrl::addRow(QTable* table, int row, const QString& code, const QString& date)
{
    const int topLeft = int(Qt::AlignTop | Qt::AlignLeft);
    table->setItem(row, 0, new FormattedTableItem(table, QTableItem::WhenCurrent, code, topLeft));
    table->setItem(row, 1, new FormattedTableItem(table, QTableItem::WhenCurrent, date, topLeft));
}

QString G20110Ctrl::formatDate(const QString& date)
{
    if (date.size() == 8)
        return date.left(4) + QLatin1Char('-') + date.mid(4, 2) + QLatin1Char('-') + date.mid(6);
    // The three blanks bring the text to ten characters, the length of a full date such as
    // "2024-01-15".
    if (date.size() == 6)
        return date.left(4) + QLatin1Char('-') + date.mid(4) + QStringLiteral("   ");
    return date;
}

void G20110Ctrl::fillDatasets()
{
    if (!table1)
        return;
    SpecialTableHandler* handler = getSpecialTableHandler(table1);
    CEnvSettings* env = ShellEnv::settings();
    // With this data set the list is a single row, and displayOnly tells the constructor and
    // store() that there is nothing to choose.
    if (env && env->hasQZDataset()) {
        displayOnly = true;
        table1->setNumRows(1);
        addRow(table1, 0, tr("衛星"), formatDate(fourthField(getDatasetValue(QStringLiteral("QZ"), -1, true))));
        return;
    }

    QStringList entries;
    for (const QString& e : installedDatasets)
        if (isPartsDataset(e))
            entries << e;
    table1->setNumRows(int(entries.size()));

    std::unique_ptr<CEnvSettings> server;
    const int area = getCDAreaVer();
    // In this environment dates and states are read from the settings file on the server drive
    // instead of the local settings; the path depends on the package.
    if (getSystemEnv() == 3) {
        const QString path = getServerDrive() + QLatin1Char(':')
                             + (isDomesticPackage() ? QString() : QStringLiteral("/VEDAZUV3"))
                             + QStringLiteral("/dovo/doziro.ini");
        server = std::make_unique<CEnvSettings>(path, true, 0);
    }
    for (int r = 0; r < entries.size(); ++r) {
        const QString& entry = entries.at(r);
        // These two characters are what the table shows, what store() saves and what an earlier
        // choice is compared with.
        const QString code = entry.left(2);
        QString date;
        int status;
        if (server) {
            date = fourthField(server->getDatasetValue(code, area, true));
            status = server->readCDInfo(code, 0, area);
        } else {
            status = readCDInfo(code, 0, -1);
            // Locally the date is whatever follows the first comma: "A1,20240115" becomes
            // "20240115" and then "2024-01-15". Without a comma it stays empty.
            const int comma = int(entry.indexOf(QLatin1Char(',')));
            date = comma < 0 ? QString() : entry.mid(comma + 1);
        }
        date = formatDate(date);
        // Both states mark the row as inserted and preselect it, as a default until the user has
        // made a choice.
        if (status == 1 || status == 5) {
            addRow(table1, r, code, date + QStringLiteral("(Inserted)"));
            if (handler)
                handler->selectRow(r);
        } else {
            addRow(table1, r, code, date);
        }
    }

    const QStringList& earlier = CommonData::instance()->selectedDatasets;
    // An earlier choice replaces the preselection of inserted data sets entirely, hence the
    // clearing first. With no earlier choice the preselection stands.
    if (!earlier.isEmpty() && handler) {
        handler->clearSelection();
        for (int r = 0; r < table1->numRows(); ++r)
            if (earlier.contains(table1->text(r, 0)))
                handler->selectRow(r);
    }
}

// ---- slots -------------------------------------------------------------------------------

void G20110Ctrl::escapePressed() { prevscreen(0); }
// Enter and the click slots do nothing here; selecting rows is the business of the table handler.
void G20110Ctrl::enterPressed() {}
void G20110Ctrl::buttonClicked(QPushButton&) {}
void G20110Ctrl::tableClicked(QTable&, int, int, int, const QPoint&) {}
void G20110Ctrl::tableDoubleClicked(QTable&, int, int, int, const QPoint&) {}

void G20110Ctrl::fkeyEvent(int key)
{
    if (key == 2)
        escapePressed();
    else if (key == 8)
        store();
}

void G20110Ctrl::menuEvent(int itemId)
{
    // Store and confirm both arrive as F8, and store() tells the two modes apart.
    kmainmenus::screenItem(*this, itemId, {{ItemStore, 8}, {ItemConfirm, 8}, {ItemReturn, 2}});
}

void G20110Ctrl::store()
{
    // In display mode the screen closes without touching the shared selection.
    if (isDisplayOnly()) {
        prevscreen(0);
        return;
    }
    SpecialTableHandler* handler = table1 ? getSpecialTableHandler(table1) : nullptr;
    // Built anew at every F8, so that a second F8 does not list a data set twice.
    chosenDatasets.clear();
    if (handler)
        for (int r = 0; r < table1->numRows(); ++r)
            if (handler->isSelected(r))
                chosenDatasets << table1->text(r, 0);
    // At least one data set is required; otherwise the screen stays open and the selection stored
    // earlier remains in force.
    if (chosenDatasets.isEmpty()) {
        showMessage(QStringLiteral("ME201101"));
        return;
    }
    // Sorting makes the stored order independent of the order of the rows.
    std::sort(chosenDatasets.begin(), chosenDatasets.end());
    CommonData::instance()->selectedDatasets = chosenDatasets;
    prevscreen(0);
}

// Watches without consuming: the result is false on every path, so the events still reach their
// widgets.
bool G20110Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        return false;
    const QString name = watched->objectName();
    if (name == QLatin1String("table1"))
        lastTable = 0;
    else if (name == QLatin1String("table2"))
        lastTable = 1;
    // An event from table2 has already set lastTable to 1 here, so the highlight follows table1's
    // focus, and also goes off when a watched line edit loses focus while lastTable is 0.
    const bool isTable = watched == table1 || watched == table2;
    if (event->type() == QEvent::FocusIn && isTable && lastTable == 0 && table1)
        table1->setHighlightCurrentLine(true);
    else if (event->type() == QEvent::FocusOut && (isTable || qobject_cast<QLineEdit*>(watched)) && lastTable == 0
             && table1)
        table1->setHighlightCurrentLine(false);
    return false;
}
