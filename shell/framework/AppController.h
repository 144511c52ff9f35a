// The application controller: the one object through which the program
// and every screen controller navigate and read or write DOZIRO.INI. It
// opens the environment settings, owns the screen pool and the shell's
// process-wide services.
#pragma once

#include "BaseController.h"
#include "PooledWindowFactory.h"
#include "ProgramLook.h"

class WindowBase;

class AppControllerBase : public BaseController {
public:
    // Deletes the settings object (ShellEnv) it opened.
    ~AppControllerBase() override;

    int gotoscreen(const QString& name, int permanent, int flags) override;
    void gotoStartScreen() override;
    int prevscreen(int dropTemporary) override;
    QString currentScreenName() override;
    bool deleteScreen(const QString& name) override;
    QString getValue(const QString& key, const QString& section) override;
    int setValue(const QString& key, const QString& value, const QString& section, int flag) override;

    // The screen's window after the step, null when it could not be opened.
    WindowBase* showScreen(const QString& name, int permanent);
    WindowBase* showStartScreen();
    WindowBase* getScreen(const QString& name);
    QString startScreen() const { return startScreenName; }

    virtual CPooledWindowFactoryBase* pool() const = 0;

    // The application controller of the process; null before it exists and
    // after it is gone.
    static AppControllerBase* instance();

protected:
    // Opens DOZIRO.INI in the working folder (for "G91210" also
    // "C:/KALDOR/DOVO/DOZIRO.INI"); without one the process ends with
    // status 1 after the message box.
    explicit AppControllerBase(const QString& startScreen);
    // After the pool: the data-file table, the look and the input grabber.
    void finishConstruction(const QString& startScreen);
    // Deletes the look, the screen definitions, the common data and the
    // data-file table.
    void releaseServices();

    QString startScreenName;
};

// Factory is the program's window factory (WindowFactoryKmain in the main
// program); its kStyle is the style the program's screens are drawn in.
template <class Factory>
class AppController : public AppControllerBase {
public:
    explicit AppController(const QString& startScreen) : AppControllerBase(startScreen)
    {
        ProgramLook::useStyle(Factory::kStyle);
        m_pool = new CPooledWindowFactory<Factory>();
        finishConstruction(startScreen);
    }
    ~AppController() override
    {
        releaseServices();
        delete m_pool;
        m_pool = nullptr;
    }
    CPooledWindowFactoryBase* pool() const override { return m_pool; }
    CPooledWindowFactory<Factory>* screenPool() const { return m_pool; }

private:
    CPooledWindowFactory<Factory>* m_pool = nullptr;
};
