/*
 * Builds a throw-away installation in a temporary folder, points the process-wide state (drive
 * table, program folder, working folder, box handler) at it and resets that state when the object
 * goes. The constructor prepares files and globals, start() creates the controller of kmain or
 * qemsetup and opens its first screen, and the lookups then go from screen to controller to form.
 * Since the state belongs to the process, two of these objects must not be alive together: the
 * first one destroyed would take the handler and drives from the other.
 */
#include "DemoScreens.h"

#include "AppController.h"
#include "KmainScreens.h"
#include "LanguageSwitch.h"
#include "ScreenTexts.h"
#include "ScreensDefinition.h"
#include "ShellEnv.h"
#include "WindowBase.h"
#include "WindowBaseController.h"

#include "AppSettings.h"
#include "EnvSettings.h"

#include "SetupScreens.h"
#include "SetupStart.h"
#include "SetupTables.h"

#include "QemLookup.h"
#include "qem_dbl.h"

#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QMainWindow>

DemoScreens::DemoScreens(Area area, const QString& folder, const QString& programs, const QByteArray& iniLines)
{
    m_previous = QDir::currentPath();
    m_root = m_tmp.path() + QStringLiteral("/C");
    m_dovo = m_root + QStringLiteral("/kaldor/dovo");
    // A failed copy does not end the constructor: the remaining steps still run, and start() later
    // turns the false ok into a null window.
    ok = m_tmp.isValid() && kaldor::copyTree(folder + QStringLiteral("/root"), m_root);
    for (const char* d : {"kaldor/dovo/translations", "kaldor/TEMP", "kaldor/WORK", "kaldor/SAVE", "kaldor/log"})
        QDir().mkpath(m_root + QLatin1Char('/') + QLatin1String(d));
    for (const char* name : {"pelkora_01.ini", "pelkora_02.ini"})
        QFile::copy(programs + QStringLiteral("/translations/") + QLatin1String(name),
                    m_dovo + QStringLiteral("/translations/") + QLatin1String(name));
    // The compiled screen texts of every language (and their sources for
    // the screen-text set-up), as the installation carries them.
    const QDir translations(programs + QStringLiteral("/translations"));
    for (const QString& name : translations.entryList({QStringLiteral("*.qm"), QStringLiteral("pelkora_*.ts")}, QDir::Files))
        QFile::copy(translations.filePath(name), m_dovo + QStringLiteral("/translations/") + name);
    // The help texts of the installation, beside the program folder.
    if (QFileInfo::exists(programs + QStringLiteral("/../help")))
        ok = ok && kaldor::copyTree(programs + QStringLiteral("/../help"), m_root + QStringLiteral("/kaldor/help"));
    const QString ini = m_dovo + QStringLiteral("/DOZIRO.INI");
    m_setup = area == Area::SetupJP || area == Area::SetupEU;
    // QFile::copy() refuses an existing target, so the domestic file has to be removed before the
    // overseas one can take its name.
    if (area == Area::EU || area == Area::SetupEU) {
        QFile::remove(ini);
        QFile::copy(m_dovo + QStringLiteral("/DOZIRO_EU.INI"), ini);
        // The disc of the overseas package: setProgramDir() reads it in.
        QFile::remove(m_dovo + QStringLiteral("/drives.ini"));
        QFile::copy(m_dovo + QStringLiteral("/drives_EU.ini"), m_dovo + QStringLiteral("/drives.ini"));
    }
    // Appended after the exchange above, so the lines land in the file that stays. The leading
    // line break ends a last line that has none.
    if (!iniLines.isEmpty()) {
        QFile f(ini);
        if (f.open(QIODevice::Append))
            f.write("\r\n" + iniLines);
    }
    QFile version(m_dovo + QStringLiteral("/VERSION.INI"));
    if (version.open(QIODevice::WriteOnly))
        version.write("5 20 01\r\n");
    // Closed here because the object lives to the end of the constructor, and buffered text might
    // not yet be on disk for later readers.
    version.close();

    // Emptied before setProgramDir(), which adds the drives of drives.ini; clearing later would
    // lose them.
    kaldor::DriveTable::instance().clear();
    kaldor::DriveTable::instance().set(QLatin1Char('C'), m_root);
    // The second frame-number data set of the catalogue.
    if (QFileInfo::exists(m_root + QStringLiteral("/F2")))
        kaldor::DriveTable::instance().set(QLatin1Char('E'), m_root + QStringLiteral("/F2"));
    kaldor::setProgramDir(m_dovo);
    QDir::setCurrent(m_dovo);
    kaldor::Dialogs::setHandler([this](const kaldor::Dialogs::Request& r) {
        // Recorded before answer is asked, so boxes also lists the boxes that a caller's own
        // function answers.
        boxes << r.id + QLatin1Char(':') + r.text;
        if (answer)
            return answer(r);
        kaldor::Dialogs::Reply reply;
        reply.answer = r.kind == kaldor::Dialogs::Kind::Question ? kaldor::Dialogs::Answer::Yes
                       : r.kind == kaldor::Dialogs::Kind::OpenFile || r.kind == kaldor::Dialogs::Kind::SaveFile
                               || r.kind == kaldor::Dialogs::Kind::ExistingDirectory
                           ? kaldor::Dialogs::Answer::Cancel
                           : kaldor::Dialogs::Answer::Ok;
        return reply;
    });
    Cd_AllCloseHandle();
    setAppSettings(nullptr);
    qem::resetLibraryState();
}

DemoScreens::~DemoScreens()
{
    // The controller goes first, while the settings, drives and box handler are still in place.
    delete m_app;
    m_app = nullptr;
    delete m_language;
    m_language = nullptr;
    ShellEnv::setSettings(nullptr);
    Cd_AllCloseHandle();
    setAppSettings(nullptr);
    qem::resetLibraryState();
    kaldor::Dialogs::clearHandler();
    // Leaves the temporary tree before m_tmp, destroyed after this body, removes it.
    QDir::setCurrent(m_previous);
    kaldor::setProgramDir(QString());
    kaldor::DriveTable::instance().reload();
}

WindowBase* DemoScreens::start()
{
    if (!ok)
        return nullptr;
    // Each program has its own function-key and menu tables.
    const CScreensDefinition::TableBuilder tables = m_setup ? &SetupTables::build : nullptr;
    // The destructor leaves the builder set, so a kmain run after a qemsetup run still finds
    // SetupTables::build here. Definitions are released only on such a change.
    if (CScreensDefinition::tableBuilder() != tables) {
        CScreensDefinition::setTableBuilder(tables);
        ScreenTexts::releaseDefinitions();
    }
    if (m_setup) {
        m_app = new AppController<WindowFactoryQemsetup>(QStringLiteral("G90100"));
        // Needs m_app for reading the setting, and comes before the first screen opens.
        selectLanguage();
        return SetupStart::openFirstScreen(*m_app, QStringList());
    }
    m_app = new AppController<WindowFactoryKmain>(QStringLiteral("G10100"));
    selectLanguage();
    return m_app->showStartScreen();
}

// The screen language of the package, selected as the programs do at
// their start, once the settings are open.
void DemoScreens::selectLanguage()
{
    if (!m_language)
        m_language = new CLanguageSwitch(qApp, QStringLiteral("pelkora"));
    const QString code = m_app->getValue(QStringLiteral("ScreenLANG"), QStringLiteral("ENVSET"));
    m_language->set(code.isEmpty() ? QStringLiteral("02") : code);
}

WindowBase* DemoScreens::screen(const QString& id) const { return m_app ? m_app->getScreen(id) : nullptr; }

WindowBaseController* DemoScreens::controller(const QString& id) const
{
    WindowBase* w = screen(id);
    return w ? w->getController() : nullptr;
}

QWidget* DemoScreens::widget(const QString& id, const char* name) const
{
    WindowBaseController* c = controller(id);
    QWidget* f = c ? c->form() : nullptr;
    // Searches all levels below the form by object name; an unknown name gives null.
    return f ? f->findChild<QWidget*>(QLatin1String(name)) : nullptr;
}

QWidget* DemoScreens::mainWindow() const
{
    WindowBase* w = WindowBase::sharedMainWindow();
    return w ? w->getWindow() : nullptr;
}

QString DemoScreens::path(const QString& relativeToDovo) const
{
    // Resolves ".." in the text alone, so the file need not exist yet.
    return QDir::cleanPath(m_dovo + QLatin1Char('/') + relativeToDovo);
}
