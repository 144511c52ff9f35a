/*
 * Fills a hash of menu captions from a static table in two stages, so that a program can show its
 * first screens before the rest is loaded. addGroups() picks the rows of a group range, chooses
 * the domestic or overseas text, translates it and hands it to add(). Captions are translated
 * once, so a later change of translation does not reach those already filed.
 */
#include "Menus.h"

#include <QCoreApplication>

#include "AppSettings.h"
#include "EnvSettings.h"
#include "ScreenTables.h"

namespace {

QString keyOf(const QString& screen, const QString& id)
{
    return screen + QLatin1Char('*') + id;
}

// The caption of a row in the current translation; the source text itself
// when there is no application object.
QString caption(const char* source, const char* comment)
{
    if (!QCoreApplication::instance())
        return QString::fromUtf8(source);
    return QCoreApplication::translate("CMenus", source, comment);
}

// The package setting of the application's settings object at this moment.
bool domesticPackage()
{
    return appSettings().isDomesticPackage();
}

} // namespace

CMenus::CMenus()
{
    addGroups(0, 0);
}

CMenus::~CMenus()
{
    qDeleteAll(m_captions);
    m_captions.clear();
}

void CMenus::loadAll()
{
    // A second call files every row again: find() returns the new captions, while count() also
    // includes the old ones.
    addGroups(1, 8);
}

void CMenus::addGroups(int firstGroup, int lastGroup)
{
    bool domestic = true;
    bool packageRead = false;
    for (int i = 0; i < screentables::menuRowCount; ++i) {
        const screentables::MenuRow& row = screentables::menuRows[i];
        if (row.group < firstGroup || row.group > lastGroup)
            continue;
        const char* source = row.text;
        if (*row.overseasText) {
            // The package setting is read at most once per call, and only if a row has an overseas
            // text.
            if (!packageRead) {
                domestic = domesticPackage();
                packageRead = true;
            }
            if (!domestic)
                source = row.overseasText;
        }
        add(QString::fromLatin1(row.screen), QString::fromLatin1(row.id),
            new QString(caption(source, row.comment)));
    }
}

void CMenus::add(const QString& screen, const QString& id, QString* caption)
{
    if (!caption)
        return;
    m_captions.insert(keyOf(screen, id), caption);
}

QString* CMenus::find(const QString& screen, const QString& id) const
{
    return m_captions.value(keyOf(screen, id), nullptr);
}

int CMenus::count() const
{
    return int(m_captions.size());
}

void CMenus::clear()
{
    // Pointers handed out earlier by find() dangle after this.
    qDeleteAll(m_captions);
    m_captions.clear();
}
