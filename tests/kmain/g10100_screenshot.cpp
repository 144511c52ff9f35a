// Screenshot of the business menu G10100 for a person to look at, with a
// menu of the menu bar opened if asked:
//
//   xvfb-run -a -s "-screen 0 1024x768x24" build/tests/g10100_screenshot
//       <program folder> out.png [menu number]
//
// The program folder holds DOZIRO.INI, VERSION.INI and translations/ as
// kmain's does (scripts/run.sh lays one out under run/).
#include "AppController.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "PelApplication.h"
#include "WindowBase.h"

#include "Paths.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <program folder> <out.png> [menu number]\n", argv[0]);
        return 2;
    }
    installDebugHandler();
    PelApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString out = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    const int menu = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 0;
    QDir::setCurrent(folder);
    kaldor::setProgramDir(QDir::currentPath());

    auto* controller = new AppController<WindowFactoryKmain>(QStringLiteral("G10100"));
    WindowBase* window = controller->showStartScreen();
    if (!window)
        return 1;
    QCoreApplication::postEvent(&app, new QEvent(PelApplication::DeferredLoadEvent));
    int status = 0;
    QTimer::singleShot(1500, &app, [&] {
        if (QMenu* popup = menu ? window->getMenuBar()->popup(menu) : nullptr)
            window->getWindowMenuBar()->setActiveAction(popup->menuAction());
        QTimer::singleShot(800, &app, [&] {
            const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
            status = shot.save(out, "PNG") ? 0 : 1;
            QCoreApplication::exit(status);
        });
    });
    QCoreApplication::exec();
    delete controller;
    return status;
}
