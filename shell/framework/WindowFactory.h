// The screen factory: a dictionary from screen id to one creator per
// screen, filled once when the screen pool is built. A creator builds the
// screen's form, its window (a page of the main window or a window of its
// own), key captions, caption, controller and look.
#pragma once

#include "ProgramLook.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHash>
#include <QString>
#include <QStringList>

class QWidget;
class WindowBase;
class WindowBaseController;

class WindowFactoryBase {
public:
    // kind: 0 a page of the main window, 1 a window of its own.
    explicit WindowFactoryBase(int kind) : m_facttype(kind) {}
    virtual ~WindowFactoryBase();
    virtual WindowBase* create(WindowBase* parent, const QString& name, bool overlay) = 0;
    int factType() const { return m_facttype; }

protected:
    // Steps shared by every screen: the window for the form with its key
    // captions and caption (null for an unknown kind).
    WindowBase* makeWindow(QWidget* form, WindowBase* parent, const QString& name, bool overlay);
    // After the controller: store it, scale for a small screen, apply the
    // look, record the main window.
    void finishScreen(WindowBase* window, WindowBaseController* controller, const QString& name);

    const int m_facttype;
    QWidget* form = nullptr;
    WindowBaseController* controller = nullptr;
};

// The creator of one pair of a form class and a controller class. Form is
// a QDialog subclass with a constructor Form(QWidget* parent); Ctrl a
// WindowBaseController subclass with a constructor Ctrl(WindowBase*).
template <class Form, class Ctrl>
class WindowFactoryTemplate : public WindowFactoryBase {
public:
    explicit WindowFactoryTemplate(int kind) : WindowFactoryBase(kind) {}
    WindowBase* create(WindowBase* parent, const QString& name, bool overlay) override
    {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        auto* f = new Form(nullptr);
        f->setModal(false);
        f->setAttribute(Qt::WA_DeleteOnClose);
        form = f;
        WindowBase* window = makeWindow(f, parent, name, overlay);
        if (!window) {
            delete f;
            QGuiApplication::restoreOverrideCursor();
            return nullptr;
        }
        auto* c = new Ctrl(window);
        controller = c;
        finishScreen(window, c, name);
        QGuiApplication::restoreOverrideCursor();
        return window;
    }
};

class WindowFactory {
public:
    // The style the program's screens are drawn in.
    static constexpr ProgramLook::Style kStyle = ProgramLook::Style::Toolkit;

    WindowFactory() = default;
    virtual ~WindowFactory();
    WindowFactory(const WindowFactory&) = delete;
    WindowFactory& operator=(const WindowFactory&) = delete;

    WindowBase* create(WindowBase* parent, const QString& name, bool overlay);

    // Registers a creator under the id (owned); an id is never registered
    // twice (false and the creator deleted).
    bool registerCreator(const QString& id, WindowFactoryBase* creator);
    template <class Form, class Ctrl>
    bool registerScreen(const QString& id, int kind)
    {
        return registerCreator(id, new WindowFactoryTemplate<Form, Ctrl>(kind));
    }
    bool contains(const QString& id) const { return dict.contains(id); }
    WindowFactoryBase* creator(const QString& id) const { return dict.value(id); }
    // The registered ids in registration order.
    QStringList ids() const { return order; }

protected:
    QHash<QString, WindowFactoryBase*> dict;
    QStringList order;
};
