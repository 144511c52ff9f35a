/*
 * Lists the saved link patterns, shows the contents of one and runs the actions on them. refresh()
 * rebuilds everything from the save folder and the active pattern's setting: at the start, after a
 * deletion and on return from the editor. Function keys, menu items and buttons are looked up in
 * kActions and meet in run(). Which pattern is active is recorded only in the ENVSET setting,
 * where a blank stands for none; applying and releasing write that setting and leave the screen
 * once it is stored.
 */
#include "G91000Ctrl.h"

#include "G91000.h"
#include "LinkPattern.h"
#include "SetupScreens.h"

#include "ButtonBar.h"
#include "Fonts.h"
#include "MenuBar.h"
#include "ShellEnv.h"
#include "Table2.h"
#include "TableItem.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "EnvSettings.h"
#include "PatternFile.h"

#include "Codec.h"
#include "FileIo.h"
#include "Paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <cerrno>

KALDOR_SETUP_SCREEN(G91000, G91000, G91000Ctrl)

namespace {

const QString kEnvSet = QStringLiteral("ENVSET");
const QString kPattern = QStringLiteral("Pattern");
// The constructor adds the action entries under this menu number, and enableAction() needs the
// same one to reach them.
constexpr int kFunctions = 7;

// Button, function key and menu item of each action, in Action order.
struct ActionKeys {
    const char* button;
    int key;
    int item;
};
// Indexed by the Action value, so the rows must follow the enum. The button names do not run in
// that order: Release has BT006 and Apply has BT005.
const ActionKeys kActions[] = {{"BT001", 5, 14}, {"BT002", 6, 15}, {"BT003", 7, 16},
                               {"BT004", 8, 17}, {"BT006", 9, 18}, {"BT005", 10, 19}};

// kMenuItem is the seventh entry of the function menu (13 + 7). It has no row in kActions, and
// menuEvent() treats it as going back.
constexpr int kMenuItem = 20, kBack = 34, kSetupMenu = 35, kHardCopy = 55, kHelp = 94;

// Releasing stores a single blank, while a setting never written reads as empty; both mean that no
// pattern is active.
bool isReleased(const QString& value) { return value.isEmpty() || value == QLatin1String(" "); }

} // namespace

G91000Ctrl::G91000Ctrl(WindowBase* window) : SetupScreenCtrl(window)
{
    addMenu(QStringLiteral("MN100"), kFunctions);
    // Gives MN101 to MN107 the items 14 to 20: the first six are those of kActions, the last is
    // kMenuItem.
    for (int i = 1; i <= 7; ++i)
        addSubmenu(QStringLiteral("MN10%1").arg(i), kFunctions, 13 + i);
    addMenu(QStringLiteral("MN200"), 8);
    addSubmenu(QStringLiteral("MN201"), 8, kBack);
    addSubmenu(QStringLiteral("MN202"), 8, kSetupMenu);
    addMenu(QStringLiteral("MN300"), 9);
    addSubmenu(QStringLiteral("MN302"), 9, kHardCopy);
    addMenu(QStringLiteral("MN500"), 11);
    addSubmenu(QStringLiteral("MN501"), 11, kHelp);

    // QT_TRANSLATE_NOOP only marks the headings for the translation source; they are translated
    // where the labels are set.
    const struct {
        const char* name;
        const char* heading;
        int width;
    } tables[] = {{"table1", QT_TRANSLATE_NOOP("G91000", "選択車両情報"), 300},
                  {"table1_2", QT_TRANSLATE_NOOP("G91000", "選択品番情報"), 315}};
    for (const auto& t : tables)
        if (Table2* tb = table(t.name)) {
            tb->setNumCols(2);
            tb->setColumnLabels({QCoreApplication::translate("G91000", t.heading),
                                 QCoreApplication::translate("G91000", "項目長")});
            tb->setReadOnly(true);
            tb->setSelectionMode(QAbstractItemView::NoSelection);
            tb->setColumnWidth(0, t.width);
            tb->setColumnStretchable(0, false);
            tb->setColumnStretchable(1, true);
        }
    // The catalogue and the folder must be there before refresh(), which reads item names from the
    // one and the pattern names from the other.
    itemCatalogue = std::make_unique<CEnvSettings>(LinkPattern::catalogueFile());
    saveFolder = LinkPattern::saveFolder();
    refresh();
    for (const char* name : {"table1", "table1_2"})
        if (Table2* tb = table(name))
            tb->setHighlightCurrentLine(false);
    showMessage(QStringLiteral("MG910000"));
    window->bringToForeground();
}

// Defined here, where CEnvSettings is a complete type; the header only declares it, and the
// unique_ptr member needs the full type to delete it.
G91000Ctrl::~G91000Ctrl() = default;

QLabel* G91000Ctrl::label(const char* name) const { return form()->findChild<QLabel*>(QLatin1String(name)); }

QListWidget* G91000Ctrl::list() const { return form()->findChild<QListWidget*>(QStringLiteral("LS001")); }

Table2* G91000Ctrl::table(const char* name) const { return form()->findChild<Table2*>(QLatin1String(name)); }

// Switches the three ways to an action together. The state of the bar button is also what
// fkeyEvent() checks before it runs a key.
void G91000Ctrl::enableAction(Action action, bool on)
{
    const ActionKeys& a = kActions[action];
    if (MenuBar* mb = getMenuBar())
        mb->setItemEnabled(kFunctions, a.item, on);
    if (ButtonBar* bar = getButtonBar())
        bar->setButtonEnabled(a.key, on);
    if (QWidget* b = form()->findChild<QWidget*>(QLatin1String(a.button)))
        b->setEnabled(on);
}

// ---- the list and the contents -----------------------------------------------------------

void G91000Ctrl::clearContents()
{
    for (const char* name : {"LB008_NOBG", "LB009_NOBG", "LB010_NOBG", "LB011_NOBG"})
        if (QLabel* l = label(name))
            l->clear();
    // Blanks the cells but keeps the rows; their number is set by displayPattern() and refresh().
    for (const char* name : {"table1", "table1_2"})
        if (Table2* tb = table(name))
            tb->clearContents();
}

void G91000Ctrl::clearScreen()
{
    label("LB007_NOBG")->clear();
    list()->clear();
    // This loop and the ones in the event methods rely on Edit being the first Action and Apply
    // the last.
    for (int a = Edit; a <= Apply; ++a)
        enableAction(Action(a), true);
    clearContents();
}

// Derives the enabled actions from two facts: whether there are patterns, and whether one is
// active.
void G91000Ctrl::fillPatternList()
{
    const QString active = getValue(kPattern, kEnvSet);
    const QStringList names = LinkPattern::patternNames(saveFolder);
    list()->addItems(names);
    const bool any = !names.isEmpty();
    const bool released = isReleased(active);
    enableAction(Edit, any);
    enableAction(Add, true);
    enableAction(Delete, any);
    enableAction(Display, any);
    // Release and Apply exclude each other. While a pattern is active only Release is on, so
    // another one can be applied only after that; with an empty list both are off.
    enableAction(Release, any && !released);
    enableAction(Apply, any && released);
    label("LB007_NOBG")->setText(any && !released ? active : QString());
}

void G91000Ctrl::refresh()
{
    clearScreen();
    fillPatternList();
    // Trimming turns the blank of a released pattern into an empty name, so no file is opened for
    // it.
    const QString active = getValue(kPattern, kEnvSet).trimmed();
    if (!active.isEmpty()) {
        displayPattern(active);
    } else {
        table("table1")->setNumRows(0);
        table("table1_2")->setNumRows(0);
    }
}

// Fills in the contents without clearing them first. A format other than 1 or 2 leaves its label
// as it is, so callers clear the old contents beforehand.
void G91000Ctrl::displayPattern(const QString& name)
{
    const std::unique_ptr<CEnvSettings> file = patternfile::open(LinkPattern::patternFile(name));
    const CEnvSettings& pattern = *file;
    const QString header = QStringLiteral("HEADER");
    label("LB008_NOBG")->setText(pattern.getValue(QStringLiteral("PGName"), header).replace(QLatin1Char('/'), QLatin1Char('\\')));
    label("LB009_NOBG")->setText(pattern.getValue(QStringLiteral("Dir"), header)
                                 + pattern.getValue(QStringLiteral("FileName"), header));
    const QString kind = pattern.getValue(QStringLiteral("FKBN"), header);
    if (kind == QLatin1String("1"))
        label("LB010_NOBG")->setText(QCoreApplication::translate("G91000", "固定長"));
    else if (kind == QLatin1String("2"))
        label("LB010_NOBG")->setText(QStringLiteral("CSV"));
    label("LB011_NOBG")->setText(pattern.getValue(QStringLiteral("TOKEN"), header));

    Table2* vehicles = table("table1");
    Table2* parts = table("table1_2");
    // Starting sizes only: a table grows when its items need more rows and is cut to the used rows
    // at the end. With 3 vehicle and 9 part items, the first shrinks from 11 to 3 and the second
    // grows from 8 to 9.
    vehicles->setNumRows(11);
    parts->setNumRows(8);
    int v = 0, p = 0;
    for (int n = 1;; ++n) {
        const QString section = LinkPattern::itemSection(n);
        const QString id = pattern.getValue(QStringLiteral("ID"), section);
        // Items are numbered from 1 without gaps, so the first empty ID ends the list; 99 is the
        // highest number read.
        if (id.isEmpty() || n > 99)
            break;
        // The first letter of the ID picks the table. Any other letter is passed over, and the
        // numbering goes on.
        Table2* target = id.startsWith(QLatin1Char('S')) ? vehicles : id.startsWith(QLatin1Char('H')) ? parts : nullptr;
        if (!target)
            continue;
        // A reference to the counter of the chosen table, so that each table fills its own rows
        // from 0.
        int& row = target == vehicles ? v : p;
        if (row >= target->numRows())
            target->setNumRows(row + 1);
        target->setItem(row, 0, new FormattedTableItem(target, QTableItem::Never,
                                                       itemCatalogue->getValue(QStringLiteral("Name"), id), 1));
        target->setItem(row, 1, new FormattedTableItem(target, QTableItem::Never,
                                                       pattern.getValue(QStringLiteral("LEN"), section), 2));
        if (Fonts::isSmallScreen())
            target->setRowHeight(row, 15);
        ++row;
    }
    vehicles->setNumRows(v);
    parts->setNumRows(p);
}

// Goes by the selection, not by the current item. An entry with empty text counts as nothing
// selected.
int G91000Ctrl::selectedPatternIndex() const
{
    QListWidget* ls = list();
    for (int i = 0; i < ls->count(); ++i)
        if (ls->item(i)->isSelected())
            return ls->item(i)->text().isEmpty() ? -1 : i;
    return -1;
}

QString G91000Ctrl::selectedPattern() const
{
    const int i = selectedPatternIndex();
    return i < 0 ? QString() : list()->item(i)->text();
}

// ---- actions -----------------------------------------------------------------------------

bool G91000Ctrl::ask(const char* id)
{
    // The result is the position of the pressed button, so 0 is Yes.
    return showMessageBox(getWindowBase()->caption(), QLatin1String(id), QCoreApplication::translate("G91000", "Yes"),
                          QCoreApplication::translate("G91000", "No"))
           == 0;
}

void G91000Ctrl::editPattern()
{
    if (selectedPatternIndex() < 0) {
        showMessage(QStringLiteral("ME910001"));
        return;
    }
    // The editor reads the pattern's name from here when it is constructed.
    CommonData::instance()->linkPatternName = selectedPattern();
    openScreen(QStringLiteral("G91010"), 1);
}

// Opens the same editor without a name, which it takes as a new pattern. This relies on the editor
// emptying linkPatternName when it is left.
void G91000Ctrl::addPattern() { openScreen(QStringLiteral("G91010"), 1); }

void G91000Ctrl::deletePattern()
{
    if (selectedPatternIndex() < 0) {
        showMessage(QStringLiteral("ME910002"));
        return;
    }
    const QString name = selectedPattern();
    const bool active = name == getValue(kPattern, kEnvSet);
    if (!ask(active ? "MB910002" : "MB910001"))
        return;
    // The setting is released before the file is removed, and nothing is deleted if that fails.
    // Otherwise the setting could go on naming a pattern that no longer exists.
    if (active && !storeSettings({{kEnvSet, kPattern, QStringLiteral(" ")}}))
        return;
    // The name comes from the folder's own listing: it names one file there.
    const QString file = kaldor::resolvePath(LinkPattern::patternFile(name));
    // A file that is already gone counts as deleted, since the outcome is the same.
    if (kaldor::io::unlink(QFile::encodeName(file).constData()) != 0 && errno != ENOENT) {
        // The pattern stays, and so does its setting.
        if (active)
            ShellEnv::setValues({{kEnvSet, kPattern, name}});
        // Shows the kept pattern and its setting again before the message box opens over the
        // screen.
        refresh();
        showMessageBox(getWindowBase()->caption(), QStringLiteral("ME910005"),
                       QCoreApplication::translate("SetupScreenCtrl", "OK"), QString(), QString(), 0, name);
        return;
    }
    refresh();
}

void G91000Ctrl::showSelectedPattern()
{
    if (selectedPatternIndex() < 0) {
        showMessage(QStringLiteral("ME910003"));
        return;
    }
    clearContents();
    displayPattern(selectedPattern());
}

void G91000Ctrl::applyPattern()
{
    if (selectedPatternIndex() < 0) {
        showMessage(QStringLiteral("ME910004"));
        return;
    }
    // DOZIRO.INI, which every program reads in the file codec, must hold
    // the name as it is (a pattern file named otherwise by hand).
    const QString lost = kaldor::firstLostCharacter(selectedPattern(), kaldor::fileCodecName(), kaldor::fileCodecName());
    if (!lost.isEmpty()) {
        showMessage(QStringLiteral("ME910006"), lost);
        return;
    }
    if (!ask("MB910004"))
        return;
    // The screen is left only once the name is stored; after a failure the user stays on the list.
    if (storeSettings({{kEnvSet, kPattern, selectedPattern()}}))
        back();
}

void G91000Ctrl::releasePattern()
{
    if (!ask("MB910003"))
        return;
    if (storeSettings({{kEnvSet, kPattern, QStringLiteral(" ")}}))
        back();
}

void G91000Ctrl::run(Action action)
{
    switch (action) {
    case Edit: editPattern(); break;
    case Add: addPattern(); break;
    case Delete: deletePattern(); break;
    case Display: showSelectedPattern(); break;
    case Release: releasePattern(); break;
    case Apply: applyPattern(); break;
    }
}

void G91000Ctrl::back() { leaveTo(previousScreenName()); }

void G91000Ctrl::fkeyEvent(int key)
{
    showMessage(QStringLiteral("MG910000"));
    if (key == 2) {
        back();
        return;
    }
    for (int a = Edit; a <= Apply; ++a)
        if (kActions[a].key == key) {
            // A key can arrive although its action is switched off, so the button's state decides.
            // Without a bar or a button for the key, the action runs.
            if (ButtonBar* bar = getButtonBar(); bar && bar->getButton(key) && !bar->getButton(key)->isEnabled())
                return;
            run(Action(a));
        }
}

void G91000Ctrl::menuEvent(int item)
{
    showMessage(QStringLiteral("MG910000"));
    for (int a = Edit; a <= Apply; ++a)
        if (kActions[a].item == item) {
            run(Action(a));
            return;
        }
    if (item == kMenuItem || item == kBack || item == kSetupMenu)
        back();
    else if (item == kHardCopy)
        hardCopy();
    else if (item == kHelp)
        openHelp();
}

void G91000Ctrl::buttonClicked(QPushButton& button)
{
    const QString name = button.objectName();
    for (int a = Edit; a <= Apply; ++a)
        if (name == QLatin1String(kActions[a].button)) {
            run(Action(a));
            return;
        }
}

void G91000Ctrl::escapePressed() { back(); }

void G91000Ctrl::screenRestored(QString)
{
    // The editor may have written a new pattern file or changed the one shown, so the list and the
    // contents are read again.
    refresh();
    list()->setFocus();
}
