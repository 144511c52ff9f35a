/*
 * Lets the user reword the translated texts of the current screen language. The constructor loads
 * the translation source and sorts its contexts into groups, one per combo box entry; choosing an
 * entry collects the group's messages on first use and lists their distinct texts. Opening a row
 * passes its text through CommonData to G90910, and screenRestored() takes the answer into the
 * table, the group and the translation source in memory. Only save() writes to disk, then reloads
 * the source and rebuilds the groups. The combo box index doubles as the index into groups, and a
 * table row as the index into rowTexts.
 */
#include "G90900Ctrl.h"

#include "G90900.h"
#include "SetupScreens.h"

#include "LanguageSwitch.h"
#include "MenuBar.h"
#include "ScreenTexts.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "QemException.h"

#include "Paths.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QSet>

#include <algorithm>

KALDOR_SETUP_SCREEN(G90900, G90900, G90900Ctrl)

namespace {

// Counts only the groups really offered: names dropped for their package or a missing title do not
// use up the limit.
constexpr int kMaxGroups = 100;

// The common text kinds: a context and the flag letter of its texts.
struct CommonKind {
    // A text joins a common kind by this context, or from any other context by carrying the letter
    // among its flags; see belongs().
    const char* context;
    QChar letter;
};
const CommonKind kCommonKinds[] = {{"CFButtons", QLatin1Char('B')}, {"CMenus", QLatin1Char('M')}};

// Null means an ordinary screen, which belongs() uses as its test. The result points into the
// constant array above, so nobody owns or frees it.
const CommonKind* commonKind(const QString& name)
{
    for (const CommonKind& k : kCommonKinds)
        if (name == QLatin1String(k.context))
            return &k;
    return nullptr;
}

// Any other language code leaves the three paths empty, and the constructor then throws.
const QStringList kLanguages = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                QStringLiteral("04"), QStringLiteral("05"), QStringLiteral("99")};

// Adds the owner's write permission and keeps the other bits. A file that does not exist yet is
// skipped.
void makeWritable(const QString& path)
{
    if (QFile::exists(path))
        QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
}

} // namespace

const QStringList& G90900Ctrl::domesticOnlyScreens()
{
    // Split once, on the first call, and shared afterwards, so the returned reference stays valid.
    // buildGroups() compares whole names, so an entry must be the id without "Ctrl".
    static const QStringList ids = QStringLiteral(
        "G20400 G30100 G60100 G60110 G60200 G60210 G60300 G60310 G60320 G60400 G60410 G60500 G60510 G70100 "
        "G70110 G70200 G70300 G70400 G70500 G70600 G70900 G91020 G91030 G91500")
                                       .split(QLatin1Char(' '));
    return ids;
}

const QStringList& G90900Ctrl::overseasOnlyScreens()
{
    // Left out of the combo box while domestic is true, the reverse of the list above.
    static const QStringList ids =
        QStringLiteral("G20401 G30101 G30140 G40300 G40400 G40510 G40500 G40600 G90500 G90510 G90600 G91000 G91010")
            .split(QLatin1Char(' '));
    return ids;
}

G90900Ctrl::G90900Ctrl(WindowBase* window) : SetupScreenCtrl(window)
{
    domestic = isDomesticPackage();
    // Each digit here hides the texts flagged with it: for 0, texts with "2" or "1" are hidden and
    // those with "0" stay. Only the domestic package looks at these digits, in passesPackage().
    switch (getSystemKbn()) {
    case 0: hiddenDigits = QStringLiteral("21"); break;
    case 1: hiddenDigits = QStringLiteral("20"); break;
    default: hiddenDigits = QStringLiteral("10"); break;
    }

    Table2* t = table();
    t->setNumCols(2);
    t->setReadOnly(true);
    t->setColumnWidth(0, 30);
    t->setColumnStretchable(0, false);
    t->setColumnStretchable(1, true);
    createSpecialTableHandler(t, 0);
    const QString language = getScreenLang();
    // Language "02", for example, gives pelkora_02.qm, pelkora_02.ts and trans02.ini.
    if (kLanguages.contains(language)) {
        const QString base = QStringLiteral("./translations/");
        qmPath = base + QStringLiteral("pelkora_%1.qm").arg(language);
        tsPath = base + QStringLiteral("pelkora_%1.ts").arg(language);
        iniPath = base + QStringLiteral("trans%1.ini").arg(language);
    }
    setColumnLabels();
    addMenus();

    // The empty path is tested first, so an unknown language never reaches load(). The groups are
    // built from the loaded messages, so there is no screen without them.
    if (tsPath.isEmpty() || !translator.load(kaldor::resolvePath(tsPath)))
        throw QEM_Exception(5001, __LINE__, QStringLiteral("G90900Ctrl"), tsPath);
    buildGroups();

    // textActivated comes only from a choice by the user, not from filling the box or setting its
    // index in code. That is why TEXT_LIST() is called by hand here and in save().
    connect(combo(), &QComboBox::textActivated, this, &G90900Ctrl::comboChange);
    TEXT_LIST();
    showMessage(QStringLiteral("MG909000"));
    t->installEventFilter(this);
    combo()->installEventFilter(this);
}

Table2* G90900Ctrl::table() const { return form()->findChild<Table2*>(QStringLiteral("table1")); }

QComboBox* G90900Ctrl::combo() const { return form()->findChild<QComboBox*>(QStringLiteral("CB001")); }

void G90900Ctrl::addMenus()
{
    addSetupMenus({101, 102}, QStringLiteral("MN401"), itemId(401));
}

void G90900Ctrl::setColumnLabels()
{
    table()->setColumnLabels({QString(), QCoreApplication::translate("G90900Ctrl", "画面テキスト一覧")});
}

// ---- groups ------------------------------------------------------------------------------

void G90900Ctrl::buildGroups()
{
    // This also drops the messages collected so far and the change marks, so it belongs at the
    // start or after a successful save.
    groups.clear();
    combo()->clear();
    QStringList contexts;
    for (const TsMessage& m : translator.translatedMessages())
        if (!contexts.contains(m.context))
            contexts << m.context;
    // Fixes the order of the combo box entries, since the names are taken from the contexts in
    // this order.
    contexts.sort();
    QStringList names;
    for (const QString& c : contexts) {
        // "G90900Ctrl" is cut to "G90900", so the texts of the form and of its controller share
        // one group.
        const QString name = c.contains(QLatin1String("ctrl"), Qt::CaseInsensitive) ? c.left(6) : c;
        if (!names.contains(name))
            names << name;
    }
    for (const QString& name : names) {
        if (groups.size() >= kMaxGroups)
            break;
        if ((domestic && overseasOnlyScreens().contains(name)) || (!domestic && domesticOnlyScreens().contains(name)))
            continue;
        const QString title = ScreenTexts::current().title(name);
        // A name without a title is skipped before both lists grow; otherwise the combo box index
        // would point to the wrong group.
        if (title.isEmpty())
            continue;
        combo()->addItem(title);
        Group g;
        g.name = name;
        groups << g;
    }
}

// "J" hides a text overseas and "F" hides it in the domestic package, where the hidden digits
// count too. With hiddenDigits "20", the flags "1" pass, while "12" fail because of the 2.
bool G90900Ctrl::passesPackage(const QString& flags) const
{
    if (!domestic)
        return !flags.contains(QLatin1Char('J'));
    if (flags.contains(QLatin1Char('F')))
        return false;
    for (const QChar d : hiddenDigits)
        if (flags.contains(d))
            return false;
    return true;
}

bool G90900Ctrl::belongs(const TsMessage& m, const Group& group) const
{
    const QString flags = TranslationSource::flags(m.comment);
    const CommonKind* kind = commonKind(group.name);
    if (m.context == group.name || m.context == group.name + QStringLiteral("Ctrl")) {
        if (!passesPackage(flags))
            return false;
        // A screen's own group leaves out function-key and menu texts, because the common groups
        // collect those by their letter. A common group keeps everything of its own context.
        return kind || (!flags.contains(QLatin1Char('B')) && !flags.contains(QLatin1Char('M')));
    }
    // Takes a text from a foreign context: one flagged "B" in some screen's context is listed
    // under CFButtons.
    return kind && flags.contains(kind->letter) && passesPackage(flags);
}

void G90900Ctrl::TEXT_LIST()
{
    rowTexts.clear();
    currentGroup = combo()->currentIndex();
    // An empty combo box has index -1, which ends here with an empty table.
    if (currentGroup < 0 || currentGroup >= groups.size()) {
        table()->setNumRows(0);
        return;
    }
    Group& g = groups[currentGroup];
    // Messages are collected once per group. Going to another group and back therefore keeps the
    // replaced texts and their marks.
    if (!g.built) {
        for (const TsMessage& m : translator.translatedMessages())
            if (belongs(m, g))
                g.messages << m;
        g.built = true;
        fillTable();
        table()->setCurrentCell(0, 1);
    } else {
        fillTable();
    }
}

void G90900Ctrl::fillTable()
{
    const Group& g = groups.at(currentGroup);
    // Messages with the same translation share one row, placed where the text first occurs.
    for (const TsMessage& m : g.messages)
        if (!rowTexts.contains(m.translation))
            rowTexts << m.translation;
    Table2* t = table();
    if (SpecialTableHandler* h = getSpecialTableHandler(t))
        h->clearSelection();
    t->setNumRows(int(rowTexts.size()));
    for (int r = 0; r < rowTexts.size(); ++r) {
        t->setItem(r, 1, new FormattedTableItem(t, QTableItem::Never, rowTexts.at(r), 1));
        t->setItem(r, 0, new FormattedTableItem(t, QTableItem::Never, QString(), 4));
    }
    // The items were all made anew above, so the marks of earlier edits have to be put back.
    for (int r : g.changedRows)
        if (r < t->numRows())
            t->setItem(r, 0, new FormattedTableItem(t, QTableItem::Never, QStringLiteral("*"), 4));
}

void G90900Ctrl::comboChange(const QString&)
{
    TEXT_LIST();
    table()->setHighlightCurrentLine(true);
    table()->setFocus();
}

// ---- editing -----------------------------------------------------------------------------

void G90900Ctrl::openEditor(int row)
{
    currentRow = row;
    CommonData* data = CommonData::instance();
    // Reset before opening, because Esc on G90910 leaves the result untouched and must not look
    // like an accepted text.
    data->screenTextResult = 0;
    data->screenText = table()->text(row, 1);
    openScreen(QStringLiteral("G90910"), 0);
}

void G90900Ctrl::enterPressed()
{
    Table2* t = table();
    if (t->hasFocus() && t->currentRow() >= 0 && t->currentRow() < t->numRows())
        openEditor(t->currentRow());
}

void G90900Ctrl::tableDoubleClicked(QTable&, int, int, int, const QPoint&)
{
    Table2* t = table();
    const int row = t->currentRow();
    if (row < 0 || row >= t->numRows())
        return;
    if (SpecialTableHandler* h = getSpecialTableHandler(t)) {
        h->clearSelection();
        h->selectRow(row);
    }
    openEditor(row);
}

void G90900Ctrl::screenRestored(QString)
{
    CommonData* data = CommonData::instance();
    // Only 8 brings a new text; any other result leaves the row as it was.
    if (data->screenTextResult != 8 || currentGroup < 0 || currentGroup >= groups.size()
        || currentRow >= rowTexts.size())
        return;
    Table2* t = table();
    const QString text = data->screenText;
    t->setItem(currentRow, 0, new FormattedTableItem(t, QTableItem::Never, QStringLiteral("*"), 4));
    t->setItem(currentRow, 1, new FormattedTableItem(t, QTableItem::Never, text, 1));
    Group& g = groups[currentGroup];
    if (!g.changedRows.contains(currentRow))
        g.changedRows << currentRow;
    const QString old = rowTexts.at(currentRow);
    // One row stands for every message of the group with that translation. If two messages read
    // "Back", replacing the row changes both. The old text is compared here, so rowTexts is
    // updated only after the loop.
    for (TsMessage& m : g.messages)
        if (m.translation == old) {
            m.translation = text;
            translator.insert(m);
        }
    rowTexts[currentRow] = text;
}

// ---- saving ------------------------------------------------------------------------------

void G90900Ctrl::save()
{
    const QString ts = kaldor::resolvePath(tsPath);
    const QString qm = kaldor::resolvePath(qmPath);
    const QString ini = kaldor::resolvePath(iniPath);
    makeWritable(qm);
    makeWritable(ts);
    // The source, its ini text and the compiled translation go together; a
    // save that fails keeps the edits and their marks for another F10.
    const TranslationSource::Saved saved = translator.saveCompiled(ts, ini, qm, "UTF-8");
    if (saved != TranslationSource::Saved::Done) {
        qWarning("G90900: %s, %s and %s were not saved", qPrintable(ts), qPrintable(ini), qPrintable(qm));
        showMessage(saved == TranslationSource::Saved::NotCompiled ? QStringLiteral("ME909002") : QStringLiteral("ME909001"));
        return;
    }
    Table2* t = table();
    for (int r = 0; r < t->numRows(); ++r)
        t->setItem(r, 0, new FormattedTableItem(t, QTableItem::Never, QString(), 4));
    // Reads back what was written, so that the rebuilt groups start from the saved state.
    translator.load(ts);

    const QString language = getValue(QStringLiteral("ScreenLANG"), QStringLiteral("ENVSET"));
    // The new texts must be in force before the window and the column labels are translated again.
    // Without a stored language, "02" is used.
    if (CLanguageSwitch* ls = CLanguageSwitch::instance())
        ls->set(language.isEmpty() ? QStringLiteral("02") : language);
    if (WindowBase* w = getWindowBase())
        w->retranslateAll(true);
    setColumnLabels();

    const int index = combo()->currentIndex();
    buildGroups();
    // buildGroups() has emptied the box, so the earlier position is set again, held within the
    // entries there are now: 12 becomes 9 if ten are left.
    combo()->setCurrentIndex(qBound(0, index, combo()->count() - 1));
    TEXT_LIST();
    // The old entries are removed first, as addMenus() would otherwise add a second set beside
    // them.
    if (MenuBar* mb = getMenuBar())
        mb->clear(true);
    addMenus();
    showMessage(QStringLiteral("MG909000"));
}

void G90900Ctrl::back()
{
    reloadSettings();
    leaveTo(previousScreenName());
}

void G90900Ctrl::fkeyEvent(int key)
{
    if (key == 2)
        back();
    else if (key == 10)
        save();
}

void G90900Ctrl::menuEvent(int item)
{
    showMessage(QStringLiteral("MG909000"));
    if (item == itemId(101) || item == itemId(201))
        back();
    else if (item == itemId(102))
        save();
    else if (item == itemId(301))
        hardCopy();
    else if (item == itemId(401))
        openHelp();
}

void G90900Ctrl::escapePressed() { back(); }

bool G90900Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->objectName() == QLatin1String("table1")) {
        if (event->type() == QEvent::FocusIn)
            table()->setHighlightCurrentLine(true);
        else if (event->type() == QEvent::FocusOut)
            table()->setHighlightCurrentLine(false);
    }
    // Highlighting is only a side effect; the event still goes on to the base class.
    return SetupScreenCtrl::eventFilter(watched, event);
}
