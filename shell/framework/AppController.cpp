/*
 * Opens DOZIRO.INI, registers the process's controller and passes every navigation and settings
 * call on to its owner. The derived template runs the steps in a fixed order: the constructor here
 * finds the settings, the template makes the pool, and finishConstruction then sets up the
 * services. Screen steps go to pool(), and values go through ShellEnv. On the way down
 * releaseServices runs first, then the pool is deleted, and the base destructor comes last.
 */
#include "AppController.h"

#include "WindowBase.h"

#include <QWidget>

#include "Fonts.h"
#include "InputGrab.h"
#include "ScreenTexts.h"
#include "ShellEnv.h"
#include "WindowDecorator.h"

#include "Dialogs.h"
#include "EnvSettings.h"
#include "SystemProperties.h"

#include <cstdlib>

namespace {
AppControllerBase* g_app = nullptr;
}

AppControllerBase* AppControllerBase::instance() { return g_app; }

AppControllerBase::AppControllerBase(const QString& startScreen)
{
    bool missing = true;
    CEnvSettings* settings = ShellEnv::open(QStringLiteral("DOZIRO.INI"), &missing);
    // The second place is tried only for this start screen and only when startFolderOnly() is
    // false. The first settings object is deleted before its pointer is reused, and missing then
    // tells about the second try.
    if (missing && startScreen == QLatin1String("G91210") && !SystemProperties::startFolderOnly()) {
        delete settings;
        settings = ShellEnv::open(QStringLiteral("C:/KALDOR/DOVO/DOZIRO.INI"), &missing);
    }
    ShellEnv::setSettings(settings);
    if (missing) {
        Fonts::waitForDatabase();
        InputGrab::end();
        kaldor::Dialogs::critical(nullptr, QStringLiteral("DOZIRO.INI"), QStringLiteral("Error"),
                                  QStringLiteral("File DOZIRO.INI not found. Aborting."));
        std::exit(1);
    }
    // Set only once the settings were found. The pool does not exist yet, so the navigation
    // methods must wait until the derived constructor has made it.
    g_app = this;
}

void AppControllerBase::finishConstruction(const QString& startScreen)
{
    ShellEnv::makeFileSettings();
    // The font set of the package these settings belong to.
    Fonts::reset();
    Fonts::applyApplicationFamily();
    delete CWindowDecorator::instance();
    CWindowDecorator::setInstance(new CWindowDecorator());
    InputGrab::destroyGrabber();
    startScreenName = startScreen;
}

void AppControllerBase::releaseServices()
{
    delete CWindowDecorator::instance();
    // Cleared because finishConstruction deletes whatever instance() returns; a pointer left here
    // would be deleted twice.
    CWindowDecorator::setInstance(nullptr);
    ScreenTexts::releaseDefinitions();
    ShellEnv::deleteCommonData();
    ShellEnv::deleteFileSettings();
}

AppControllerBase::~AppControllerBase()
{
    // After the screens (the derived class deleted the pool): the settings
    // object opened at the start and the input grabber go with the
    // controller.
    if (g_app == this) {
        // A controller that is no longer the registered one leaves the shared settings and the
        // grabber alone.
        g_app = nullptr;
        ShellEnv::setSettings(nullptr);
        InputGrab::destroyGrabber();
    }
}

int AppControllerBase::gotoscreen(const QString& name, int permanent, int flags)
{
    // The result is 0 whether or not a window opened; showScreen returns the window itself.
    pool()->gotoscreen(name, permanent, flags);
    return 0;
}

void AppControllerBase::gotoStartScreen() { gotoscreen(startScreenName, 1, 0); }

int AppControllerBase::prevscreen(int dropTemporary) { return pool()->prevscreen(dropTemporary) ? 1 : 0; }

QString AppControllerBase::currentScreenName() { return pool()->previousName(); }

bool AppControllerBase::deleteScreen(const QString& name)
{
    // Looked up before the deletion, since the entry can't be found afterwards.
    const bool present = pool()->findInHistory(name) >= 0;
    pool()->deleteScreenByName(name);
    return present;
}

QString AppControllerBase::getValue(const QString& key, const QString& section) { return ShellEnv::value(key, section); }

WindowBase* AppControllerBase::showScreen(const QString& name, int permanent)
{
    return pool()->gotoscreen(name, permanent, 0);
}

WindowBase* AppControllerBase::showStartScreen()
{
    WindowBase* w = showScreen(startScreenName, 1);
    // The function keys work at once: the widget that the screen's
    // controller chose (else the first one that takes the focus) has the
    // keyboard as soon as the window is active.
    if (QWidget* form = w ? w->form() : nullptr) {
        // The form remembers its focus child even while the window is inactive. A hidden or
        // disabled child could not take the keys, so the window then picks one itself.
        QWidget* chosen = form->focusWidget();
        if (chosen && chosen->isVisible() && chosen->isEnabled())
            chosen->setFocus(Qt::ActiveWindowFocusReason);
        else
            w->focusFirstWidget();
    }
    return w;
}

WindowBase* AppControllerBase::getScreen(const QString& name) { return pool()->getScreen(name); }

int AppControllerBase::setValue(const QString& key, const QString& value, const QString& section, int flag)
{
    return ShellEnv::setValue(key, value, section, flag);
}
