// The screen pool and its history: the screens on the user's way to the
// screen in front, oldest first. Going to a screen brings back its pooled
// window or has the window factory build it; going back destroys the
// screen left and brings back the one below; a temporary screen is
// destroyed as soon as the user moves on from it.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class WindowBase;

// One history entry.
class CPooledWindow : public QObject {
public:
    CPooledWindow(const QString& name, WindowBase* window, bool temporary)
        : QObject(nullptr), name(name), window(window), temporary(temporary)
    {
    }
    QString name;
    WindowBase* window;
    bool temporary;
};

// The pool's logic; CPooledWindowFactory<F> adds the window factory.
class CPooledWindowFactoryBase {
public:
    enum Flags { KeepAbove = 1, KeepTemporary = 2, Rebuild = 4 };

    CPooledWindowFactoryBase() = default;
    virtual ~CPooledWindowFactoryBase();
    CPooledWindowFactoryBase(const CPooledWindowFactoryBase&) = delete;
    CPooledWindowFactoryBase& operator=(const CPooledWindowFactoryBase&) = delete;

    WindowBase* gotoscreen(const QString& name, int permanent, int flags);
    WindowBase* prevscreen(int dropTemporary);
    WindowBase* gotoSavedScreen(uint index, int flags);
    void deleteScreen(uint index);
    void deleteScreenByName(const QString& name);
    WindowBase* getScreen(const QString& name) const;
    int findInHistory(const QString& name) const;
    int indexOfWindow(const WindowBase* window) const;
    WindowBase* entryWindow(uint n) const;
    void deleteLast();
    bool isLastTemporary() const;
    QString getLastHistoryName() const;
    QString getHistoryName(uint n) const;
    QString historyText() const;
    void releaseRetired();

    QString currentName() const { return m_currentName; }
    QString previousName() const { return m_previousName; }
    int historySize() const { return m_history.size(); }
    int retiredCount() const { return m_retired.size(); }

protected:
    // Builds a screen through the window factory.
    virtual WindowBase* createWindow(WindowBase* parent, const QString& name, bool overlay) = 0;
    // Destroys every pooled screen, last entry first, and frees the entries.
    void destroyAll();

private:
    static void destroyScreen(WindowBase* window);
    static void discardScreen(WindowBase* window);
    void bringBack(WindowBase* window);

    QList<CPooledWindow*> m_history;
    QList<CPooledWindow*> m_retired;
    QString m_currentName;
    QString m_previousName;
};

template <class F>
class CPooledWindowFactory : public CPooledWindowFactoryBase {
public:
    CPooledWindowFactory() = default;
    ~CPooledWindowFactory() override { destroyAll(); }
    F& factory() { return windowFactory; }

protected:
    WindowBase* createWindow(WindowBase* parent, const QString& name, bool overlay) override
    {
        return windowFactory.create(parent, name, overlay);
    }

private:
    F windowFactory;
};
