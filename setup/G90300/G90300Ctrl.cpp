/*
 * Offers the areas and languages that this installation can use and stores the chosen ones. The
 * constructor reads the language table into two parallel lists and fills the three list boxes,
 * preselecting the stored values. Entries are plain texts, so complete() translates the selected
 * texts back into codes, writes them in one go, switches the program's language and leaves through
 * back(). Whether an area is offered depends on the data-set values in the local environment file
 * and, on a client, also on files found on the server drive.
 */
#include "G90300Ctrl.h"

#include "G90300.h"
#include "SetupScreens.h"

#include "LanguageSwitch.h"
#include "ShellEnv.h"
#include "WindowBase.h"

#include "EnvSettings.h"

#include "Paths.h"

#include "qem_src1.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QTranslator>

#include <memory>

KALDOR_SETUP_SCREEN(G90300, G90300, G90300Ctrl)

namespace {

const QString kEnvSet = QStringLiteral("ENVSET");
const QString kLocalCode = QStringLiteral("99");

// The data-set components looked at for each area, in this order.
const char* const kComponents[] = {"QZ", "A1", "A2", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9"};

// The value refers to something after its first character ("L,SV,...").
bool holdsAfterFirst(const QString& value, const char* marker)
{
    // The search starts at index 1, so the drive letter in front takes no part: in "L,SV,..." the
    // marker "SV" is found at index 2.
    return value.indexOf(QLatin1String(marker), 1) > 0;
}

// The current entry's text; null without a current entry.
QString currentText(const QListWidget* list)
{
    const QListWidgetItem* item = list ? list->currentItem() : nullptr;
    return item ? item->text() : QString();
}

void selectText(QListWidget* list, const QString& text)
{
    // nameOf() gives an empty text for an unknown code. The current row then stays as it is, which
    // fillScreenLanguages() uses for its default.
    if (!list || text.isEmpty())
        return;
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (!found.isEmpty())
        list->setCurrentItem(found.first());
}

} // namespace

// The number is compared with getCDAreaVer(), while complete() stores the two-digit code. The name
// is only marked for translation here; areaName() looks it up at each call, so it follows the
// current language. Area 4 is the one with destination "0".
const G90300Ctrl::Area G90300Ctrl::areas[4] = {
    {1, "01", QT_TRANSLATE_NOOP("G90300Ctrl", "欧州"), "EU/", "1"},
    {2, "02", QT_TRANSLATE_NOOP("G90300Ctrl", "一般地"), "GR/", "1"},
    {3, "03", QT_TRANSLATE_NOOP("G90300Ctrl", "北米"), "US/", "1"},
    {4, "04", QT_TRANSLATE_NOOP("G90300Ctrl", "日本"), "JP/", "0"},
};

QString G90300Ctrl::areaName(const Area& area) { return QCoreApplication::translate("G90300Ctrl", area.name); }

G90300Ctrl::G90300Ctrl(WindowBase* window) : SetupChoiceCtrl(window, QStringLiteral("MG903000"))
{
    window->setFixedButtonWidth(3);
    showMessage(QStringLiteral("MG903000"));
    previous = previousScreenName();
    // The language fills below work on the codes and names read here, so this call has to come
    // before them.
    readLanguages();
    fillAreas();
    fillDataLanguages();
    fillScreenLanguages();
    addChoiceMenus();
}

QListWidget* G90300Ctrl::list(const char* name) const
{
    QWidget* f = form();
    return f ? f->findChild<QListWidget*>(QLatin1String(name)) : nullptr;
}

// ---- lists ---------------------------------------------------------------------------------

bool G90300Ctrl::localLanguageUsable()
{
    // This is a trial load: the translator is not installed and is gone when the function returns.
    QTranslator translation;
    const CLanguageSwitch* languageSwitch = CLanguageSwitch::instance();
    const QString folder = kaldor::resolvePath(QStringLiteral("translations"));
    if (!languageSwitch || !translation.load(languageSwitch->fileName(kLocalCode), folder)
        || !QFileInfo(kaldor::resolvePath(QStringLiteral("translations/") + languageSwitch->fileName(kLocalCode)
                                          + QStringLiteral(".ini")))
                .isFile())
        return false;
    QStringList entries;
    QEM_readLngkbnFile(entries, kLocalCode.toInt());
    return !entries.isEmpty();
}

void G90300Ctrl::readLanguages()
{
    const CEnvSettings* settings = ShellEnv::settings();
    int display = settings ? settings->getScreenLang().toInt() : 0;
    // A local language set while it could not be loaded: the languages are
    // named in English, so that another one can be chosen.
    if (settings && settings->getScreenLang() == kLocalCode && !localLanguageUsable())
        display = 1;
    QStringList entries;
    QEM_readLngkbnFile(entries, display);
    names.clear();
    codes.clear();
    for (const QString& e : entries) {
        // The first two characters of an entry are the code and the rest is the name. Both lists
        // grow together, so an index found in one is valid in the other; nameOf() and codeOf()
        // depend on that.
        codes << e.left(2);
        names << e.mid(2);
    }
}

QString G90300Ctrl::nameOf(const QString& code) const
{
    if (code.isEmpty())
        return QString();
    const int i = int(codes.indexOf(code));
    return i < 0 ? QString() : names.at(i);
}

QString G90300Ctrl::codeOf(const QString& name) const
{
    const int i = int(names.indexOf(name));
    return i < 0 ? QString() : codes.at(i);
}

QString G90300Ctrl::localName() const { return QCoreApplication::translate("G90300Ctrl", "ローカル"); }

// The drive letter comes from the local value, not from the server's own. For area 1 and a local
// value "L,SV," the result is "L:/shamei.dat" when the server's value names a CD, otherwise
// "L:/VEDAZUV3/qemdata/EU/shamei.dat", or "L:/qemdata/EU/shamei.dat" for a domestic package.
QString G90300Ctrl::clientCompanyFile(const Area& area, const QString& local, const QString& server, bool domestic)
{
    QString path = local.left(1) + QLatin1Char(':');
    if (holdsAfterFirst(server, "CD"))
        path += QLatin1Char('/');
    else
        path += QLatin1String(domestic ? "/qemdata/" : "/VEDAZUV3/qemdata/") + QLatin1String(area.folder);
    return path + QStringLiteral("shamei.dat");
}

// One component that qualifies is enough. With a server file, only local values that refer to the
// server can qualify, and the file on its drive decides. Without one, such values are passed over
// and a value qualifies by a filled fourth field: "D,HD,1,x" does, "D,HD,1," does not.
bool G90300Ctrl::isAreaOffered(const Area& area, const CEnvSettings& local, const CEnvSettings* server, bool domestic)
{
    for (const char* c : kComponents) {
        const QString component = QLatin1String(c);
        const QString value = local.getDatasetValue(component, area.number, false);
        if (holdsAfterFirst(value, "SV")) {
            if (!server)
                continue;
            // Data on the server: the area counts when its company-name
            // file is there, plain or enciphered.
            const QString file = clientCompanyFile(area, value, server->getDatasetValue(component, area.number, false),
                                                   domestic);
            // The second name is made by replacing the last three characters: "shamei.dat" becomes
            // "shamei.acd".
            if (CEnvSettings::fileExists(file) || CEnvSettings::fileExists(file.left(file.size() - 3) + QStringLiteral("acd")))
                return true;
        } else if (!server && !value.section(QLatin1Char(','), 3, 3).isEmpty()) {
            return true;
        }
    }
    return false;
}

void G90300Ctrl::fillAreas()
{
    QListWidget* ls = list("LS001");
    const CEnvSettings* settings = ShellEnv::settings();
    if (!ls || !settings)
        return;
    ls->clear();
    const bool domestic = isDomesticPackage();
    // This stays null unless the installation is a client, and the null pointer is what makes
    // isAreaOffered() judge by the local values alone.
    std::unique_ptr<CEnvSettings> server;
    if (settings->getSystemEnv() == 3) {
        // A client: the server's environment file, empty when it is missing.
        const QString path = settings->getServerDrive() + QLatin1Char(':')
                             + QLatin1String(domestic ? "" : "/VEDAZUV3") + QStringLiteral("/dovo/doziro.ini");
        server.reset(new CEnvSettings(path));
    }
    for (const Area& a : areas)
        if (isAreaOffered(a, *settings, server.get(), domestic))
            ls->addItem(areaName(a));
    // A stored area that is not among those offered finds no entry, so nothing is selected for it.
    const int current = settings->getCDAreaVer();
    for (const Area& a : areas)
        if (a.number == current)
            selectText(ls, areaName(a));
}

void G90300Ctrl::fillDataLanguages()
{
    QListWidget* ls = list("LS002");
    if (!ls)
        return;
    ls->clear();
    const bool domestic = isDomesticPackage();
    for (const QString& code : codes)
        if (domestic || code != QLatin1String("02"))
            ls->addItem(nameOf(code));
    selectText(ls, nameOf(getValue(QStringLiteral("DataLANG"), kEnvSet)));
}

void G90300Ctrl::fillScreenLanguages()
{
    QListWidget* ls = list("LS003");
    if (!ls)
        return;
    ls->clear();
    if (isDomesticPackage()) {
        ls->addItem(nameOf(QStringLiteral("02")));
    } else {
        for (const QString& code : codes)
            if (code != QLatin1String("02"))
                ls->addItem(nameOf(code));
        if (localLanguageUsable())
            ls->addItem(localName());
    }
    const QString language = getValue(QStringLiteral("ScreenLANG"), kEnvSet);
    // The first entry is the fallback: when the stored language is empty or not offered,
    // selectText() finds nothing and this row stays current.
    if (ls->count() > 0)
        ls->setCurrentRow(0);
    selectText(ls, language == kLocalCode ? localName() : nameOf(language));
}

void G90300Ctrl::complete()
{
    // The local language is written only when it can be loaded.
    const QString screenText = currentText(list("LS003"));
    const bool local = !screenText.isEmpty() && screenText == localName();
    if (local && !localLanguageUsable()) {
        showMessageBox(getScreenTitle(), QStringLiteral("ME903001"),
                       QCoreApplication::translate("G90300Ctrl", "OK"));
        showMessage(QStringLiteral("MG903000"));
        return;
    }
    // The area, its destination and the two languages are written together.
    QList<CEnvSettings::KeyValue> values;
    const QString areaText = currentText(list("LS001"));
    for (const Area& a : areas) {
        // Comparing translated names works because the language is switched only further down, so
        // the list entry and areaName() still use the same translation. Without a selected area,
        // neither CDAreaVer nor DestKBN is written.
        if (areaText.isEmpty() || areaText != areaName(a))
            continue;
        values.append({kEnvSet, QStringLiteral("CDAreaVer"), QLatin1String(a.code)});
        values.append({kEnvSet, QStringLiteral("DestKBN"), QLatin1String(a.destination)});
        break;
    }
    // A language without a code (no current entry) keeps its setting.
    const QString data = codeOf(currentText(list("LS002")));
    if (!data.isEmpty())
        values.append({kEnvSet, QStringLiteral("DataLANG"), data});
    const QString screen = local ? kLocalCode : codeOf(screenText);
    if (!screen.isEmpty())
        values.append({kEnvSet, QStringLiteral("ScreenLANG"), screen});
    if (!storeSettings(values)) {
        showMessage(QStringLiteral("MG903000"));
        return;
    }

    // The order matters from here on: the settings are reloaded after the write, the language is
    // set before the window is retranslated, and the screen is left last.
    if (CEnvSettings* settings = ShellEnv::settings())
        settings->reload();
    const QString language = getValue(QStringLiteral("ScreenLANG"), kEnvSet);
    // With no screen language stored, the program is switched to "02".
    if (CLanguageSwitch* languageSwitch = CLanguageSwitch::instance())
        languageSwitch->set(language.isEmpty() ? QStringLiteral("02") : language);
    if (WindowBase* w = getWindowBase())
        w->retranslate();
    reloadSearchSettings();
    back();
}

void G90300Ctrl::back()
{
    // complete() ends here too, so both ways out reload the settings and return to the screen
    // noted in the constructor.
    reloadSettings();
    leaveTo(previous);
}
