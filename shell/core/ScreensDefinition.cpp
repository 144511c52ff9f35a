/*
 * Supplies the screens with function-button labels, titles, menu captions and messages through one
 * shared object. Labels and titles come from built-in tables, are translated while the tables are
 * filled and then stay as stored; an installed table builder can take over the filling. Messages
 * are looked up at each request instead, through the installed language switch or a translator for
 * the configured language. The builder has to be set before the first instance() call, because the
 * constructor consults it once.
 */
#include "ScreensDefinition.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <memory>

#include "AppSettings.h"
#include "EnvSettings.h"
#include "MsgTranslator.h"
#include "ScreenTables.h"

namespace {

// A built-in text in the current translation; the source text itself when
// there is no application object. An empty source stays empty.
QString screenText(const char* context, const char* source, const char* comment)
{
    if (!*source)
        return QString();
    if (!QCoreApplication::instance())
        return QString::fromUtf8(source);
    // An empty comment goes in as null, which means a lookup without disambiguation.
    return QCoreApplication::translate(context, source, *comment ? comment : nullptr);
}

bool domesticPackage()
{
    return appSettings().isDomesticPackage();
}

CScreensDefinition* g_definitions = nullptr;
CMessages::LanguageSwitchLookup g_languageSwitch = nullptr;
// While this is null, the tables keep their built-in rows.
CScreensDefinition::TableBuilder g_tableBuilder = nullptr;

const QString& notFoundText()
{
    // Static, because getMenu hands out the address of this text and callers may keep it after the
    // call.
    static const QString text = QStringLiteral("~~~NOTFOUND~~~");
    return text;
}

} // namespace

// ---------------------------------------------------------------------------

CFButtonDefinition::CFButtonDefinition(int nbButtons, QString f1, QString f2, QString f3,
                                       QString f4, QString f5, QString f6, QString f7,
                                       QString f8, QString f9, QString f10, QString f11,
                                       QString f12)
    : m_labels{f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12}, m_nbButtons(nbButtons)
{
}

// ---------------------------------------------------------------------------

CFButtons::CFButtons()
{
    // Takes only the rows not marked loadAll; loadAll() adds the marked ones later, so the two
    // calls never insert the same row twice. Labels are translated here, so a translator installed
    // afterwards does not change them until the object is rebuilt.
    fill(false);
}

CFButtons::~CFButtons()
{
    qDeleteAll(m_sets);
    m_sets.clear();
}

void CFButtons::loadAll()
{
    fill(true);
}

void CFButtons::fill(bool loadAllRows)
{
    const int package = domesticPackage() ? screentables::DomesticPackage
                                          : screentables::OverseasPackage;
    for (int i = 0; i < screentables::fbuttonSetCount; ++i) {
        const screentables::FButtonSet& set = screentables::fbuttonSets[i];
        if (set.loadAll != loadAllRows)
            continue;
        // A row for AnyPackage is taken in both packages, any other row only when it names the
        // running one.
        if (set.package != screentables::AnyPackage && set.package != package)
            continue;
        QString l[12];
        // Labels behind the last button stay plain empty strings.
        for (int k = 0; k < set.buttons && k < 12; ++k)
            l[k] = screenText("CFButtons", set.labels[k], set.comments[k]);
        insert(QString::fromLatin1(set.screen),
               new CFButtonDefinition(set.buttons, l[0], l[1], l[2], l[3], l[4], l[5], l[6],
                                      l[7], l[8], l[9], l[10], l[11]));
    }
}

// Takes ownership of the set, which clear() and the destructor delete; null is ignored.
void CFButtons::insert(const QString& screen, CFButtonDefinition* set)
{
    if (set)
        m_sets.insert(screen, set);
}

const CFButtonDefinition* CFButtons::find(const QString& screen) const
{
    return m_sets.value(screen, nullptr);
}

int CFButtons::count() const
{
    return int(m_sets.size());
}

void CFButtons::clear()
{
    qDeleteAll(m_sets);
    m_sets.clear();
}

// ---------------------------------------------------------------------------

CTitles::CTitles()
{
    fill(false);
}

CTitles::~CTitles()
{
    qDeleteAll(m_titles);
    m_titles.clear();
}

void CTitles::loadAll()
{
    fill(true);
}

void CTitles::fill(bool loadAllRows)
{
    for (int i = 0; i < screentables::titleCount; ++i) {
        const screentables::Title& title = screentables::titles[i];
        if (title.loadAll != loadAllRows)
            continue;
        insert(QString::fromLatin1(title.key),
               new QString(screenText("CTitles", title.text, title.comment)));
    }
}

void CTitles::insert(const QString& key, QString* title)
{
    if (title)
        m_titles.insert(key, title);
}

const QString* CTitles::find(const QString& key) const
{
    return m_titles.value(key, nullptr);
}

int CTitles::count() const
{
    return int(m_titles.size());
}

void CTitles::remove(const QString& key)
{
    // The table holds bare pointers, so the texts are collected and deleted before their entries
    // go. A pointer obtained earlier from find() for this key is invalid afterwards.
    const QList<QString*> titles = m_titles.values(key);
    qDeleteAll(titles);
    m_titles.remove(key);
}

// ---------------------------------------------------------------------------

void CMessages::setLanguageSwitch(LanguageSwitchLookup lookup)
{
    g_languageSwitch = lookup;
}

CMessages::LanguageSwitchLookup CMessages::languageSwitch()
{
    return g_languageSwitch;
}

QString CMessages::getdef(const QString& msgId) const
{
    // An installed switch answers alone: its result is returned even when empty, with no fall back
    // to the translator below.
    if (g_languageSwitch)
        return g_languageSwitch(msgId);
    // Without a language switch: one translator for the screen language of
    // the settings, made on first use and kept for the life of the process
    // (never destroyed: a message may be asked for from an exit handler).
    static CMsgTranslator* translator = nullptr;
    // The screen language is read once, at the first message; a later change of the setting does
    // not reach this translator. An empty setting counts as "02".
    if (!translator) {
        QString code = appSettings().getScreenLang();
        if (code.isEmpty())
            code = QStringLiteral("02");
        translator = new CMsgTranslator(code);
    }
    return translator->text(msgId);
}

// ---------------------------------------------------------------------------

CScreensDefinition::CScreensDefinition()
{
    // Without a builder the tables keep what their own constructors loaded. With one, buttons and
    // menus are handed over empty, while the titles arrive with both groups of rows loaded, for
    // the builder to add to or remove from.
    if (!g_tableBuilder)
        return;
    m_fbuttons.clear();
    m_menus.clear();
    m_titles.loadAll();
    g_tableBuilder(m_fbuttons, m_titles, m_menus);
}

void CScreensDefinition::setTableBuilder(TableBuilder builder)
{
    // An object that already exists is not refilled by this, but its loadAll() does nothing as
    // long as a builder is set.
    g_tableBuilder = builder;
}

CScreensDefinition::TableBuilder CScreensDefinition::tableBuilder()
{
    return g_tableBuilder;
}

CScreensDefinition::~CScreensDefinition()
{
    // Only the shared object resets the pointer, so destroying a separately made one leaves
    // instance() intact.
    if (g_definitions == this)
        g_definitions = nullptr;
}

CScreensDefinition* CScreensDefinition::instance()
{
    if (!g_definitions)
        g_definitions = new CScreensDefinition;
    return g_definitions;
}

bool CScreensDefinition::exists()
{
    // Lets a caller test for the shared object without creating it, as instance() would.
    return g_definitions != nullptr;
}

void CScreensDefinition::deleteInstance()
{
    // Title pointers handed out by getTitle() end with the object. The next instance() call builds
    // a new one, with its texts in the translation current at that time.
    delete g_definitions;
    g_definitions = nullptr;
}

void CScreensDefinition::loadAll()
{
    // A builder has already filled the tables in the constructor; loading here would mix built-in
    // rows into its result.
    if (g_tableBuilder)
        return;
    m_fbuttons.loadAll();
    m_titles.loadAll();
    m_menus.loadAll();
}

QStringList CScreensDefinition::getButtonBar(const QString& screen) const
{
    if (const CFButtonDefinition* set = m_fbuttons.find(screen))
        return set->labels();
    qWarning("CScreensDefinition::getButtonBarNbButtons: unknown screenName: %s", qPrintable(screen));
    // An unknown screen gets twelve empty labels, matching the count of 12 that
    // getButtonBarNbButtons returns for it, so a caller looping over that count stays inside the
    // list.
    QStringList empty;
    for (int k = 0; k < 12; ++k)
        empty << QString();
    return empty;
}

int CScreensDefinition::getButtonBarNbButtons(const QString& screen) const
{
    if (const CFButtonDefinition* set = m_fbuttons.find(screen))
        return set->nbButtons();
    qWarning("CScreensDefinition::getButtonBarNbButtons: unknown screenName: %s", qPrintable(screen));
    return 12;
}

const QString* CScreensDefinition::getTitle(const QString& screen) const
{
    // Null for an unknown screen, unlike getMenu, so callers must test the result before using it.
    const QString* title = m_titles.find(screen);
    if (!title)
        qWarning("CScreensDefinition::getTitle: unknown screenName: %s", qPrintable(screen));
    return title;
}

QString CScreensDefinition::getMessage(const QString& msgId) const
{
    const QString text = m_messages.getdef(msgId);
    // An id whose stored text is empty is reported just like a missing one; the caller gets the
    // empty text either way.
    if (text.isEmpty())
        qWarning("CScreensDefinition::getMessage: unknown msgID: %s", qPrintable(msgId));
    return text;
}

const QString* CScreensDefinition::getMenu(const QString& screen, const QString& menuId) const
{
    // The menu id is looked up within its screen; when that fails the placeholder's address is
    // returned, so the result is never null.
    if (const QString* caption = m_menus.find(screen, menuId))
        return caption;
    qWarning("CScreensDefinition::getMenu: unknown menuID: %s", qPrintable(menuId));
    return &notFoundText();
}

QString CScreensDefinition::menuText(const QString& screen, const QString& menuId) const
{
    // Relies on getMenu never returning null: an unknown id gives a copy of the placeholder text.
    return *getMenu(screen, menuId);
}
