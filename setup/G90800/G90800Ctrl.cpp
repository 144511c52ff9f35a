/*
 * Takes one group through three stages: its code, its name, then its lists of part-name codes and
 * catalogue codes. The third character of the code loads the group or opens a new one, Enter in
 * the name field unlocks the lists, and F10 writes the result. The two list widgets hold what is
 * saved, while memberCodes and catalogueCodes mirror them for the duplicate checks, so both sides
 * have to change together. Other screens answer through CommonData, which screenRestored reads on
 * return. A lock file is taken when the screen opens and given back when it is left.
 */
#include "G90800Ctrl.h"

#include "G90800.h"
#include "SetupGroupLock.h"
#include "SetupScreens.h"

#include "ShellEnv.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "EnvSettings.h"
#include "FileSettings.h"
#include "MiscUtil.h"
#include "QemException.h"
#include "RegExpValidatorFactory.h"

#include "Paths.h"

#include "qem_src2.h"
#include "qem_src5.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

#include <algorithm>

KALDOR_SETUP_SCREEN(G90800, G90800, G90800Ctrl)

namespace {

// The help item of the menu MN400.
constexpr int kHelpItem = 10;
// The two list limits match the fixed widths of the stored lines: 100 codes of 6 characters fill
// 600, 50 codes of 3 fill 150. A higher limit here would make lines longer than their field,
// because the padding does not cut.
constexpr int kMaxGroups = 999;
constexpr int kMaxPartNames = 100;
constexpr int kMaxCatalogues = 50;

// The star can only come last. The validator lets unfinished text stand while typing, so a code
// without the star can be entered too. Blanks are allowed in a group code but not in the unit
// codes below.
const char kCodePattern[] = "([a-z]|[A-Z]|[0-9]|[ ])+[*]";
// Printable ASCII and half-width katakana with their punctuation and sound marks; full-width
// characters are refused.
const char kNamePattern[] = "([ -~]|[｡､｢｣･-ﾞﾟ]|[ｱ-ﾝ]|[ｧ-ｮ])+";
const char kUnitPattern[] = "([a-z]|[A-Z]|[0-9])+[*]";

// The buttons that edit the two lists. They are switched as one set: off during code and name
// entry, on after Enter in the name field.
const char* const kListButtons[] = {"BT003", "BT004", "BT005", "BT006"};

// The folder and the file name are joined without a separator, so the configured folder has to end
// with one. Without settings only the bare file name is resolved.
QString lockPath()
{
    CEnvSettings* settings = ShellEnv::settings();
    const QString folder = settings ? settings->getGroupFolder() : QString();
    return kaldor::resolvePath(folder + QStringLiteral("groupsetup.loc"));
}

QRegularExpressionValidator* validator(const char* pattern)
{
    return CRegExpValidatorFactory::instance()->validator(QString::fromUtf8(pattern));
}

} // namespace

// The code is not padded, so it has to be three characters long already. Padding never cuts: a
// name over 60 characters would push the catalogue codes out of their columns.
QString G90800Ctrl::groupLine(const QString& code, const QString& name, const QStringList& catalogueCodes)
{
    return code + name.leftJustified(qemgroup::NameLength, QLatin1Char(' '))
           + catalogueCodes.join(QString()).leftJustified(qemgroup::KeyLength * qemgroup::KeyCount, QLatin1Char(' '));
}

// The codes are joined without a separator and found again by position, so each must be exactly
// six characters: "AB123" has to arrive as "AB123 ", or the codes behind it shift by one.
QString G90800Ctrl::memberLine(const QString& code, const QStringList& partNameCodes)
{
    return code
           + partNameCodes.join(QString()).leftJustified(qemgroup::PartNameCodeLength * qemgroup::PartNameCodeCount,
                                                         QLatin1Char(' '));
}

G90800Ctrl::G90800Ctrl(WindowBase* window) : SetupScreenCtrl(window)
{
    showMessage(QStringLiteral("MG908000"));
    addSetupMenus({101, 102, 103}, QStringLiteral("MN400"), kHelpItem);

    if (QLineEdit* e = edit("IN001")) {
        e->setValidator(validator(kCodePattern));
        connect(e, &QLineEdit::textChanged, this, &G90800Ctrl::IN001_textChanged);
        MiscUtil::setImeMode(e, 0);
    }
    if (QLineEdit* e = edit("IN003")) {
        e->setValidator(validator(kUnitPattern));
        connect(e, &QLineEdit::textChanged, this, &G90800Ctrl::IN003_textChanged);
        MiscUtil::setImeMode(e, 0);
    }
    if (QLineEdit* e = edit("IN004")) {
        e->setValidator(validator(kUnitPattern));
        connect(e, &QLineEdit::textChanged, this, &G90800Ctrl::IN004_textChanged);
        MiscUtil::setImeMode(e, 0);
    }
    if (QLineEdit* e = edit("IN002")) {
        e->setValidator(validator(kNamePattern));
        MiscUtil::setImeMode(e, isDomesticPackage() ? 1 : 0);
    }
    // The code fields stay readable while they are disabled.
    for (const char* name : {"IN001", "IN003", "IN004"})
        if (QLineEdit* e = edit(name)) {
            QPalette p = e->palette();
            p.setColor(QPalette::Disabled, QPalette::Text, p.color(QPalette::Active, QPalette::Text));
            e->setPalette(p);
        }
    existingGroup = false;

    // Environment 1 works without the lock. Elsewhere a lock that cannot be taken ends the
    // constructor with exception 5011, so the screen does not open; the destructor does not run in
    // that case.
    if (getSystemEnv() != 1 && !GroupSetupLock::acquire(lockPath()))
        throw QEM_Exception(5011, __LINE__, QStringLiteral("G90800Ctrl"), lockPath());
    // screenRestored loads whatever group code it finds here, so a code left from earlier use must
    // not survive the opening.
    CommonData::instance()->groupCode = QStringLiteral("");
    clear();
}

// Releases the lock here as well, for a screen that is destroyed without passing through back().
G90800Ctrl::~G90800Ctrl()
{
    GroupSetupLock::release();
    if (QLineEdit* e = edit("IN002"))
        MiscUtil::setImeMode(e, 3);
}

// ---- widgets -----------------------------------------------------------------------------

QWidget* G90800Ctrl::child(const char* name) const
{
    QWidget* f = form();
    return f ? f->findChild<QWidget*>(QLatin1String(name)) : nullptr;
}

// Null when the form has no such widget or it is of another class. Several callers use the result
// unchecked and so depend on the names in the form.
QLineEdit* G90800Ctrl::edit(const char* name) const { return qobject_cast<QLineEdit*>(child(name)); }

QListWidget* G90800Ctrl::list(const char* name) const { return qobject_cast<QListWidget*>(child(name)); }

void G90800Ctrl::setEnabled(const char* name, bool on)
{
    if (QWidget* w = child(name))
        w->setEnabled(on);
}

// An empty list is skipped by the Tab key. A filled one takes focus by Tab only, so a mouse click
// in it leaves the focus where it was.
void G90800Ctrl::takeFocusWhenFilled(QListWidget* list)
{
    if (list)
        list->setFocusPolicy(list->count() > 0 ? Qt::TabFocus : Qt::NoFocus);
}

// setText raises textChanged again; that second call finds the text already in upper case and
// stops. setText also moves the cursor to the end, hence the saved position, without which typing
// in the middle of a code would jump.
void G90800Ctrl::upperCase(QLineEdit* e, const QString& text)
{
    const QString upper = text.toUpper();
    if (!e || upper == text)
        return;
    const int cursor = e->cursorPosition();
    e->setText(upper);
    e->setCursorPosition(cursor);
}

// ---- code entry --------------------------------------------------------------------------

void G90800Ctrl::IN001_textChanged(const QString& text)
{
    // Set while the program itself writes the field, so that clearing it or turning it to upper
    // case does not start another load.
    if (filling)
        return;
    memberCodes.clear();
    catalogueCodes.clear();
    for (const char* name : {"IN003", "IN004", "LB007"})
        if (QLineEdit* e = edit(name))
            e->clear();
    for (const char* name : {"LS001", "LS002"})
        if (QListWidget* l = list(name))
            l->clear();
    filling = true;
    upperCase(edit("IN001"), text);
    filling = false;
    // Reads the field and not the argument, which may still hold the lower-case text. Shorter
    // codes only empty the lists, so a corrected code never keeps the entries of the one before.
    if (edit("IN001")->text().size() == 3)
        loadGroup();
    takeFocusWhenFilled(list("LS001"));
    takeFocusWhenFilled(list("LS002"));
}

// Decides between an existing and a new group by whether anything follows the three code
// characters in the stored line. Both ways end in the name field; the lists stay locked until
// Enter is pressed there.
void G90800Ctrl::loadGroup()
{
    const QString code = edit("IN001")->text();
    QString line;
    QEM_GetGroupLine(code, &line);
    QString rest = line.mid(3);
    QLineEdit* name = edit("IN002");
    if (!rest.isEmpty()) {
        QString units;
        QEM_GetGroupHinmeiCodes(code, &units);
        name->setText(rest.left(qemgroup::NameLength).trimmed());
        // With the code and the 60 name characters removed, the rest is catalogue codes: the first
        // at 0 to 2, the second at 3 to 5, and so on.
        rest = rest.mid(qemgroup::NameLength);
        QListWidget* ls1 = list("LS001");
        if (!units.isEmpty())
            for (int i = 0; i < qemgroup::PartNameCodeCount; ++i) {
                // Unit i starts at i * 6, so unit 2 covers characters 12 to 17. Blank units are
                // passed over without ending the loop, and beyond the end of the text mid() gives
                // an empty string.
                const QString unit = units.mid(i * 6, 6);
                if (unit.isEmpty() || unit == QLatin1String("      "))
                    continue;
                QString partName;
                QEM_GetHinmei(unit, partName);
                ls1->addItem(unit + QStringLiteral("  ") + partName);
                memberCodes << unit;
            }
        QListWidget* ls2 = list("LS002");
        for (int i = 0; i < qemgroup::KeyCount; ++i) {
            const QString unit = rest.mid(i * 3, 3);
            if (unit.isEmpty() || unit == QLatin1String("   "))
                continue;
            ls2->addItem(unit);
            catalogueCodes << unit;
        }
        // The code is locked because the lists now belong to it; an edit would empty them through
        // IN001_textChanged.
        for (const char* w : {"IN001", "IN003", "IN004"})
            setEnabled(w, false);
        for (const char* b : kListButtons)
            setEnabled(b, false);
        name->setEnabled(true);
        name->setFocus();
        existingGroup = true;
        showMessage(QStringLiteral("MG908001"));
        return;
    }
    QStringList lines;
    QEM_GetGroupCodeLines(&lines);
    existingGroup = false;
    // Only a new code gets this far, so with 999 groups registered the existing ones can still be
    // opened and changed.
    if (lines.size() >= kMaxGroups) {
        showMessage(QStringLiteral("ME908005"));
        CommonData::instance()->groupCode = QStringLiteral("");
        clear();
        // Shown again because clear() ends with its own message, which replaces the first.
        showMessage(QStringLiteral("ME908005"));
        return;
    }
    // The code field stays open for a new group, so the code can still be corrected until Enter is
    // pressed in the name field.
    name->setEnabled(true);
    name->setFocus();
    showMessage(QStringLiteral("MG908001"));
}

void G90800Ctrl::IN003_textChanged(const QString& text) { upperCase(edit("IN003"), text); }

void G90800Ctrl::IN004_textChanged(const QString& text)
{
    upperCase(edit("IN004"), text);
    // The third character completes a catalogue code, and the focus goes on to the button that
    // adds it.
    if (edit("IN004")->text().size() == 3)
        if (QWidget* b = child("BT005"))
            b->setFocus();
}

void G90800Ctrl::focusChanged(QWidget* widget, bool in)
{
    QLineEdit* in004 = edit("IN004");
    if (in && widget == in004 && !in004->isReadOnly())
        showMessage(QStringLiteral("MG908003"));
}

// Goes back to code entry with only IN001 open. CommonData::groupCode is left alone; callers that
// need it empty reset it themselves.
void G90800Ctrl::clear()
{
    memberCodes.clear();
    catalogueCodes.clear();
    filling = true;
    for (const char* name : {"IN001", "IN002", "IN003", "IN004", "LB007"})
        if (QLineEdit* e = edit(name))
            e->clear();
    filling = false;
    for (const char* b : kListButtons)
        setEnabled(b, false);
    for (const char* w : {"IN002", "IN003", "IN004"})
        setEnabled(w, false);
    for (const char* name : {"LS001", "LS002"})
        if (QListWidget* l = list(name)) {
            l->clear();
            l->setFocusPolicy(Qt::NoFocus);
        }
    setEnabled("IN001", true);
    if (QLineEdit* e = edit("IN001"))
        e->setFocus();
    showMessage(QStringLiteral("MG908000"));
}

void G90800Ctrl::focus_IN003()
{
    if (QWidget* w = child("IN003"))
        w->setFocus();
}

void G90800Ctrl::focus_IN004()
{
    if (QWidget* w = child("IN004"))
        w->setFocus();
}

// ---- list entry --------------------------------------------------------------------------

void G90800Ctrl::enterPressed()
{
    QWidget* focus = QApplication::focusWidget();
    // Enter in the name field closes code and name and opens list entry. From here on they are
    // changed only by starting again.
    if (focus && focus == child("IN002")) {
        for (const char* b : kListButtons)
            setEnabled(b, true);
        setEnabled("IN001", false);
        setEnabled("IN002", false);
        setEnabled("IN003", true);
        setEnabled("IN004", true);
        // The focus moves from the event loop 100 ms later, after the handling of this key has
        // finished.
        QTimer::singleShot(100, this, &G90800Ctrl::focus_IN003);
        showMessage(QStringLiteral("MG908002"));
    } else if (focus && focus == child("IN003")) {
        exec();
    }
}

// Five or six characters pass as they are. Four pass only with a single star at the end: "AB1*" is
// accepted, "AB12" is not.
bool G90800Ctrl::chkIN003() const
{
    const QString text = edit("IN003")->text();
    if (text.size() == 5 || text.size() == 6)
        return true;
    return text.size() == 4 && text.endsWith(QLatin1Char('*')) && text.count(QLatin1Char('*')) == 1;
}

// Sends the typed code to G30710 after the form, limit and duplicate checks. The answer comes back
// later through screenRestored, so nothing is added to the list here.
void G90800Ctrl::exec()
{
    QLineEdit* in003 = edit("IN003");
    if (!chkIN003()) {
        showMessage(QStringLiteral("ME908001"));
        edit("LB007")->clear();
        return;
    }
    if (list("LS001")->count() >= kMaxPartNames) {
        showMessage(QStringLiteral("ME908006"));
        return;
    }
    showMessage(QStringLiteral("MG908002"));
    // The stored units are padded to six characters, so the typed text is padded before comparing;
    // "AB123" would otherwise not match "AB123 ".
    if (memberCodes.contains(in003->text().leftJustified(6, QLatin1Char(' ')))) {
        in003->setFocus();
        showMessage(QStringLiteral("ME908003"));
        return;
    }
    CommonData* data = CommonData::instance();
    // Old names have to go as well: on return, one code without a name is how an unconfirmed entry
    // is recognised.
    data->partNameCodes.clear();
    data->partNames.clear();
    data->partNameCodes << in003->text();
    openScreen(QStringLiteral("G30710"), 0);
}

void G90800Ctrl::addPartName(const QString& code, const QString& name)
{
    list("LS001")->addItem(code + QStringLiteral("  ") + name);
    memberCodes << code;
}

void G90800Ctrl::fromPartNameList()
{
    CommonData* data = CommonData::instance();
    // The codes as six-character units, as the member line holds them, so
    // that a code chosen here and one read from the group compare alike.
    QStringList codes;
    for (const QString& code : data->partNameCodes)
        codes << code.leftJustified(6, QLatin1Char(' '));
    const QStringList names = data->partNames;
    QLineEdit* in003 = edit("IN003");
    // Both lists empty means that nothing was chosen; the entry field keeps its text.
    if (codes.isEmpty() && names.isEmpty()) {
        in003->setFocus();
        showMessage(QStringLiteral("MG908002"));
        return;
    }
    // This is the state exec() left behind, one code and no name, so the code was not confirmed
    // and is reported as an error.
    if (codes.size() == 1 && names.isEmpty()) {
        in003->setFocus();
        showMessage(QStringLiteral("ME908001"));
        return;
    }
    // A group without codes takes the first 100 of the choice. With 120 chosen, 100 are added and
    // ME908008 is shown at the end.
    bool overflow = false;
    if (memberCodes.isEmpty()) {
        for (int i = 0; i < codes.size(); ++i) {
            if (memberCodes.size() >= kMaxPartNames) {
                overflow = true;
                break;
            }
            addPartName(codes.at(i), names.value(i));
        }
    } else {
        // Codes the group already has are skipped. If it holds "AB123 " and the choice is AB123
        // and CD456, only "CD456 " is added.
        for (int i = 0; i < codes.size(); ++i) {
            if (memberCodes.contains(codes.at(i)))
                continue;
            if (memberCodes.size() >= kMaxPartNames)
                return;
            addPartName(codes.at(i), names.value(i));
        }
    }
    if (codes.isEmpty()) {
        edit("LB007")->clear();
        showMessage(QStringLiteral("ME908001"));
    } else {
        in003->clear();
        edit("LB007")->clear();
        if (overflow)
            showMessage(QStringLiteral("ME908008"));
    }
    QListWidget* ls1 = list("LS001");
    ls1->setFocusPolicy(Qt::TabFocus);
    // update() reads the codes from the list widget, so this order is also the stored order.
    // memberCodes keeps the order of entry and serves only for look-up.
    ls1->sortItems(Qt::AscendingOrder);
    in003->setFocus();
}

void G90800Ctrl::screenRestored(QString from)
{
    if (from == QLatin1String("G30710")) {
        fromPartNameList();
        return;
    }
    const QString code = CommonData::instance()->groupCode;
    if (code.isEmpty())
        return;
    // Emptying the field first matters: setText raises no textChanged when the text stays the
    // same, and the group already on screen would then not be reloaded.
    clear();
    edit("IN001")->setText(code);   // loads the group through IN001_textChanged
}

// unit is the width of the code at the start of the line, 6 for part names and 3 for catalogue
// codes. It has to equal the length kept in codes, or the code would stay behind and block a new
// entry as a duplicate.
void G90800Ctrl::removeSelected(const char* listName, QStringList& codes, int unit)
{
    QListWidget* l = list(listName);
    QListWidgetItem* item = l ? l->currentItem() : nullptr;
    if (!item || !item->isSelected())
        return;
    codes.removeAll(item->text().left(unit));
    // takeItem hands the item over to the caller, which has to delete it.
    delete l->takeItem(l->row(item));
    if (l->count() == 0)
        l->setFocusPolicy(Qt::NoFocus);
}

void G90800Ctrl::addCatalogueCode()
{
    QLineEdit* in004 = edit("IN004");
    const QString code = in004->text();
    if (code.size() != 3)
        return;
    QListWidget* ls2 = list("LS002");
    if (catalogueCodes.contains(code)) {
        in004->setFocus();
        showMessage(QStringLiteral("ME908004"));
        return;
    }
    if (ls2->count() >= kMaxCatalogues) {
        showMessage(QStringLiteral("ME908007"));
        return;
    }
    ls2->addItem(code);
    ls2->setFocusPolicy(Qt::TabFocus);
    catalogueCodes << code;
    ls2->sortItems(Qt::AscendingOrder);
    in004->clear();
    QTimer::singleShot(100, this, &G90800Ctrl::focus_IN004);
}

void G90800Ctrl::buttonClicked(QPushButton& button)
{
    const QString name = button.objectName();
    if (name == QLatin1String("BT001")) {
        QStringList lines;
        QEM_GetGroupCodeLines(&lines);
        if (!lines.isEmpty())
            openScreen(QStringLiteral("G90810"), 0);
    } else if (name == QLatin1String("BT002")) {
        // Deleting needs a group that was loaded from the files, and the first button, answer 0,
        // as confirmation.
        if (existingGroup
            && showMessageBox(getWindowBase()->caption(), QStringLiteral("MB908001"), tr("はい"),
                              tr("いいえ"))
                   == 0)
            update(true);
    } else if (name == QLatin1String("BT003")) {
        exec();
    } else if (name == QLatin1String("BT004")) {
        removeSelected("LS001", memberCodes, 6);
    } else if (name == QLatin1String("BT005")) {
        addCatalogueCode();
    } else if (name == QLatin1String("BT006")) {
        removeSelected("LS002", catalogueCodes, 3);
    }
}

// ---- update ------------------------------------------------------------------------------

bool G90800Ctrl::update(bool deleteOnly)
{
    // Rebuilds both files from their full contents: the lines of this code are taken out, then the
    // new ones are added unless the group is being deleted. New, changed and deleted groups thus
    // share one path, and a code cannot appear twice.
    const QString code = edit("IN001")->text();
    QStringList groups, members;
    QEM_GetGroupCodeLines(&groups);
    QEM_GetGroupMemberLines(&members);
    const auto sameCode = [&code](const QString& line) { return line.left(3) == code; };
    groups.erase(std::remove_if(groups.begin(), groups.end(), sameCode), groups.end());
    members.erase(std::remove_if(members.begin(), members.end(), sameCode), members.end());
    if (!deleteOnly) {
        QStringList keys, units;
        QListWidget* ls2 = list("LS002");
        for (int i = 0; i < ls2->count(); ++i)
            keys << ls2->item(i)->text();
        // The first six characters of a list line are the code unit; the two blanks and the name
        // behind it are for display only.
        QListWidget* ls1 = list("LS001");
        for (int i = 0; i < ls1->count(); ++i)
            units << ls1->item(i)->text().left(6);
        groups << groupLine(code, edit("IN002")->text(), keys);
        members << memberLine(code, units);
    }
    groups.sort();
    members.sort();

    // The group files are made writable first.
    if (FileSettings* files = getFileSettings())
        for (const char* id : {"FL48", "FL49"}) {
            const QString path =
                kaldor::resolvePath(files->getmstfilename(QLatin1String(id), QString(), QStringLiteral("A1"), QString()));
            if (QFile::exists(path))
                QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
        }
    // Both files in one step, so that the two stay in step: a failure
    // leaves both as they were.
    if (!QEM_PutGroupLines(&groups, &members)) {
        showMessage(QStringLiteral("ME908009"));
        return false;
    }
    if (deleteOnly) {
        CommonData::instance()->groupCode = QStringLiteral("");
        clear();
    }
    return true;
}

// Does nothing for a blank code, which the entry pattern would allow. At least one part-name code
// is required, while the catalogue codes may be empty.
void G90800Ctrl::updateKey()
{
    if (edit("IN001")->text().trimmed().isEmpty())
        return;
    if (list("LS001")->count() == 0) {
        showMessage(QStringLiteral("ME908002"));
        return;
    }
    // Comes before the write, so that the error message of a failed update stays visible. The
    // entries are then kept and F10 can be pressed again.
    showMessage(QStringLiteral("MG908000"));
    if (!update(false))
        return;
    CommonData::instance()->groupCode = QStringLiteral("");
    clear();
}

// ---- keys and menus ----------------------------------------------------------------------

void G90800Ctrl::back()
{
    // Released before the screen changes, so the lock is already free when the previous screen
    // takes over.
    GroupSetupLock::release();
    leaveTo(previousScreenName());
}

void G90800Ctrl::fkeyEvent(int key)
{
    if (key == 1) {
        CommonData::instance()->groupCode = QStringLiteral("");
        clear();
    } else if (key == 2) {
        showMessage(QStringLiteral("MG908000"));
        back();
    } else if (key == 10) {
        updateKey();
    }
}

// The menu items lead to the same actions as F1, F2 and F10. The help item is compared as it is,
// the others through itemId().
void G90800Ctrl::menuEvent(int item)
{
    if (item == kHelpItem) {
        showMessage(QStringLiteral("MG908000"));
        openHelp();
    } else if (item == itemId(101)) {
        fkeyEvent(1);
    } else if (item == itemId(102) || item == itemId(201)) {
        showMessage(QStringLiteral("MG908000"));
        back();
    } else if (item == itemId(103)) {
        fkeyEvent(10);
    } else if (item == itemId(301)) {
        showMessage(QStringLiteral("MG908000"));
        hardCopy();
    }
}

void G90800Ctrl::escapePressed() { back(); }
