/*
 * Runs a setup screen that edits three four-column dataset tables, a sales area code and two
 * search guard check boxes. The constructor fills everything from the stored settings; later
 * changes of the two lists reload the first or second table. Three clean flags record whether
 * anything would be lost, and the list handlers and the leave path ask before dropping edits.
 * Function keys and menu items lead to the same actions: leave, open G90220, or save. Saving
 * checks the code, then the tables, and collects all values before a single store call. Opening
 * another screen parks the flags and scroll position, and screenRestored brings them back.
 */
#include "G90210Ctrl.h"

#include "G90210.h"
#include "SetupDatasets.h"
#include "SetupScreens.h"

#include "ButtonBar.h"
#include "CommonData.h"
#include "MenuBar.h"
#include "ShellEnv.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "WindowBase.h"

#include "EnvSettings.h"
#include "MiscUtil.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>

#include <memory>

KALDOR_SETUP_SCREEN(G90210, G90210, G90210Ctrl)

namespace {

const QString kEnvSet = QStringLiteral("ENVSET");
const QString kNone = QStringLiteral("_NONE");

QString tr90210(const char* text, const char* comment = nullptr)
{
    return QCoreApplication::translate("G90210Ctrl", text, comment);
}

} // namespace

QStringList G90210Ctrl::componentCodes(int family) { return SetupDatasets::componentCodes(family); }

// Strips a trailing _NONE and tries the code lists in order, so a code and its _NONE form give the
// same table. Families 3 and 4 share the third table, hence a hit in family 4 returns 3, not 4. An
// unknown code gives 0.
int G90210Ctrl::tableOfCode(const QString& name)
{
    QString code = name;
    if (code.endsWith(kNone))
        code.chop(kNone.size());
    for (int family = 1; family <= 4; ++family)
        if (componentCodes(family).contains(code))
            return family == 4 ? 3 : family;
    return 0;
}

// Returns the first match, so list order matters when several entries share a prefix. An empty
// text is a prefix of everything and yields 0 for a non-empty list, not -1.
int G90210Ctrl::findByPrefix(const QStringList& list, const QString& text)
{
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).startsWith(text))
            return i;
    return -1;
}

G90210Ctrl::G90210Ctrl(WindowBase* window) : SetupScreenCtrl(window)
{
    QWidget* f = form();
    ls001 = f->findChild<QListWidget*>(QStringLiteral("LS001"));
    ls023 = f->findChild<QListWidget*>(QStringLiteral("LS023"));
    in001 = f->findChild<QLineEdit*>(QStringLiteral("IN001"));
    tbl001 = f->findChild<Table2*>(QStringLiteral("TBL001"));
    tbl002 = f->findChild<Table2*>(QStringLiteral("TBL002"));
    tbl003 = f->findChild<Table2*>(QStringLiteral("TBL003"));
    // Stays set until rows, editors and values are in place; rebuildScreen brackets its own refill
    // in the same way.
    m_filling = true;

    // 1, 2: the sales area code and the search guard.
    if (in001) {
        MiscUtil::setImeMode(in001, 0);
        // Restricts typing to ASCII letters and digits but sets no length; the five-character rule
        // is checked in saveEnvironment. An empty field counts as intermediate, so the user can
        // still clear it. The line edit is the validator's parent and deletes it.
        in001->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("([a-z]|[A-Z]|[0-9])+")), in001));
        in001->setText(getHanbaiCode());
    }
    applyDaiChoSearch(getDaiChoSearch());

    // 3, 4: the area switch, the destination texts.
    if (isDomesticPackage() && getValue(QStringLiteral("AreaLang"), kEnvSet) == QLatin1String("0")) {
        // Remembered because focusFirst must then start in the first table instead of the area
        // list.
        m_listsHidden = true;
        for (const char* name : {"LT001", "LT06", "LT06_2"})
            if (QWidget* w = f->findChild<QWidget*>(QLatin1String(name)))
                w->hide();
    }
    SetupDatasets::swapDestinationTexts(ls023);

    // 5: menus.
    addMenu(QStringLiteral("MN100"), menuId(100));
    for (int item : {101, 102, 103})
        addSubmenu(QStringLiteral("MN%1").arg(item), menuId(100), itemId(item));
    addReturnMenus();

    // 6: the tables.
    for (Table2* t : {tbl001, tbl002, tbl003}) {
        if (!t)
            continue;
        t->setNumCols(4);
        t->setNumRows(0);
        t->setColumnLabels({tr90210("ＣＤ番号"), tr90210("運用"), tr90210("コピー元"), tr90210("コピー先")});
        t->setColumnWidth(0, 110);
        t->setColumnWidth(1, 165);
        t->setColumnStretchable(0, false);
        for (int c = 1; c < 4; ++c)
            t->setColumnStretchable(c, true);
        t->setColumnReadOnly(0, true);
        createSpecialTableHandler(t, SpecialTableHandler::NoSelection);
    }

    // 7, 8: drives and lists.
    showMessage(QStringLiteral("MG902101"));
    buildDriveList();
    initLists(true);

    // 9: rows, editors, values.
    fillAreaRows();
    fillRows(tbl002, 2);
    // The third table shows family 3 for the domestic package and family 4 otherwise, which is why
    // tableOfCode maps both to table 3.
    fillRows(tbl003, isDomesticPackage() ? 3 : 4);
    createEditors(false);
    for (Table2* t : {tbl001, tbl002, tbl003})
        fillValues(t);
    // Set only after the values are loaded, so that what was just read counts as the unedited
    // state.
    areaClean = frameClean = optionClean = true;

    // 10: the key chain.
    for (QWidget* w : std::initializer_list<QWidget*>{tbl001, tbl002, tbl003, ls001, ls023, in001})
        if (w)
            w->installEventFilter(this);
    if (ButtonBar* bar = getButtonBar())
        for (int k = 1; k <= 12; ++k)
            if (QPushButton* b = bar->getButton(k))
                b->installEventFilter(this);
    for (Table2* t : {tbl001, tbl002, tbl003})
        if (t)
            t->setHighlightCurrentLine(false);
    m_filling = false;

    // 11: the first focus.
    focusFirst();
}

// With the lists hidden, focus goes to the first table, and its first cell becomes current only if
// there is a row to hold it.
void G90210Ctrl::focusFirst()
{
    if (m_listsHidden) {
        if (tbl001 && tbl001->numRows() > 0)
            tbl001->setCurrentCell(0, 0);
        if (tbl001)
            tbl001->setFocus();
    } else if (ls001) {
        ls001->setFocus();
    }
}

// ---- lists --------------------------------------------------------------------------------

void G90210Ctrl::initLists(bool connectSignals)
{
    if (!ls001 || !ls023)
        return;
    {
        const QSignalBlocker b1(ls001);
        const QSignalBlocker b2(ls023);
        // The stored number is 1-based and the list row 0-based: 2 selects row 1, while 0 is
        // raised to 1 and selects row 0, and 9 is cut to 4 and selects row 3.
        ls001->setCurrentRow(qBound(1, getCDAreaVer(), 4) - 1);
        const QString dest = getValue(QStringLiteral("DestKBN"), kEnvSet);
        const int kbn = dest.toInt();
        // The numbering runs opposite to the rows: 0 is row 1 and 1 is row 0. A missing or
        // non-numeric setting converts to 0 and so also selects row 1. Other numbers leave the row
        // alone.
        if (kbn == 0)
            ls023->setCurrentRow(1);
        else if (kbn == 1)
            ls023->setCurrentRow(0);
    }
    prevAreaText = ls001->currentItem() ? ls001->currentItem()->text() : QString();
    prevDestText = ls023->currentItem() ? ls023->currentItem()->text() : QString();
    if (!connectSignals)
        return;
    connect(ls001, &QListWidget::currentRowChanged, this, [this] { ChiikiChange(); });
    connect(ls023, &QListWidget::currentRowChanged, this, [this] { ShimukeChange(); });
    connect(ls001, &QListWidget::itemSelectionChanged, this, [this] { ChgLS002(); });
    connect(ls023, &QListWidget::itemSelectionChanged, this, [this] { ChgLS001(); });
}

// By the time this runs the list has already moved, so refusing to drop edits means putting the
// old row back. The previous text is updated only once the change is accepted.
void G90210Ctrl::ChiikiChange()
{
    if (m_reverting || !ls001 || !ls001->currentItem())
        return;
    pairing.destEcho = false;
    const QString text = ls001->currentItem()->text();
    if (!areaClean && text != prevAreaText) {
        // Result 0 is the first button, yes; anything else keeps the edits and returns to the old
        // area.
        if (showMessageBox(getScreenTitle(), QStringLiteral("MB902101"), tr90210("はい"), tr90210("いいえ")) != 0) {
            const int back = prevAreaText == tr90210("欧州")     ? 0
                             : prevAreaText == tr90210("一般地") ? 1
                             : prevAreaText == tr90210("北米")   ? 2
                                                                  : 3;
            // The blocker silences the list's own signals while the row is put back, and
            // m_reverting makes the handlers return early as well. Without them, the step back
            // would count as a new change and ask again.
            m_reverting = true;
            {
                const QSignalBlocker block(ls001);
                ls001->setCurrentRow(back);
            }
            m_reverting = false;
            ls001->setFocus();
            return;
        }
    }
    fillValues(tbl001);
    areaClean = true;
    prevAreaText = text;
    showMessage(QStringLiteral("MG902101"));
    ls001->setFocus();
}

// Works like ChiikiChange, but for the destination list, the second table and frameClean.
void G90210Ctrl::ShimukeChange()
{
    if (m_reverting || !ls023 || !ls023->currentItem())
        return;
    pairing.areaEcho = false;
    const QString text = ls023->currentItem()->text();
    if (!frameClean && text != prevDestText) {
        if (showMessageBox(getScreenTitle(), QStringLiteral("MB902101"), tr90210("はい"), tr90210("いいえ")) != 0) {
            m_reverting = true;
            {
                const QSignalBlocker block(ls023);
                ls023->setCurrentRow(prevDestText == tr90210("国内") ? 1 : 0);
            }
            m_reverting = false;
            ls023->setFocus();
            return;
        }
    }
    fillValues(tbl002);
    frameClean = true;
    prevDestText = text;
    showMessage(QStringLiteral("MG902101"));
    ls023->setFocus();
}

void G90210Ctrl::ChgLS002()
{
    if (!m_reverting)
        pairing.areaSelected(ls001, ls023);
}

void G90210Ctrl::ChgLS001()
{
    if (!m_reverting)
        pairing.destinationSelected(ls001, ls023);
}

// ---- keys ---------------------------------------------------------------------------------

void G90210Ctrl::fkeyEvent(int key)
{
    showMessage(QStringLiteral("MG902101"));
    if (key == 2)
        askLeave();
    else if (key == 8) {
        // Scroll position and flags must be stored before the other screen opens, because
        // screenRestored reads both on the way back.
        savedScroll = tbl001 ? tbl001->verticalScrollBar()->value() : 0;
        keepCleanFlags(true);
        openScreen(QStringLiteral("G90220"), 0);
    } else if (key == 10)
        saveEnvironment();
}

void G90210Ctrl::menuEvent(int item)
{
    showMessage(QStringLiteral("MG902101"));
    if (item == itemId(101) || item == itemId(201))
        askLeave();
    else if (item == itemId(102))
        fkeyEvent(8);
    else if (item == itemId(103))
        saveEnvironment();
    else if (item == itemId(302)) {
        // The hard copy returns to this function, so flags and scroll position are restored right
        // here instead of through screenRestored.
        keepCleanFlags(true);
        savedScroll = tbl001 ? tbl001->verticalScrollBar()->value() : 0;
        hardCopy();
        if (tbl001)
            tbl001->verticalScrollBar()->setValue(savedScroll);
        keepCleanFlags(false);
    } else if (item == itemId(401)) {
        keepCleanFlags(true);
        savedScroll = tbl001 ? tbl001->verticalScrollBar()->value() : 0;
        openHelp();
    }
}

void G90210Ctrl::escapePressed() { askLeave(); }

void G90210Ctrl::askLeave()
{
    // The question appears only if at least one flag is unclean; with all three clean the screen
    // closes at once. Any answer but the first button stays here.
    if ((!areaClean || !frameClean || !optionClean)
        && showMessageBox(getScreenTitle(), QStringLiteral("MB902101"), tr90210("はい"), tr90210("いいえ")) != 0)
        return;
    prevscreen(0);
}

// There is one set of saved flags, not a stack: a second call with true overwrites the first.
void G90210Ctrl::keepCleanFlags(bool keep)
{
    if (keep) {
        savedAreaClean = areaClean;
        savedFrameClean = frameClean;
        savedOptionClean = optionClean;
    } else {
        areaClean = savedAreaClean;
        frameClean = savedFrameClean;
        optionClean = savedOptionClean;
    }
}

// Treats the setting as two bits, 1 for the first box and 2 for the second, so 3 checks both.
// Empty counts as 0, and any other text leaves the boxes as they are. saveEnvironment builds the
// number the same way.
void G90210Ctrl::applyDaiChoSearch(const QString& value)
{
    QWidget* f = form();
    auto* one = f->findChild<QAbstractButton*>(QStringLiteral("checkBox1"));
    auto* two = f->findChild<QAbstractButton*>(QStringLiteral("checkBox2"));
    if (!one || !two)
        return;
    if (value == QLatin1String("1")) {
        one->setChecked(true);
        two->setChecked(false);
    } else if (value == QLatin1String("2")) {
        one->setChecked(false);
        two->setChecked(true);
    } else if (value == QLatin1String("3")) {
        one->setChecked(true);
        two->setChecked(true);
    } else if (value == QLatin1String("0") || value.isEmpty()) {
        one->setChecked(false);
        two->setChecked(false);
    }
}

void G90210Ctrl::screenRestored(QString from)
{
    if (tbl001)
        tbl001->verticalScrollBar()->setValue(savedScroll);
    // Must come before the rebuild, which ends by marking everything clean. After a cancelled
    // G90220 no rebuild follows, so unsaved edits keep their flags.
    keepCleanFlags(false);
    if (from == QLatin1String("G90220") && !CommonData::instance()->systemEnvCancelled)
        rebuildScreen();
}

// Reloads drives, list selections, area rows, editors and values after the system environment may
// have changed. Menus, signal connections and event filters from the constructor stay in place and
// must not be added again.
void G90210Ctrl::rebuildScreen()
{
    if (WindowBase* w = getWindowBase())
        w->setEnabled(true);
    showMessage(QStringLiteral("MG902101"));
    m_filling = true;
    buildDriveList();
    initLists(false);
    fillAreaRows();
    createEditors(false);
    for (Table2* t : {tbl001, tbl002, tbl003})
        fillValues(t);
    m_filling = false;
    focusFirst();
    areaClean = frameClean = optionClean = true;
}

// ---- saving -------------------------------------------------------------------------------

void G90210Ctrl::saveEnvironment()
{
    const bool domestic = isDomesticPackage();
    const QString text = in001 ? in001->text().trimmed() : QString();
    // The domestic package may leave the code empty, which is then stored as 85000; otherwise
    // exactly five characters are required. Surrounding blanks are trimmed before counting.
    const bool codeOk = domestic ? (text.isEmpty() || text.size() == 5) : text.size() == 5;
    if (!codeOk) {
        showMessage(QStringLiteral("ME902105"));
        if (in001)
            in001->setFocus();
        return;
    }
    QWidget* f = form();
    auto* one = f->findChild<QAbstractButton*>(QStringLiteral("checkBox1"));
    auto* two = f->findChild<QAbstractButton*>(QStringLiteral("checkBox2"));
    const int guard = (one && one->isChecked() ? 1 : 0) + (two && two->isChecked() ? 2 : 0);
    QList<CEnvSettings::KeyValue> values{
        {kEnvSet, QStringLiteral("HanbaiCode"), text.isEmpty() && domestic ? QStringLiteral("85000") : text},
        {kEnvSet, QStringLiteral("DaiChoSearch"), QString::number(guard)}};
    // Reads the values back after a store, so the fields show what is now in the settings,
    // including a default code the user did not type.
    const auto showStored = [this] {
        if (in001)
            in001->setText(getHanbaiCode());
        applyDaiChoSearch(getDaiChoSearch());
    };

    // A table that fails its check stops the save; the code and the guard
    // are stored all the same.
    if (!validateTable(tbl001) || !validateTable(tbl002) || !validateTable(tbl003) || !ServerChechk()) {
        if (storeSettings(values))
            showStored();
        return;
    }

    // Otherwise everything goes into DOZIRO.INI in one write, or nothing.
    QString base;
    switch (getSystemEnv()) {
    case 1: base = QStringLiteral("DatasetSA"); break;
    case 2: base = QStringLiteral("DatasetSV"); break;
    case 3: base = QStringLiteral("DatasetCL"); break;
    default: break;
    }
    // Only the selected area's first table is written. With system environment 1 and list row 2,
    // the name is DatasetSA03; no selection gives row -1, which is raised to 0 and becomes 01.
    const int a = ls001 ? qMax(0, ls001->currentRow()) : 0;
    tableRowValues(base + QStringLiteral("0%1").arg(a + 1), tbl001, a + 1, &values);
    // The third table does not depend on the area, so its rows are written under all four area
    // numbers.
    for (int n = 1; n <= 4; ++n)
        tableRowValues(base + QStringLiteral("0%1").arg(n), tbl003, n, &values);
    // Mirrors initLists: row 0 is destination 1, anything else is 0. With system environment 2 and
    // row 0, the name becomes FDatasetSV1.
    const int d = ls023 && ls023->currentRow() == 0 ? 1 : 0;
    tableRowValues(QStringLiteral("F") + base + QString::number(d), tbl002, d, &values);
    // A failed store returns before the flags are reset, so the edits still count as unsaved.
    if (!storeSettings(values))
        return;
    showStored();
    reloadSearchSettings();

    showMessageBox(getScreenTitle(), QStringLiteral("MB902102"), tr90210("OK"));
    showMessage(QStringLiteral("MG902101"));
    areaClean = frameClean = optionClean = true;
}
