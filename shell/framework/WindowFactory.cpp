/*
 * Builds screens by id: a creator is looked up in a dictionary and run. The template's create()
 * calls makeWindow() for the window around the form, constructs the controller on that window and
 * ends with finishScreen(), which needs both. The dictionary owns its creators, and a separate
 * list keeps their registration order.
 */
#include "WindowFactory.h"

#include "ButtonBar.h"
#include "ScreenTexts.h"
#include "ShellEnv.h"
#include "WindowBase.h"
#include "WindowBaseController.h"

#include <QMainWindow>

WindowFactoryBase::~WindowFactoryBase() = default;

// On an unknown kind this returns null and leaves the form alone; the calling create() deletes it.
WindowBase* WindowFactoryBase::makeWindow(QWidget* f, WindowBase* parent, const QString& name, bool overlay)
{
    ScreenTexts& texts = ScreenTexts::current();
    const int keys = texts.buttonCount(name);
    // Only kind 1 uses the parent and the key count; a page (kind 0) gets just its form and name.
    QWidget* parentWidget = parent ? static_cast<QWidget*>(parent->getWindow()) : nullptr;
    WindowBase* window = nullptr;
    switch (m_facttype) {
    case 0:
        window = new WindowBase(f, name);
        break;
    case 1: {
        Qt::WindowFlags flags;
        if (overlay)
            flags = Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                | Qt::WindowSystemMenuHint | Qt::Dialog;
        else
            flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                | Qt::WindowMinimizeButtonHint;
        window = new WindowBase(f, keys, name, parentWidget, nullptr, flags);
        break;
    }
    default:
        qCritical("WindowFactoryTemplate::create m_facttype == %d !", m_facttype);
        return nullptr;
    }
    if (ButtonBar* bar = window->getButtonBar())
        bar->setButtonTexts(texts.buttonLabels(name));
    window->setCaption(WindowBase::buildCaption(name));
    return window;
}

void WindowFactoryBase::finishScreen(WindowBase* window, WindowBaseController* c, const QString& name)
{
    window->setController(c);
    window->scaleFormToSmallScreen();
    QString background = ShellEnv::value(name + QStringLiteral("Bgnd"), QStringLiteral("GUI"));
    // A screen without a background entry of its own takes the shared default, so for G10100 the
    // key G10100Bgnd is tried before defaultBgnd.
    if (background.isEmpty())
        background = ShellEnv::value(QStringLiteral("defaultBgnd"), QStringLiteral("GUI"));
    c->decorate(background, name == QLatin1String("G10100"));
    // The first G10100 window becomes the shared main window; a later one does not replace it
    // while one is set.
    if (!WindowBase::sharedMainWindow() && name == QLatin1String("G10100"))
        WindowBase::setSharedMainWindow(window);
}

WindowFactory::~WindowFactory()
{
    qDeleteAll(dict);
    dict.clear();
}

bool WindowFactory::registerCreator(const QString& id, WindowFactoryBase* creator)
{
    // A duplicate id keeps the first creator and deletes the new one, so the caller must not use
    // its pointer after false.
    if (dict.contains(id)) {
        delete creator;
        return false;
    }
    dict.insert(id, creator);
    order.append(id);
    return true;
}

WindowBase* WindowFactory::create(WindowBase* parent, const QString& name, bool overlay)
{
    WindowFactoryBase* c = dict.value(name);
    if (!c) {
        qWarning("WindowFactory:create : screen name not found : %s", qPrintable(name));
        return nullptr;
    }
    return c->create(parent, name, overlay);
}
