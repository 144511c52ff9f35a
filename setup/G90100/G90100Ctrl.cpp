/*
 * Runs the set-up menu by mapping keys, buttons and most menu items to one set of action numbers,
 * the keys of the overseas package, which dispatch() carries out. A domestic function key is
 * translated by domesticAction() first; the button and item tables hold action numbers already.
 * setUpMenusAndKeys() builds menus, captions and key watches for the package, and runs again after
 * a language change or a return from another screen, once the menu bar has been cleared.
 * areaLanguage decides whether the area set-up is offered, so it has to be current before each
 * build.
 */
#include "G90100Ctrl.h"

#include "G90100.h"
#include "SetupGroupLock.h"
#include "SetupScreens.h"

#include "ButtonBar.h"
#include "LanguageSwitch.h"
#include "MenuBar.h"
#include "ScreenTexts.h"
#include "ShellEnv.h"
#include "WindowBase.h"

#include "EnvSettings.h"

#include "Paths.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>

KALDOR_SETUP_SCREEN(G90100, G90100, G90100Ctrl)

namespace {

const QString kEnvSet = QStringLiteral("ENVSET");

// The buttons whose keys the menu watches, besides BT007 (domestic) or
// BT010 (overseas).
const char* const kWatched[] = {"BT001", "BT002", "BT003", "BT004", "BT005", "BT006",
                                "BT001_2", "BT002_2", "BT003_2", "BT004_2", "BT005_2", "BT006_2"};

// The button and the key of the overseas package whose action it has
// (BT007 is on the domestic page only, where key 9 is the printer kind).
struct ButtonAction {
    const char* name;
    int key;
};
// These are action numbers, not domestic keys: BT001 carries 5, which a domestic user reaches with
// F9.
const ButtonAction kButtons[] = {
    {"BT001", 5}, {"BT001_2", 5}, {"BT002", 3}, {"BT002_2", 3}, {"BT003", 4},  {"BT003_2", 4},
    {"BT004", 6}, {"BT004_2", 6}, {"BT005", 7}, {"BT005_2", 7}, {"BT006", 8},  {"BT006_2", 8},
    {"BT007", 9}, {"BT008", 9},   {"BT009", 10}, {"BT010", 11},
};

// The menu items of the function menu and the key of the overseas package
// whose action they have.
const int kItemKeys[][2] = {{101, 2}, {102, 5}, {103, 3}, {104, 4}, {105, 6}, {106, 7}, {107, 8}};

// The caption without the key name in front ("F6Gコード" -> "Gコード").
QString withoutKeyName(const QString& caption)
{
    static const QRegularExpression keyName(QStringLiteral("^F\\d+"));
    return QString(caption).remove(keyName);
}

} // namespace

G90100Ctrl::G90100Ctrl(WindowBase* window) : SetupScreenCtrl(window)
{
    // Both values are read before the menus are built: setUpDomestic() and lastButton() depend on
    // areaLanguage, and screenRestored() later compares against screenLanguage.
    areaLanguage = getValue(QStringLiteral("AreaLang"), kEnvSet);
    screenLanguage = getValue(QStringLiteral("ScreenLANG"), kEnvSet);
    setUpMenusAndKeys();
    if (QWidget* first = firstButton())
        first->setFocus();
}

QWidget* G90100Ctrl::child(const char* name) const
{
    // The result is null without a form or when the form has no widget of that name, and callers
    // have to allow for that.
    QWidget* f = form();
    return f ? f->findChild<QWidget*>(QLatin1String(name)) : nullptr;
}

QWidget* G90100Ctrl::firstButton() const { return child(domestic ? "BT002" : "BT002_2"); }

QWidget* G90100Ctrl::lastButton() const
{
    if (!domestic)
        return child("BT010");
    // With AreaLang "0" BT001 is hidden, so the domestic arrow ring ends at BT007; otherwise BT001
    // comes last.
    return child(areaLanguage == QLatin1String("0") ? "BT007" : "BT001");
}

// ---- menus and keys ------------------------------------------------------------------

void G90100Ctrl::setUpMenusAndKeys()
{
    // Set first, because it steers the item list below and later the key mapping in fkeyEvent().
    domestic = isDomesticPackage();
    const int functions = menuId(100);
    addMenu(QStringLiteral("MN100"), functions);
    for (int item : {101, 103, 104})
        addSubmenu(QStringLiteral("MN%1").arg(item), functions, itemId(item));
    // In the domestic package setUpDomestic() adds MN102 instead, and only while the area set-up
    // is offered.
    if (!domestic)
        addSubmenu(QStringLiteral("MN102"), functions, itemId(102));
    for (int item : {105, 106, 107})
        addSubmenu(QStringLiteral("MN%1").arg(item), functions, itemId(item));
    // Item 106 is action 7, the same as domestic F6 and BT005, which setUpDomestic() disables as
    // well.
    if (domestic)
        if (MenuBar* mb = getMenuBar())
            mb->setItemEnabled(functions, itemId(106), false);
    addMenu(QStringLiteral("MN200"), menuId(200));
    addSubmenu(QStringLiteral("MN201"), menuId(200), itemId(201));
    addMenu(QStringLiteral("MN300"), menuId(300));
    addSubmenu(QStringLiteral("MN301"), menuId(300), itemId(301));
    addMenu(QStringLiteral("MN400"), menuId(400));
    addSubmenu(QStringLiteral("MN401"), menuId(400), itemId(401));
    addSubmenu(QStringLiteral("MN402"), menuId(400), itemId(402));

    showMessage(QStringLiteral("MG901000"));

    if (domestic) {
        setUpDomestic();
    } else {
        auto* stack = qobject_cast<QStackedWidget*>(child("widgetStack4_2"));
        if (QWidget* page = child("page_english"); stack && page)
            stack->setCurrentWidget(page);
        if (ButtonBar* bar = getButtonBar())
            bar->setButtonText(9, QCoreApplication::translate("G90100", "F9LOCAL", ":FB"), true);
        // These three items have no entry in kItemKeys; menuEvent() opens their screens itself.
        for (int item : {109, 110, 111})
            addSubmenu(QStringLiteral("MN%1").arg(item), functions, itemId(item));
    }

    // A rebuild installs the same filter again. Qt then moves the filter rather than adding a
    // second one, so a key is still handled once.
    for (const char* name : kWatched)
        if (QWidget* w = child(name))
            w->installEventFilter(this);
    if (QWidget* w = child(domestic ? "BT007" : "BT010"))
        w->installEventFilter(this);
}

int G90100Ctrl::domesticAction(int key)
{
    // Keys 5 to 9 are permuted and other keys pass unchanged: F5 takes action 6, F8 takes 9 and F9
    // takes 5. domesticKey() searches this mapping backwards, so it has to stay one-to-one.
    switch (key) {
    case 5: return 6;
    case 6: return 7;
    case 7: return 8;
    case 8: return 9;
    case 9: return 5;
    default: return key;
    }
}

void G90100Ctrl::setUpDomestic()
{
    auto* stack = qobject_cast<QStackedWidget*>(child("widgetStack1"));
    if (QWidget* page = child("page_japanese_2"); stack && page)
        stack->setCurrentWidget(page);
    const bool areaOffered = areaLanguage != QLatin1String("0");
    const int functions = menuId(100);
    addSubmenu(QStringLiteral("MN108"), functions, itemId(108));
    if (areaOffered)
        addSubmenu(QStringLiteral("MN102"), functions, itemId(102));

    // The menu items name the key that does their action in the domestic
    // order ("エリア･言語(F5)" -> "エリア･言語(F9)").
    if (MenuBar* mb = getMenuBar()) {
        // The group captures the digits alone, so the brackets stay in place when the number is
        // replaced: "(F8)" becomes "(F7)", since domesticAction(7) is 8.
        static const QRegularExpression keyInCaption(QStringLiteral("\\(F(\\d+)\\)$"));
        for (int item : {102, 105, 106, 107, 108}) {
            QAction* action = mb->itemAction(functions, itemId(item));
            const QRegularExpressionMatch m = action ? keyInCaption.match(action->text()) : QRegularExpressionMatch();
            // A null action, or a caption that does not end with a key name, is passed over.
            if (!m.hasMatch())
                continue;
            // This needs the caption as it was loaded. On a caption already changed the key would
            // be mapped a second time, so the menu bar has to be cleared before a rebuild.
            QString text = action->text();
            text.replace(m.capturedStart(1), m.capturedLength(1), QString::number(domesticKey(m.captured(1).toInt())));
            mb->setItemText(functions, itemId(item), text);
        }
    }

    if (ButtonBar* bar = getButtonBar()) {
        // The captions of F5 ... F9 name the actions they take.
        QStringList sources = ScreenTexts::current().buttonLabels(getWindowBase()->getScreenName());
        // Padding to twelve keeps index 8 and the lookups below in range when the screen has fewer
        // captions.
        while (sources.size() < 12)
            sources << QString();
        // Index 8 belongs to action 9, the printer kind in this package; the loop shows it on F8,
        // because domesticAction(8) is 9.
        sources[8] = QCoreApplication::translate("G90100", "F9プリンタ区分", ":JB");
        // For k = 5 the action is 6, so the caption at index 5 is taken, its own key name is cut
        // off and "F5" goes in front.
        for (int k = 5; k <= 9; ++k)
            bar->setButtonText(k, QStringLiteral("F%1").arg(k) + withoutKeyName(sources.at(domesticAction(k) - 1)), true);
        for (int k = 10; k <= 12; ++k) {
            bar->setButtonText(k, QString(), false);
            bar->setButtonEnabled(k, false);
        }
        bar->setButtonEnabled(6, false);
        // The loop above has just given F9 a caption, so it can be blanked only after it.
        if (!areaOffered)
            bar->setButtonText(9, QString(), false);
        bar->setButtonEnabled(9, areaOffered);
    }
    if (QWidget* b = child("BT005"))
        b->setEnabled(false);
    if (QWidget* b = child("BT001"))
        b->setVisible(areaOffered);
}

int G90100Ctrl::domesticKey(int actionKey)
{
    // For action 6 the search stops at 5, since domesticAction(5) is 6. An action outside 5 to 9
    // finds no match and keeps its number.
    for (int k = 5; k <= 9; ++k)
        if (domesticAction(k) == actionKey)
            return k;
    return actionKey;
}

// ---- actions -----------------------------------------------------------------------------

void G90100Ctrl::dispatch(int key)
{
    // The key is an action number here, so a domestic function key has to be translated by the
    // caller. Numbers without a case do nothing.
    switch (key) {
    case 2: endProgram(); break;
    case 3: openScreen(QStringLiteral("G90210"), 1); break;
    case 4: openScreen(QStringLiteral("G90200"), 1); break;
    case 5: openScreen(QStringLiteral("G90300"), 0); break;
    case 6: groupCodes(); break;
    case 7: openScreen(QStringLiteral("G90900"), 1); break;
    case 8: openScreen(QStringLiteral("G90400"), 0); break;
    case 9: openScreen(QLatin1String(domestic ? "G91500" : "G90500"), 0); break;
    case 10:
        // Domestic F10 and F11 arrive here with their numbers unchanged, so this test keeps the
        // overseas screens closed to them.
        if (!domestic)
            openScreen(QStringLiteral("G90600"), 0);
        break;
    case 11:
        if (!domestic)
            openScreen(QStringLiteral("G91000"), 1);
        break;
    default: break;
    }
}

void G90100Ctrl::groupCodes()
{
    if (!partsDatasetsExist()) {
        showMessage(QStringLiteral("ME101002"));
        return;
    }
    // Without a settings object the group check is skipped and the screen opens. Otherwise the
    // mark holds the screen back only if it exists and is not stale.
    CEnvSettings* settings = ShellEnv::settings();
    // A mark left by a process of this PC that has ended does not count.
    if (settings && !settings->isGroupSetupMissing()
        && !GroupSetupLock::isStale(kaldor::resolvePath(settings->getGroupFolder() + QStringLiteral("groupsetup.loc")))) {
        showMessage(QStringLiteral("ME901000"));
        return;
    }
    openScreen(QStringLiteral("G90800"), 1);
}

void G90100Ctrl::fkeyEvent(int key)
{
    showMessage(QStringLiteral("MG901000"));
    dispatch(domestic ? domesticAction(key) : key);
}

void G90100Ctrl::menuEvent(int item)
{
    showMessage(QStringLiteral("MG901000"));
    // Item 105 gives action 6 in both packages: only the key named in the caption differs, not the
    // table.
    for (const auto& k : kItemKeys)
        if (item == itemId(k[0])) {
            dispatch(k[1]);
            return;
        }
    if (item == itemId(108))
        openScreen(QStringLiteral("G91500"), 0);
    else if (item == itemId(109))
        openScreen(QStringLiteral("G90500"), 0);
    else if (item == itemId(110))
        openScreen(QStringLiteral("G90600"), 0);
    else if (item == itemId(111))
        openScreen(QStringLiteral("G91000"), 1);
    else if (item == itemId(201))
        endProgram();
    else if (item == itemId(301))
        hardCopy();
    else if (item == itemId(401))
        openHelp();
    else if (item == itemId(402))
        openScreen(QStringLiteral("G91100"), 0);
}

void G90100Ctrl::buttonClicked(QPushButton& button)
{
    const QString name = button.objectName();
    // A button that is not in the table does nothing.
    for (const ButtonAction& b : kButtons)
        if (name == QLatin1String(b.name)) {
            dispatch(b.key);
            return;
        }
}

void G90100Ctrl::escapePressed() { endProgram(); }

void G90100Ctrl::homePressed() { endProgram(); }

// ---- language and return ------------------------------------------------------------------

void G90100Ctrl::refreshLanguage(const QString& key, const QString& previous)
{
    // The reload comes before the value is read, as a value written meanwhile could otherwise be
    // missed.
    if (CEnvSettings* settings = ShellEnv::settings())
        settings->reload();
    const QString value = getValue(key, kEnvSet);
    // A null previous forces the switch and the rebuild, which toggleAreaLanguage() relies on. An
    // empty but non-null string is a real earlier value and is compared.
    if (!previous.isNull() && previous == value)
        return;
    // An empty value falls back to "02", the code that toggleAreaLanguage() also stores when the
    // flag goes off.
    if (CLanguageSwitch* language = CLanguageSwitch::instance())
        language->set(value.isEmpty() ? QStringLiteral("02") : value);
    if (WindowBase* w = getWindowBase())
        w->retranslate();
    // setUpMenusAndKeys() adds all its menus again, so the old ones have to go first or they would
    // be added a second time.
    if (MenuBar* mb = getMenuBar())
        mb->clear(true);
    setUpMenusAndKeys();
}

void G90100Ctrl::screenRestored(QString)
{
    // The old value is passed before the member takes the new one; in the other order the
    // comparison would find no change.
    refreshLanguage(QStringLiteral("ScreenLANG"), screenLanguage);
    screenLanguage = getValue(QStringLiteral("ScreenLANG"), kEnvSet);
    reloadSearchSettings();
    // refreshLanguage() returns early when the language is unchanged, so texts and menus are built
    // again here in either case.
    if (WindowBase* w = getWindowBase())
        w->retranslate();
    if (MenuBar* mb = getMenuBar())
        mb->clear(true);
    setUpMenusAndKeys();
}

void G90100Ctrl::toggleAreaLanguage()
{
    // The flag and, when it goes off, the Japanese area and languages are
    // written together; a write that fails leaves the menu as it was.
    const QString flag = areaLanguage == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0");
    // Anything but "0" counts as on, so an empty AreaLang becomes "0" at the first switch.
    QList<CEnvSettings::KeyValue> values{{kEnvSet, QStringLiteral("AreaLang"), flag}};
    if (flag == QLatin1String("0"))
        values << CEnvSettings::KeyValue{kEnvSet, QStringLiteral("CDAreaVer"), QStringLiteral("04")}
               << CEnvSettings::KeyValue{kEnvSet, QStringLiteral("DataLANG"), QStringLiteral("02")}
               << CEnvSettings::KeyValue{kEnvSet, QStringLiteral("ScreenLANG"), QStringLiteral("02")}
               << CEnvSettings::KeyValue{kEnvSet, QStringLiteral("DestKBN"), QStringLiteral("0")};
    if (!storeSettings(values))
        return;
    // The member changes only after the write has succeeded, and before the rebuild, which reads
    // it to show or hide the area set-up.
    areaLanguage = flag;
    refreshLanguage(QStringLiteral("ScreenLANG"), QString());
}

bool G90100Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The arrow keys run in a ring: back from the first button leads to the last, and forward
        // from the last to the first. Returning true ends the event, so Qt does not move the focus
        // on its own as well.
        if ((key == Qt::Key_Left || key == Qt::Key_Up) && watched == firstButton()) {
            if (QWidget* last = lastButton())
                last->setFocus();
            return true;
        }
        if ((key == Qt::Key_Right || key == Qt::Key_Down) && watched == lastButton()) {
            if (QWidget* first = firstButton())
                first->setFocus();
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease && domestic) {
        auto* e = static_cast<QKeyEvent*>(event);
        // The code is '#' for that key, otherwise the first character of the key's text, or 0 for
        // a key without text. Since each release overwrites lastKey, another key released between
        // the two characters breaks the sequence.
        const int code = e->key() == Qt::Key_NumberSign ? hiddenKey : (e->text().isEmpty() ? 0 : e->text().at(0).unicode());
        if (lastKey == hiddenKey && code == hiddenKey) {
            // Cleared so that a third release starts a new sequence instead of switching the flag
            // back.
            lastKey = 0;
            toggleAreaLanguage();
        } else {
            lastKey = code;
        }
    }
    return SetupScreenCtrl::eventFilter(watched, event);
}
