/*
 * Runs the business menu: it builds menus and pages for the domestic or overseas package and turns
 * buttons, menu items and function keys into screens or external programs. Many buttons and items
 * are translated to a function key number and end in fkeyEvent(), so the checks there cover these
 * ways in together. The settings program runs through runSettingsProgram(), and reloadRun()
 * follows where the language or the menus may have changed. Coming back from a screen passes
 * through screenRestored(), which resets the shared CommonData. The constructor ends with the
 * update check, which may end the process.
 */
#include "G10100Ctrl.h"

#include "Tasystem.h"

#include "G10100.h"
#include "FigureCache.h"

#include "KmainScreens.h"
#include "LanguageSwitch.h"
#include "MenuBar.h"
#include "ProgramRunner.h"
#include "ShellEnv.h"
#include "Splash.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "EnvSettings.h"
#include "MiscUtil.h"
#include "SystemProperties.h"

#include "Codec.h"
#include "Paths.h"
#include "Runner.h"

#include "qem_src2.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLibrary>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <cstdlib>

KALDOR_KMAIN_SCREEN(G10100, G10100, G10100Ctrl)

namespace {

// Menus and items of the business menu.
enum Menu { FunctionMenu = 7, BackMenu = 8, PrintMenu = 9, HelpMenu = 11 };
// menuEvent() calculates with the offsets inside the two ranges, so their numbers must stay
// consecutive. Item 16 becomes key 16 - 14 + 2 = 4, and item 25 becomes braxmain argument 25 - 23
// + 1 = 3. ItemHelp has the same value as HelpMenu; one is passed as an item and the other as a
// menu.
enum Item {
    ItemFirstFunction = 14,   // 14 ... 20: F2 ... F8
    ItemHistory = 21,
    ItemWex = 22,
    ItemBraxFirst = 23,       // 23 ... 26: BT010 ... BT013
    ItemAreaLanguage = 29,
    ItemPrinterKind = 30,
    ItemSetupMenu = 31,
    ItemEnd = 34,
    ItemHardCopy = 55,
    ItemHelp = 11
};

// Object names of the form's buttons, which paintMenuButtons() looks up one by one. A name without
// a widget is skipped there, while a button left out of its list is not recoloured when the focus
// moves.
const char* const kDomesticButtons[] = {"BT001", "BT002", "BT003", "BT004", "BT005", "BT006", "BT007",
                                        "BT016", "BT008", "BT009", "BT010", "BT011", "BT012", "BT013"};
const char* const kOverseasButtons[] = {"BT002_1", "BT002_2", "BT002_3", "BT002_4", "BT002_5", "BT002_6",
                                        "BT002_7", "BT002_8", "BT002_9", "BT002_16", "BT008"};

// The first line of a text file, null when it cannot be read.
QString firstLineOf(const QString& path)
{
    QFile f(kaldor::resolvePath(path));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QByteArray line = f.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return kaldor::decode8(line);
}

// A function of a system library, bound on first use.
template <typename F>
F libraryFunction(const char* library, const char* name)
{
    // The name carries no suffix, so QLibrary tries the platform's own. Destroying lib does not
    // unload the library, so the returned pointer stays valid after this function ends.
    QLibrary lib(kaldor::programDir() + QLatin1Char('/') + QLatin1String(library));
    // resolve() loads the library when needed and gives null if the library or the symbol is
    // missing, which the callers test. The cast is unchecked: F must match the signature of the
    // exported function.
    return reinterpret_cast<F>(lib.resolve(name));
}

void closeDataFiles()
{
    if (auto f = libraryFunction<void (*)()>("qem_dbl", "Cd_AllCloseHandle"))
        f();
}

void reloadSearchSettings()
{
    if (auto f = libraryFunction<void (*)()>("qem_src0", "QEM_ReloadEnvSettings"))
        f();
}

// Removes the entries of "../TEMP/": with folders every entry goes, else
// only the files (links are removed as links).
void emptyWorkFolder(bool withFolders)
{
    QDir temp(kaldor::resolvePath(QStringLiteral("../TEMP")));
    if (!temp.exists())
        return;
    // Without Hidden and System, hidden files and broken links would be left behind.
    QDir::Filters filter = QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    if (withFolders)
        filter |= QDir::Dirs;
    for (const QFileInfo& e : temp.entryInfoList(filter)) {
        // isDir() follows links, so a link to a folder also reports true. The isSymLink() test
        // keeps removeTree() from being called on it and emptying the link's target;
        // QFile::remove() deletes the link itself.
        if (e.isDir() && !e.isSymLink())
            kaldor::removeTree(e.filePath());
        else
            QFile::remove(e.filePath());
    }
}

// The recall screen came back without a recalled data set and without any
// saved data to list.
bool recallFoundNothing(const CommonData& data) { return !data.flag04 && !data.flag05; }

QColor colourOfButton(const QWidget* w) { return w->palette().color(QPalette::ButtonText); }

void setButtonColour(QWidget* w, const QColor& c)
{
    // A QColor made from an empty or unknown name is invalid. A missing colour setting therefore
    // leaves the button as it is.
    if (!w || !c.isValid())
        return;
    QPalette p = w->palette();
    // The Disabled group is left alone, so a disabled button keeps its own text colour.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        p.setColor(g, QPalette::ButtonText, c);
    w->setPalette(p);
}

} // namespace

G10100Ctrl::G10100Ctrl(WindowBase* window) : WindowBaseController(window)
{
    CommonData* data = CommonData::instance();
    // Only a start without arguments resets the shared data and empties the work folder. The empty
    // name matches neither of the screens that screenRestored() treats specially.
    if (!data->startedWithArguments)
        screenRestored(QString());
    // The defaults of empty settings, in one write: the area-language flag,
    // and the distributor code of the domestic package.
    QList<CEnvSettings::KeyValue> defaults;
    // Must be settled before buildMenus(): for the domestic package that method adds MN116 for any
    // value other than "0", so an empty value would count as switched on.
    if (getValue(QStringLiteral("AreaLang"), QStringLiteral("ENVSET")).isEmpty())
        defaults.append({QStringLiteral("ENVSET"), QStringLiteral("AreaLang"), QStringLiteral("0")});
    if (isDomesticPackage() && getHanbaiCode().isEmpty())
        defaults.append({QStringLiteral("ENVSET"), QStringLiteral("HanbaiCode"), QStringLiteral("85000")});
    writeStartDefaults(defaults);
    mouseOverColour = getValue(QStringLiteral("ButtonMouseOverColor"), QStringLiteral("GUI"));
    buttonFontColour = getValue(QStringLiteral("ButtonFontColor"), QStringLiteral("GUI"));

    if (MenuBar* mb = getMenuBar())
        mb->clear(true);
    buildMenus();
    showMessage(QStringLiteral("MG101000"));

    // The filter covers the window and the buttons the form holds at this moment. A button created
    // later would need its own installEventFilter() to take part in the colours, the arrow keys
    // and the shortcut.
    if (getWindowBase())
        getWindowBase()->installEventFilter(this);
    if (QWidget* f = form())
        for (QAbstractButton* b : f->findChildren<QAbstractButton*>())
            b->installEventFilter(this);

    // Stays last, because it can leave through std::exit() and nothing after it would then run.
    updateCheck();
}

G10100Ctrl::~G10100Ctrl() = default;

void G10100Ctrl::writeStartDefaults(const QList<CEnvSettings::KeyValue>& defaults)
{
    // With nothing to write, or after a successful write, there is no message. A failure is logged
    // and shown with the names of the keys, and the start goes on without the defaults stored.
    if (defaults.isEmpty() || ShellEnv::setValues(defaults))
        return;
    QStringList keys;
    for (const CEnvSettings::KeyValue& v : defaults)
        keys << v.key;
    qWarning("G10100: the defaults of %s could not be written into DOZIRO.INI", qPrintable(keys.join(QLatin1Char(','))));
    closeSplash();
    showMessageBox(getScreenTitle(), QStringLiteral("ME101004"), QStringLiteral("OK"), QString(), QString(), 0,
                   keys.join(QStringLiteral(", ")));
}

QWidget* G10100Ctrl::child(const char* name) const
{
    // Null when there is no form or no widget of that name, so each use has to allow for null.
    QWidget* f = form();
    return f ? f->findChild<QWidget*>(QLatin1String(name)) : nullptr;
}

// ---- menus ---------------------------------------------------------------------------

void G10100Ctrl::buildMenus()
{
    // This method only adds entries. On a rebuild the caller clears the menu bar first, as
    // reloadRun() and screenRestored() do; otherwise the entries would appear twice.
    const bool domestic = isDomesticPackage();
    addMenu(QStringLiteral("MN100"), FunctionMenu);
    // Runs from MN101 with item 14 to MN107 with item 20, which menuEvent() turns into keys 2 to
    // 8.
    for (int i = 0; i < 7; ++i)
        addSubmenu(QStringLiteral("MN1%1").arg(i + 1, 2, 10, QLatin1Char('0')), FunctionMenu, ItemFirstFunction + i);
    if (domestic)
        addSubmenu(QStringLiteral("MN108"), FunctionMenu, ItemHistory);
    addMenu(QStringLiteral("MN200"), BackMenu);
    addSubmenu(QStringLiteral("MN201"), BackMenu, ItemEnd);
    addMenu(QStringLiteral("MN300"), PrintMenu);
    addSubmenu(QStringLiteral("MN302"), PrintMenu, ItemHardCopy);
    addMenu(QStringLiteral("MN500"), HelpMenu);
    addSubmenu(QStringLiteral("MN500"), HelpMenu, ItemHelp);

    auto* mainStack = qobject_cast<QStackedWidget*>(child("MainMenuStack"));
    auto* wexStack = qobject_cast<QStackedWidget*>(child("wexStack"));
    auto* braxiStack = qobject_cast<QStackedWidget*>(child("braxiStack"));
    auto* braxiStack1 = qobject_cast<QStackedWidget*>(child("braxiStack1"));
    // A stack takes the height of the page it shows: the pages it hides
    // (the full WEX and BRAXI pages behind their empty ones, the other
    // package's menu) take no room from the menu buttons.
    auto showPage = [this](QStackedWidget* stack, const char* page) {
        QWidget* shown = child(page);
        // A missing stack or page leaves the display unchanged. The null test also covers a failed
        // qobject_cast above.
        if (!stack || !shown)
            return;
        stack->setCurrentWidget(shown);
        for (int i = 0; i < stack->count(); ++i) {
            QWidget* p = stack->widget(i);
            p->setSizePolicy(p->sizePolicy().horizontalPolicy(),
                             p == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        }
    };

    if (domestic) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        showPage(mainStack, "page_jp");
        addSubmenu(QStringLiteral("MN201"), FunctionMenu, ItemEnd);
        // The page, the menu item and the label text of WEX are switched together, so the buttons
        // and the menu offer the same thing.
        if (isWexLinkAvailable()) {
            showPage(wexStack, "page");
            addSubmenu(QStringLiteral("MN109"), FunctionMenu, ItemWex);
            if (auto* l = qobject_cast<QLabel*>(child("LB002")))
                l->setText(QCoreApplication::translate("G10100", "WEX", ":J2"));
        } else {
            showPage(wexStack, "page_blank");
        }
        // A start from kp58 comes before the availability test: the BRAXI page stays empty and its
        // four menu items are not added, even if the link is available.
        if (getStartMode() == MiscUtil::StartFromKp58) {
            showPage(braxiStack, "page_blank_3");
        } else if (isBraxLinkAvailable()) {
            showPage(braxiStack, "page_5");
            showPage(braxiStack1, "page_6");
            // Adds MN110 to MN113 with items 23 to 26, which start braxmain with the arguments 1
            // to 4.
            for (int i = 0; i < 4; ++i)
                addSubmenu(QStringLiteral("MN11%1").arg(i), FunctionMenu, ItemBraxFirst + i);
            if (auto* l = qobject_cast<QLabel*>(child("LB003")))
                l->setText(QCoreApplication::translate("G10100", "BRAXI", ":J"));
        } else {
            showPage(braxiStack1, "page_blank_2");
            showPage(braxiStack, "page_blank_3");
        }
        if (getValue(QStringLiteral("AreaLang"), QStringLiteral("ENVSET")) != QLatin1String("0"))
            addSubmenu(QStringLiteral("MN116"), FunctionMenu, ItemAreaLanguage);
        addSubmenu(QStringLiteral("MN117"), FunctionMenu, ItemPrinterKind);
    } else {
        if (wexStack)
            wexStack->hide();
        showPage(braxiStack, "page_blank_3");
        showPage(mainStack, "page_us");
        addSubmenu(QStringLiteral("MN116"), FunctionMenu, ItemAreaLanguage);
        addSubmenu(QStringLiteral("MN118"), FunctionMenu, ItemSetupMenu);
        addSubmenu(QStringLiteral("MN108"), FunctionMenu, ItemHistory);
        addSubmenu(QStringLiteral("MN201"), FunctionMenu, ItemEnd);
    }
}

// ---- screen slots ----------------------------------------------------------------------

void G10100Ctrl::escapePressed() {}
void G10100Ctrl::enterPressed() {}
void G10100Ctrl::tableClicked(QTable&, int, int, int, const QPoint&) {}
void G10100Ctrl::tableDoubleClicked(QTable&, int, int, int, const QPoint&) {}

void G10100Ctrl::openScreen(const QString& id, int permanent, int flags)
{
    // Every line opened here starts afresh.
    CommonData::instance()->clearLineData();
    openKmainScreen(this, id, permanent, flags);
}

bool G10100Ctrl::needPartsData()
{
    // Used as a guard: the message is already shown when this returns false, so callers just leave
    // without opening a screen.
    if (partsDatasetsInstalled())
        return true;
    showMessage(QStringLiteral("ME101002"));
    return false;
}

// Central dispatch for keys 2 to 12; other numbers do nothing. Keys 2, 6 and 9 differ by package,
// so the same number can open different screens. Entries that open a catalogue screen ask
// needPartsData() first, whereas the settings programs and the end of the program stay reachable
// without parts data.
void G10100Ctrl::fkeyEvent(int key)
{
    const bool domestic = isDomesticPackage();
    switch (key) {
    case 2:
        if (!needPartsData())
            return;
        if (domestic) {
            qDebug("車両情報入力(国内)");
            openScreen(QStringLiteral("G30100"), 1, 0);
        } else {
            qDebug("車両情報入力(海外)");
            openScreen(QStringLiteral("G30101"), 1, 0);
        }
        break;
    case 3:
        if (needPartsData())
            openScreen(QStringLiteral("G20100"), 1, 0);
        break;
    case 4:
        if (needPartsData()) {
            qDebug("新品番一覧");
            openScreen(QStringLiteral("G20200"), 1, 0);
        }
        break;
    case 5:
        if (needPartsData()) {
            qDebug("品番一覧");
            openScreen(QStringLiteral("G20300"), 1, 0);
        }
        break;
    case 6:
        if (!needPartsData())
            return;
        // The overseas screen G20401 needs the price file as well as the parts data; without it
        // only a message appears. The domestic screen has no such condition.
        if (domestic)
            openScreen(QStringLiteral("G20400"), 1, 0);
        else if (isPriceFileAvailable())
            openScreen(QStringLiteral("G20401"), 1, 0);
        else
            showMessage(QStringLiteral("ME101001"));
        break;
    case 7:
        if (needPartsData())
            openScreen(QStringLiteral("G20500"), 1, 0);
        break;
    case 8:
        runSettingsProgram(QStringLiteral("qemsetup.exe G90200"));
        if (getWindowBase())
            getWindowBase()->retranslateAll(true);
        break;
    case 9:
        // The domestic package opens G80500 here. The overseas package uses this key for the area
        // and language settings and reaches G80500 through key 11.
        if (domestic) {
            if (needPartsData())
                openScreen(QStringLiteral("G80500"), 0, 0);
        } else {
            areaLanguageRun();
        }
        break;
    case 10:
        runSettingsProgram(QStringLiteral("qemsetup.exe"));
        // The settings may have changed while the program ran, so they are read again and the
        // language and menus are renewed from them.
        reloadRun();
        break;
    case 11:
        if (needPartsData())
            openScreen(QStringLiteral("G80500"), 0, 0);
        break;
    case 12:
        closeDown();
        break;
    default:
        break;
    }
}

// Translates object names to keys. BT001 to BT007 give keys 2 to 8 and BT016 gives 9; overseas,
// BT002_1 to BT002_8 give 2 to 9, BT002_9 gives 10 and BT002_16 gives 11. The rest end the program
// or start a dealer program, and an unknown name does nothing.
void G10100Ctrl::buttonClicked(QPushButton& button)
{
    const QString name = button.objectName();
    static const char* const domestic[] = {"BT001", "BT002", "BT003", "BT004", "BT005", "BT006", "BT007"};
    for (int i = 0; i < 7; ++i)
        if (name == QLatin1String(domestic[i])) {
            fkeyEvent(i + 2);
            return;
        }
    if (name == QLatin1String("BT016")) {
        fkeyEvent(9);
        return;
    }
    for (int i = 1; i <= 8; ++i)
        if (name == QStringLiteral("BT002_%1").arg(i)) {
            fkeyEvent(i + 1);
            return;
        }
    if (name == QLatin1String("BT002_9")) {
        fkeyEvent(10);
    } else if (name == QLatin1String("BT002_16")) {
        fkeyEvent(11);
    } else if (name == QLatin1String("BT008")) {
        closeDown();
    } else if (name == QLatin1String("BT009")) {
        qDebug("WEX業務メニュー");
        runDealerProgram(QStringLiteral("c:/kaldor/dovo/wexmain.exe -r"), ProgramRequest::StartAndQuit);
    } else {
        // The argument is one more than the last digit of the name: BT010 starts braxmain with 1
        // and BT013 with 4, the same as the menu items 23 to 26.
        for (int i = 0; i < 4; ++i)
            if (name == QStringLiteral("BT01%1").arg(i)) {
                runDealerProgram(QStringLiteral("c:/kaldor/dovo/braxmain.exe %1").arg(i + 1),
                                 ProgramRequest::StartAndGoOn);
                return;
            }
    }
}

void G10100Ctrl::runDealerProgram(const QString& command, int waitMode)
{
    runProgram(ProgramRequest(command, waitMode));
}

void G10100Ctrl::menuEvent(int itemId)
{
    // The two consecutive ranges are calculated and leave early; the switch below handles the
    // single items.
    if (itemId >= ItemFirstFunction && itemId < ItemFirstFunction + 7) {
        fkeyEvent(itemId - ItemFirstFunction + 2);
        return;
    }
    if (itemId >= ItemBraxFirst && itemId < ItemBraxFirst + 4) {
        runDealerProgram(QStringLiteral("c:/kaldor/dovo/braxmain.exe %1").arg(itemId - ItemBraxFirst + 1),
                         ProgramRequest::StartAndGoOn);
        return;
    }
    switch (itemId) {
    case ItemHistory:
        // The same screen G80500 lies on key 9 for the domestic package and on key 11 for the
        // overseas one. Always sending 9 would open the area and language settings overseas.
        fkeyEvent(isDomesticPackage() ? 9 : 11);
        break;
    case ItemWex:
        qDebug("WEX業務メニュー");
        runDealerProgram(QStringLiteral("c:/kaldor/dovo/wexmain.exe -r"), ProgramRequest::StartAndQuit);
        break;
    case ItemAreaLanguage:
        areaLanguageRun();
        break;
    case ItemPrinterKind:
        runSettingsProgram(QStringLiteral("qemsetup.exe G91500"));
        // Only the stored settings are refreshed here, for this program and for the search
        // library. Unlike reloadRun(), the language and the menus are not touched.
        if (CEnvSettings* env = ShellEnv::settings())
            env->reload();
        reloadSearchSettings();
        break;
    case ItemSetupMenu:
        fkeyEvent(10);
        break;
    case ItemEnd:
        closeDown();
        break;
    case ItemHardCopy:
        runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 3"), ProgramRequest::StartAndGoOn));
        qDebug("画面ハードコピー");
        break;
    case ItemHelp:
        qDebug("ヘルプ画面表示");
        openScreen(QStringLiteral("G80400"), 0, 0);
        break;
    default:
        break;
    }
}

// ---- settings program and reloads -------------------------------------------------------

void G10100Ctrl::runSettingsProgram(const QString& commandLine)
{
    // The steps below depend on ShowAndWait: the caches must be cleared and the window brought
    // back after the settings program has finished, not while it is still working.
    runProgram(ProgramRequest(commandLine, ProgramRequest::ShowAndWait));
    // The settings program may have set up or received catalogue data: no
    // part name read before stays.
    QEM_GetHinmeiClear();
    if (CFigureCache* names = CFigureCache::instance())
        names->clear();
    WindowBase* w = getWindowBase();
    if (w)
        w->setEnabled(true);
    qDebug("restored...");
    if (w)
        w->showScreen(true);
    // Forgets the last character, so a shortcut character released before the program ran cannot
    // pair with one released after it.
    lastKeyCode = 0;
    if (w)
        bringToForeground(w->getWindow());
}

void G10100Ctrl::reloadRun()
{
    // The order matters: ScreenLANG is read from the reloaded settings, and the language is set
    // before the window texts and the menus are made again. Building the menus earlier would leave
    // them in the previous language.
    if (CEnvSettings* env = ShellEnv::settings())
        env->reload();
    reloadSearchSettings();
    QString language = getValue(QStringLiteral("ScreenLANG"), QStringLiteral("ENVSET"));
    // An empty setting falls back to language "02", so set() is not given an empty code.
    if (language.isEmpty())
        language = QStringLiteral("02");
    if (CLanguageSwitch* languageSwitch = CLanguageSwitch::instance())
        languageSwitch->set(language);
    if (WindowBase* w = getWindowBase())
        w->retranslate();
    if (MenuBar* mb = getMenuBar())
        mb->clear(true);
    buildMenus();
}

void G10100Ctrl::areaLanguageRun()
{
    runSettingsProgram(QStringLiteral("qemsetup.exe G90300"));
    reloadRun();
    // Shown after reloadRun(), when the language switch is already in place.
    showMessage(QStringLiteral("MG101000"));
}

// ---- return and end ----------------------------------------------------------------------

void G10100Ctrl::screenRestored(QString from)
{
    // Puts the shared data back to the state of an untouched menu, whichever screen was left. The
    // constructor uses it too, with an empty name, to start from the same state.
    CommonData* data = CommonData::instance();
    data->flag01 = false;
    data->vehicleInputText = QStringLiteral("");
    data->selectedModelIndex = 999;
    data->flag02 = true;
    // Folders go as well here, while closeDown() removes only files.
    emptyWorkFolder(true);
    data->clear();
    data->savedDataState = 1;
    data->write();

    if (from == QLatin1String("G20500") && recallFoundNothing(*data)) {
        // The focus is put back half a second later from the event loop, after this method has
        // returned. With this object as the context, the call is dropped if the controller is
        // destroyed before then.
        QTimer::singleShot(500, this, &G10100Ctrl::delayedRestoreFocus);
        showMessage(QStringLiteral("ME101003"));
    } else {
        showMessage(QStringLiteral("MG101000"));
    }
    closeAllScreens();
    // After G90100 the domestic menus are built again, cleared first so that no entry is doubled.
    // Other screens leave the menus as they are.
    if (from == QLatin1String("G90100") && isDomesticPackage()) {
        if (MenuBar* mb = getMenuBar())
            mb->clear(true);
        buildMenus();
    }
    closeDataFiles();
}

void G10100Ctrl::delayedRestoreFocus()
{
    if (WindowBase* w = getWindowBase())
        w->restoreFocus();
}

void G10100Ctrl::closeDown()
{
    // After a start by the kp58 dealer system its reply file (empty from
    // here); the link unit then ends the program.
    if (Tasystem* link = getTasystem())
        link->writeHonyakuFile(QStringLiteral("G10100"));
    // Only plain files and links to files are removed at the end; folders in the work folder stay
    // until a screenRestored() clears them.
    emptyWorkFolder(false);
    // This only asks the event loop to finish, so the code after a call to closeDown() still runs.
    // updateCheck() therefore adds std::exit().
    QCoreApplication::exit(0);
}

// ---- update check -------------------------------------------------------------------------

int G10100Ctrl::compareVersions(const QString& local, const QString& server)
{
    // Gives 0 when the local version is older, 1 when it is equal or newer, and -1 when either
    // text does not have exactly three fields. Empty parts are kept, so a doubled space makes a
    // fourth field and gives -1.
    const QStringList l = local.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    const QStringList s = server.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    if (l.size() != 3 || s.size() != 3)
        return -1;
    // The first differing field decides, and fields are compared as text. Local "1 02 03" against
    // server "1 02 04" passes two equal fields, then "03" < "04" gives 0. Local "2 01 00" against
    // "1 09 09" gives 1 at the first field.
    for (int i = 0; i < 3; ++i) {
        if (l.at(i) < s.at(i))
            return 0;
        if (l.at(i) != s.at(i))
            return 1;
    }
    return 1;
}

bool G10100Ctrl::checkVersion(QString local, QString server)
{
    const int r = compareVersions(local, server);
    // A malformed version is reported and counts as no update, so the program goes on with what is
    // installed. True is returned only for an older local version.
    if (r < 0) {
        MiscUtil::messageBox(QMessageBox::Critical, QStringLiteral("Error"), tr("version.iniファイル破壊"));
        return false;
    }
    return r == 0;
}

QString G10100Ctrl::newVersion()
{
    QString base;
    // Where the version file lies depends on the environment. With 3, the first field of A1, or of
    // A2 when A1 is empty, is the drive: "K,x" gives "K:/qemdata/dovo/VERSION.INI". Otherwise the
    // second field of QZ is used: "x,D" gives "D:/kaldor/qemdata/dovo/VERSION.INI".
    if (getSystemEnv() == 3) {
        QString value = getDatasetValue(QStringLiteral("A1"), -1, true);
        if (value.isEmpty())
            value = getDatasetValue(QStringLiteral("A2"), -1, true);
        const QString drive = value.split(QLatin1Char(','), Qt::KeepEmptyParts).value(0);
        if (!drive.isEmpty())
            base = drive + QLatin1Char(':');
    } else {
        const QStringList f = getDatasetValue(QStringLiteral("QZ"), -1, true).split(QLatin1Char(','), Qt::KeepEmptyParts);
        if (f.size() >= 2)
            base = f.at(1) + QStringLiteral(":/kaldor");
    }
    // Without a drive the result is null, which updateCheck() takes as nothing to compare, so no
    // error box appears.
    if (base.isEmpty())
        return QString();
    return firstLineOf(base + QStringLiteral("/qemdata/dovo/VERSION.INI"));
}

QString G10100Ctrl::readServerVersion()
{
    // Drive "S" gives "S:/QEMDATA/DOVO/VERSION.INI" for the domestic package and
    // "S:/VEDAZUV3/QEMDATA/DOVO/VERSION.INI" for the overseas one. CUpdaterApp::serverFolderFor()
    // uses the same layout, so the two must be changed together.
    const QString folder = isDomesticPackage() ? QStringLiteral("/QEMDATA/DOVO/") : QStringLiteral("/VEDAZUV3/QEMDATA/DOVO/");
    return firstLineOf(getServerDrive() + QLatin1Char(':') + folder + QStringLiteral("VERSION.INI"));
}

void G10100Ctrl::updateCheck()
{
    // Chooses between two updaters. A domestic installation with a QZ dataset uses binrenew.exe;
    // the others use binrefresh.exe, and only when the environment is 3. The version option and a
    // start from kp58 suppress both.
    const CommonData* data = CommonData::instance();
    const bool noUpdate = data->versionOption;
    const int mode = getStartMode();
    const bool domestic = isDomesticPackage();
    bool satellite = false;
    if (domestic) {
        // The QZ dataset is looked up in the local settings, or with environment 3 in the settings
        // file on the server drive.
        if (getSystemEnv() != 3) {
            CEnvSettings* env = ShellEnv::settings();
            satellite = env && env->hasQZDataset();
        } else {
            const CEnvSettings server(getServerDrive() + QStringLiteral(":/dovo/doziro.ini"), true, 0);
            satellite = server.hasQZDataset();
        }
        if (satellite) {
            if (!noUpdate && mode != MiscUtil::StartFromKp58) {
                const QString server = newVersion();
                if (!server.isNull() && checkVersion(SystemProperties::getVersion(), server)) {
                    // The program ends only if the updater is really there. Otherwise a message
                    // appears and the installed version goes on running.
                    if (QFileInfo(kaldor::resolveProgram(QStringLiteral("binrenew.exe"))).isFile()) {
                        runProgram(ProgramRequest(QStringLiteral("binrenew.exe"), ProgramRequest::StartAndGoOn));
                        closeDown();
                        // Ends the process at once, inside the constructor, so the old version
                        // does not go on working while the updater runs. Objects on the stack are
                        // not destroyed this way.
                        std::exit(0);
                    }
                    closeSplash();
                    showMessageBox(getScreenTitle(), QStringLiteral("MB101001"), QStringLiteral("OK"));
                }
            }
            // The copy is made only while DOZIRO.BAK does not exist, so an existing one is never
            // overwritten here. This happens even when the update check is suppressed, and a
            // failed copy is reported without stopping the start.
            if (!QFileInfo::exists(kaldor::resolvePath(QStringLiteral("DOZIRO.BAK")))
                && MiscUtil::copyFile(QStringLiteral("DOZIRO.INI"), QStringLiteral("DOZIRO.BAK"), 4096) != MiscUtil::CopyOk) {
                qWarning("G10100: the copy DOZIRO.BAK of the settings could not be made");
                closeSplash();
                showMessageBox(getScreenTitle(), QStringLiteral("ME101005"), QStringLiteral("OK"));
            }
        }
    }
    // Also reached by a domestic installation without a QZ dataset. An overseas start mode is
    // excluded here in addition to kp58.
    if (!domestic || !satellite) {
        if (!noUpdate && getSystemEnv() == 3 && mode != MiscUtil::StartFromKp58 && mode != MiscUtil::StartOverseas) {
            const QString server = readServerVersion();
            if (!server.isNull() && checkVersion(SystemProperties::getVersion(), server)) {
                runProgram(ProgramRequest(QStringLiteral("binrefresh.exe"), ProgramRequest::StartAndGoOn));
                closeDown();
                std::exit(0);
            }
        }
    }
}

// ---- event filter ------------------------------------------------------------------------

void G10100Ctrl::paintMenuButtons(bool onlyEnds)
{
    const bool domestic = isDomesticPackage();
    QStringList names;
    // The short form repaints just the two ends of the button row, the first button of the package
    // and BT008.
    if (onlyEnds) {
        names << QLatin1String(domestic ? "BT001" : "BT002_1") << QStringLiteral("BT008");
    } else if (domestic) {
        for (const char* n : kDomesticButtons)
            names << QLatin1String(n);
    } else {
        for (const char* n : kOverseasButtons)
            names << QLatin1String(n);
    }
    const QColor focused(mouseOverColour);
    const QColor normal(buttonFontColour);
    for (const QString& n : names)
        if (QWidget* b = child(qPrintable(n)))
            setButtonColour(b, b->hasFocus() ? focused : normal);
}

bool G10100Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QAbstractButton*>(watched);
    switch (event->type()) {
    case QEvent::Enter:
        if (button) {
            // The present colour is kept under the button's name so that Leave can restore it,
            // whether it was the normal or the focused one.
            savedButtonColours.insert(button->objectName(), colourOfButton(button));
            setButtonColour(button, QColor(getValue(QStringLiteral("ButtonMouseOverColor"), QStringLiteral("GUI"))));
        }
        break;
    case QEvent::Leave:
        if (button && savedButtonColours.contains(button->objectName()))
            setButtonColour(button, savedButtonColours.value(button->objectName()));
        break;
    case QEvent::KeyRelease:
        if (button) {
            auto* e = static_cast<QKeyEvent*>(event);
            const bool shifted = e->key() == Qt::Key_3 && (e->modifiers() & Qt::ShiftModifier);
            int code = e->text().isEmpty() ? 0 : e->text().at(0).unicode();
            // Shift+3 and the number sign key are both mapped to the shortcut character, whatever
            // text the event carries. A release without text, such as Shift alone, otherwise
            // counts as 0.
            if (shifted || e->key() == Qt::Key_NumberSign)
                code = shortcutCharacter;
            // Two releases of the shortcut character in a row open the settings. Any other release
            // on a button in between replaces lastKeyCode and breaks the pair.
            if (lastKeyCode == shortcutCharacter && code == shortcutCharacter) {
                lastKeyCode = 0;
                qDebug("G10100: settings menu by the shortcut");
                runSettingsProgram(QStringLiteral("qemsetup.exe"));
                reloadRun();
                qDebug("%s", qPrintable(getScreenTitle()));
            } else {
                lastKeyCode = code;
            }
        }
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QString name = watched->objectName();
        // The arrow keys wrap around: up or left on the first button goes to BT008, and down or
        // right on BT008 goes to the first button. Returning true stops the event, so the button
        // does not also move the focus itself.
        if ((key == Qt::Key_Up || key == Qt::Key_Left)
            && (name == QLatin1String("BT001") || name == QLatin1String("BT002_1"))) {
            if (QWidget* w = child("BT008"))
                w->setFocus();
            return true;
        }
        if ((key == Qt::Key_Down || key == Qt::Key_Right) && name == QLatin1String("BT008")) {
            if (QWidget* w = child(isDomesticPackage() ? "BT001" : "BT002_1"))
                w->setFocus();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        paintMenuButtons(false);
        break;
    case QEvent::FocusOut:
        paintMenuButtons(true);
        break;
    default:
        break;
    }
    // All other events, including those used for colours and the shortcut, go on to the widget, so
    // clicks and normal key handling still work.
    return false;
}
