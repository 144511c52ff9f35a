// kmain's screens in this process on the demonstration catalogue: a copy of
// the catalogue's installation root in a temporary drive C:, the program
// folder as working folder, the message files of the build beside it, and
// the application controller with the business menu G10100 shown. Used by
// the screenshot tour and by the screen tests.
//
// Every message, question and file box goes to the box handler: by default
// it is recorded in boxes ("id:text") and answered Ok / Yes / cancelled.
#pragma once

#include "Dialogs.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

class AppControllerBase;
class CLanguageSwitch;
class WindowBase;
class WindowBaseController;
class QWidget;

class DemoScreens {
public:
    enum class Area { JP, EU,     // domestic package (area 4) / overseas package (area 1)
                      SetupJP, SetupEU };   // the settings program qemsetup on the same packages

    // folder: the demonstration catalogue (build/democat); programs: the
    // build's program folder (message files).
    DemoScreens(Area area, const QString& folder, const QString& programs, const QByteArray& iniLines = QByteArray());
    ~DemoScreens();
    DemoScreens(const DemoScreens&) = delete;
    DemoScreens& operator=(const DemoScreens&) = delete;

    // Starts the application controller on G10100 (the settings program's
    // on G90100); null when it failed.
    WindowBase* start();
    AppControllerBase* app() const { return m_app; }
    // The window of a screen in the pool (null when not open), its
    // controller, a widget of its form.
    WindowBase* screen(const QString& id) const;
    WindowBaseController* controller(const QString& id) const;
    QWidget* widget(const QString& id, const char* name) const;
    // The main window as it shows now.
    QWidget* mainWindow() const;

    // Drive C: and the program folder; a path below the program folder
    // ("../SAVE/X" -> root/kaldor/SAVE/X).
    QString root() const { return m_root; }
    QString dovo() const { return m_dovo; }
    QString path(const QString& relativeToDovo) const;

    bool ok = false;
    QStringList boxes;
    // Answers the boxes in place of the default handler while set.
    std::function<kaldor::Dialogs::Reply(const kaldor::Dialogs::Request&)> answer;

private:
    void selectLanguage();

    QTemporaryDir m_tmp;
    QString m_previous, m_root, m_dovo;
    AppControllerBase* m_app = nullptr;
    CLanguageSwitch* m_language = nullptr;
    bool m_setup = false;
};
